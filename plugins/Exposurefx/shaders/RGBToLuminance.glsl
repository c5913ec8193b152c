#version 120
// The first level of the luminance pyramid, over the view's colour: a texel's value is its
// luminance (0.2126 r + 0.7152 g + 0.0722 b).
#include "PyramidLevel.bin"

float Value(vec2 texel)
{
    vec3 c = texture2D(colorTexture, (texel + 0.5) * inverseResolution).rgb;
    return dot(c, vec3(0.2126, 0.7152, 0.0722));
}
