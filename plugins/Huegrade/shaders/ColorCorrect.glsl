#version 130
// Colour correction of a paint layer's tile: the saved colour from "aSource" gets the hue
// shift ("m_fHue" degrees), the saturation and value changes ("m_fSat", "m_fVal", percent of
// the colour's own) in HSV, each clamped to 0 … 1; then the RGB curve on every channel, the
// red, green and blue curves on theirs, and the value and saturation curves on the HSV value
// and saturation. A curve's lookup holds y at x = i / 511 in the red channel of entry i; it
// is read at that entry's texel centre, between neighbours linearly. Alpha is kept.
// "m_eCurveMode" names the curve being edited and changes nothing in the result.

uniform sampler2D aSource;
uniform sampler2D aCurveRGB;
uniform sampler2D aCurveR;
uniform sampler2D aCurveG;
uniform sampler2D aCurveB;
uniform sampler2D aCurveV;
uniform sampler2D aCurveS;
uniform float m_fHue;
uniform float m_fSat;
uniform float m_fVal;
uniform int m_eCurveMode;

#ifdef KV_VERTEX
void VertexShaderMain()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
#endif

#ifdef KV_FRAGMENT
// (hue in degrees 0 to 360, saturation, value); a grey has hue and saturation 0.
vec3 RgbToHsv(vec3 c)
{
    float mx = max(c.r, max(c.g, c.b));
    float mn = min(c.r, min(c.g, c.b));
    if (mx <= mn)
        return vec3(0.0, 0.0, mx);
    float d = mx - mn;
    float h;
    if (mx == c.r)
        h = (c.g - c.b) / d;
    else if (mx == c.g)
        h = (c.b - c.r) / d + 2.0;
    else
        h = (c.r - c.g) / d + 4.0;
    h *= 60.0;
    if (h < 0.0)
        h += 360.0;
    return vec3(h, d / mx, mx);
}

vec3 HsvToRgb(vec3 hsv)
{
    float sector = mod(hsv.x, 360.0) / 60.0;
    vec3 pure = clamp(abs(mod(sector + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
    return hsv.z * mix(vec3(1.0), pure, hsv.y);
}

float Curve(sampler2D lookup, float x)
{
    return texture2D(lookup, vec2((clamp(x, 0.0, 1.0) * 511.0 + 0.5) / 512.0, 0.5)).r;
}

void main()
{
    vec4 source = texture2D(aSource, gl_TexCoord[0].st);
    vec3 hsv = RgbToHsv(clamp(source.rgb, 0.0, 1.0));
    hsv.x = mod(hsv.x + m_fHue, 360.0);
    hsv.y = clamp(hsv.y * (1.0 + m_fSat / 100.0), 0.0, 1.0);
    hsv.z = clamp(hsv.z * (1.0 + m_fVal / 100.0), 0.0, 1.0);
    vec3 c = HsvToRgb(hsv);

    c = vec3(Curve(aCurveRGB, c.r), Curve(aCurveRGB, c.g), Curve(aCurveRGB, c.b));
    c = vec3(Curve(aCurveR, c.r), Curve(aCurveG, c.g), Curve(aCurveB, c.b));
    hsv = RgbToHsv(c);
    hsv.z = Curve(aCurveV, hsv.z);
    hsv.y = Curve(aCurveS, hsv.y);
    gl_FragColor = vec4(clamp(HsvToRgb(hsv), 0.0, 1.0), source.a);
}
#endif
