#version 130
// Erasing: the texel keeps its colour and loses alpha by the dab's coverage.
#define PAINT_DEPTH_TEST
#include "paint_common.bin"

uniform vec4 color; // a = the dab's strength

void main()
{
    vec4 dab = paintDab(color.a);
    vec4 current = paintCurrent();
    gl_FragColor = vec4(current.rgb, current.a * (1.0 - dab.a));
}
