// The complement of the colour.
vec4 effectKernel(vec4 src, mat4 effectsParameters, float modifier)
{
    return vec4(1.0 - src.rgb, src.a);
}
