// Turns the hue by the shift in degrees (parameter [0][3]); the modifier turns it back.
vec4 effectKernel(vec4 src, mat4 effectsParameters, float modifier)
{
    vec3 hsv = rgbToHsv(src.rgb);
    float shift = modifier != 0.0 ? -effectsParameters[0][3] : effectsParameters[0][3];
    return vec4(hsvToRgb(vec3(hsv.x + shift, hsv.y, hsv.z)), src.a);
}
