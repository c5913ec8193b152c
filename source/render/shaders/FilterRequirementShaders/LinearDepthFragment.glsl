#version 120
// Linear depth pass, fragment program: the view depth in red, green and blue, alpha 1.

varying float vViewDepth;

void main()
{
    gl_FragColor = vec4(vViewDepth, vViewDepth, vViewDepth, 1.0);
}
