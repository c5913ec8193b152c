// Gives the colour the paint colour's hue in degrees (parameter [0][1]), keeping saturation
// and value; a negative hue (a grey paint colour) changes nothing.
vec4 effectKernel(vec4 src, mat4 effectsParameters, float modifier)
{
    float hue = effectsParameters[0][1];
    if (hue < 0.0)
        return src;
    vec3 hsv = rgbToHsv(src.rgb);
    return vec4(hsvToRgb(vec3(hue, hsv.y, hsv.z)), src.a);
}
