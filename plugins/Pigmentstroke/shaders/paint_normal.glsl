#version 130
// Plain paint: the dab's colour over the texel at the dab's coverage, straight alpha
// source-over (colours are not premultiplied in the tiles).
#define PAINT_DEPTH_TEST
#include "paint_common.bin"

uniform vec4 color; // the paint colour; a = the dab's strength

void main()
{
    vec4 dab = paintDab(color.a);
    vec4 current = paintCurrent();
    float alpha = dab.a + current.a * (1.0 - dab.a);
    vec3 rgb = alpha > 0.0 ? (dab.a * dab.rgb + current.a * (1.0 - dab.a) * current.rgb) / alpha : vec3(0.0);
    gl_FragColor = vec4(clamp(rgb, 0.0, 1.0), alpha);
}
