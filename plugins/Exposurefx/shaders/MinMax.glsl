#version 120
// A further level of the luminance pyramid, over the level before: a texel's value is its green.
#include "PyramidLevel.bin"

float Value(vec2 texel)
{
    return texture2D(colorTexture, (texel + 0.5) * inverseResolution).g;
}
