// Takes saturation away by the exposure (parameter [0][0]); the modifier adds it instead.
vec4 effectKernel(vec4 src, mat4 effectsParameters, float modifier)
{
    vec3 hsv = rgbToHsv(src.rgb);
    float exposure = effectsParameters[0][0];
    hsv.y = clamp(hsv.y * (modifier != 0.0 ? 1.0 + exposure : 1.0 - exposure), 0.0, 1.0);
    return vec4(hsvToRgb(hsv), src.a);
}
