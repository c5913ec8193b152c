#version 120
// World position pass, fragment program: writes the world position, alpha 1.

varying vec3 vWorldPosition;

void main()
{
    gl_FragColor = vec4(vWorldPosition, 1.0);
}
