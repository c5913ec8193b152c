// Lightens the dark tones by the exposure (parameter [0][0]); the modifier swaps dodge and burn.
vec4 effectKernel(vec4 src, mat4 effectsParameters, float modifier)
{
    float amount = effectsParameters[0][0] * (1.0 - paintLuminance(src.rgb));
    return vec4(paintDodgeOrBurn(src.rgb, amount, false, modifier), src.a);
}
