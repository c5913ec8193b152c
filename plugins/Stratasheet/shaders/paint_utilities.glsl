// Helpers of the paint programs and effect kernels: luminance, the HSV and HSL colour models
// and the dodge and burn steps. Hues are in degrees, 0 to 360; every other value 0 to 1.

float paintLuminance(vec3 c)
{
    return dot(c, vec3(0.3, 0.59, 0.11));
}

// The hue of a colour whose largest and smallest channels are mx and mn (mx > mn).
float paintHue(vec3 c, float mx, float mn)
{
    float d = mx - mn;
    float h;
    if (mx == c.r)
        h = (c.g - c.b) / d;
    else if (mx == c.g)
        h = (c.b - c.r) / d + 2.0;
    else
        h = (c.r - c.g) / d + 4.0;
    h *= 60.0;
    return h < 0.0 ? h + 360.0 : h;
}

// (hue, saturation, value); a grey has hue and saturation 0.
vec3 rgbToHsv(vec3 c)
{
    float mx = max(c.r, max(c.g, c.b));
    float mn = min(c.r, min(c.g, c.b));
    if (mx <= mn)
        return vec3(0.0, 0.0, mx);
    return vec3(paintHue(c, mx, mn), (mx - mn) / mx, mx);
}

// The pure colour of the hue (taken modulo 360) at full saturation and value.
vec3 paintHueColour(float h)
{
    float sector = mod(h, 360.0) / 60.0;
    return clamp(abs(mod(sector + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
}

vec3 hsvToRgb(vec3 hsv)
{
    return hsv.z * mix(vec3(1.0), paintHueColour(hsv.x), hsv.y);
}

// (hue, saturation, lightness); a grey has hue and saturation 0.
vec3 rgbToHsl(vec3 c)
{
    float mx = max(c.r, max(c.g, c.b));
    float mn = min(c.r, min(c.g, c.b));
    float l = 0.5 * (mx + mn);
    if (mx <= mn)
        return vec3(0.0, 0.0, l);
    return vec3(paintHue(c, mx, mn), (mx - mn) / (1.0 - abs(2.0 * l - 1.0)), l);
}

vec3 hslToRgb(vec3 hsl)
{
    float chroma = (1.0 - abs(2.0 * hsl.z - 1.0)) * hsl.y;
    return hsl.z + chroma * (paintHueColour(hsl.x) - 0.5);
}

// Dodge lightens towards white, burn darkens towards black, each by the amount (0 to 1).
vec3 paintDodge(vec3 c, float amount)
{
    return clamp(c + amount * (1.0 - c), 0.0, 1.0);
}

vec3 paintBurn(vec3 c, float amount)
{
    return clamp(c * (1.0 - amount), 0.0, 1.0);
}

// Dodge, or burn while the stroke's modifier is on; burn, or dodge with the modifier.
vec3 paintDodgeOrBurn(vec3 c, float amount, bool burn, float modifier)
{
    return (burn != (modifier != 0.0)) ? paintBurn(c, amount) : paintDodge(c, amount);
}
