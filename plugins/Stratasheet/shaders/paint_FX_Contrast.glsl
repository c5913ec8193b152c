// Scales the distance from middle grey by the contrast factor (parameter [0][2]).
vec4 effectKernel(vec4 src, mat4 effectsParameters, float modifier)
{
    return vec4(clamp((src.rgb - 0.5) * effectsParameters[0][2] + 0.5, 0.0, 1.0), src.a);
}
