#version 120
// World normal pass, fragment program: writes the unit world normal, alpha 1 (a zero normal
// stays zero rather than becoming NaN).

varying vec3 vWorldNormal;

void main()
{
    float fLength = length(vWorldNormal);
    gl_FragColor = vec4(fLength > 0.0 ? vWorldNormal / fLength : vec3(0.0), 1.0);
}
