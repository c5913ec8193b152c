#version 130
// The layer mixer: one pass blends two layer slots, each with its mask, and the paint buffer
// into the target, in one of the 27 blend modes numbered by "eMode". Colours are straight
// (not premultiplied) RGBA. The formulas are written out in MixerFormulas.md beside this file.
//
// The program that loads this text appends the effect kernel (or a stub) and the paint-buffer
// step `ApplyPaintBuffer`, which calls "Normal", "Erase" or "Effect" below; both are declared
// here so that the code below may call them.

vec4 effectKernel(vec4 src, mat4 effectsParameters, float modifier);
vec4 ApplyPaintBuffer(vec4 c0, vec4 cB);

uniform sampler2D aSource[2];
uniform float aTransparency[2];
uniform sampler2D aMask[2];
uniform float aMaskTransparency[2];
uniform bool bUseMask[2];
uniform int eMode;
uniform mat4 mBlendModeParameters;
uniform int eBufferBlendMode;
uniform sampler2D cBuffer;
uniform int eBufferMode;
uniform int iLayerCount;

#ifdef KV_VERTEX
void MixerVertexShader()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
#endif

float MixLum(vec3 c)
{
    return dot(c, vec3(0.3, 0.59, 0.11));
}

float MixSat(vec3 c)
{
    return max(c.r, max(c.g, c.b)) - min(c.r, min(c.g, c.b));
}

vec3 MixClipColor(vec3 c)
{
    float l = MixLum(c);
    float n = min(c.r, min(c.g, c.b));
    float x = max(c.r, max(c.g, c.b));
    if (n < 0.0)
        c = l + (c - l) * l / (l - n);
    if (x > 1.0)
        c = l + (c - l) * (1.0 - l) / (x - l);
    return c;
}

vec3 MixSetLum(vec3 c, float l)
{
    return MixClipColor(c + (l - MixLum(c)));
}

vec3 MixSetSat(vec3 c, float s)
{
    float n = min(c.r, min(c.g, c.b));
    float x = max(c.r, max(c.g, c.b));
    return x > n ? (c - n) * s / (x - n) : vec3(0.0);
}

float ColorDodgeOf(float b, float s)
{
    if (b == 0.0)
        return 0.0;
    if (s >= 1.0)
        return 1.0;
    return min(1.0, b / (1.0 - s));
}

float ColorBurnOf(float b, float s)
{
    if (b >= 1.0)
        return 1.0;
    if (s <= 0.0)
        return 0.0;
    return 1.0 - min(1.0, (1.0 - b) / s);
}

float HardLightOf(float b, float s)
{
    return s <= 0.5 ? b * 2.0 * s : b + (2.0 * s - 1.0) - b * (2.0 * s - 1.0);
}

float SoftLightOf(float b, float s)
{
    if (s <= 0.5)
        return b - (1.0 - 2.0 * s) * b * (1.0 - b);
    float d = b <= 0.25 ? ((16.0 * b - 12.0) * b + 4.0) * b : sqrt(b);
    return b + (2.0 * s - 1.0) * (d - b);
}

float VividLightOf(float b, float s)
{
    return s < 0.5 ? ColorBurnOf(b, 2.0 * s) : ColorDodgeOf(b, 2.0 * s - 1.0);
}

float PinLightOf(float b, float s)
{
    return s < 0.5 ? min(b, 2.0 * s) : max(b, 2.0 * s - 1.0);
}

float HardMixOf(float b, float s)
{
    return b + s >= 1.0 ? 1.0 : 0.0;
}

float DivideOf(float b, float s)
{
    if (s <= 0.0)
        return b > 0.0 ? 1.0 : 0.0;
    return min(1.0, b / s);
}

// The channel-wise modes whose formula has branches, applied to each colour channel.
vec3 BranchedBlend(int mode, vec3 b, vec3 s)
{
    vec3 r;
    for (int i = 0; i < 3; ++i)
    {
        if (mode == 4)
            r[i] = ColorBurnOf(b[i], s[i]);
        else if (mode == 9)
            r[i] = ColorDodgeOf(b[i], s[i]);
        else if (mode == 12)
            r[i] = HardLightOf(s[i], b[i]);
        else if (mode == 13)
            r[i] = SoftLightOf(b[i], s[i]);
        else if (mode == 14)
            r[i] = HardLightOf(b[i], s[i]);
        else if (mode == 15)
            r[i] = VividLightOf(b[i], s[i]);
        else if (mode == 17)
            r[i] = PinLightOf(b[i], s[i]);
        else if (mode == 18)
            r[i] = HardMixOf(b[i], s[i]);
        else
            r[i] = DivideOf(b[i], s[i]);
    }
    return r;
}

// B(backdrop, source) of the mode; Normal and Dissolve take the source.
vec3 Blend(int mode, vec3 b, vec3 s)
{
    switch (mode)
    {
    case 2:
        return min(b, s);
    case 3:
        return b * s;
    case 5:
        return max(b + s - 1.0, 0.0);
    case 6:
        return MixLum(s) < MixLum(b) ? s : b;
    case 7:
        return max(b, s);
    case 8:
        return b + s - b * s;
    case 10:
        return min(b + s, 1.0);
    case 11:
        return MixLum(s) > MixLum(b) ? s : b;
    case 16:
        return clamp(b + 2.0 * s - 1.0, 0.0, 1.0);
    case 19:
        return abs(b - s);
    case 20:
        return b + s - 2.0 * b * s;
    case 21:
        return max(b - s, 0.0);
    case 23:
        return MixSetLum(MixSetSat(s, MixSat(b)), MixLum(b));
    case 24:
        return MixSetLum(MixSetSat(b, MixSat(s)), MixLum(b));
    case 25:
        return MixSetLum(s, MixLum(b));
    case 26:
        return MixSetLum(b, MixLum(s));
    case 4:
    case 9:
    case 12:
    case 13:
    case 14:
    case 15:
    case 17:
    case 18:
    case 22:
        return BranchedBlend(mode, b, s);
    default:
        return s;
    }
}

// The source (cs) over the backdrop (cb) with the blend function of the mode.
vec4 Composite(vec4 cb, vec4 cs, int mode)
{
    float ao = cs.a + cb.a * (1.0 - cs.a);
    if (ao <= 0.0)
        return vec4(0.0);
    vec3 blended = (1.0 - cb.a) * cs.rgb + cb.a * Blend(mode, cb.rgb, cs.rgb);
    return vec4(clamp((cs.a * blended + cb.a * (1.0 - cs.a) * cb.rgb) / ao, 0.0, 1.0), ao);
}

// The paint-buffer functions: c is the colour painted on, b the buffer's colour.
vec4 Normal(vec4 c, vec4 b)
{
    return Composite(c, b, 0);
}

vec4 Erase(vec4 c, vec4 b)
{
    return vec4(c.rgb, c.a * (1.0 - b.a));
}

vec4 Effect(vec4 c, vec4 b)
{
    vec4 e = effectKernel(c, mBlendModeParameters, mBlendModeParameters[1][1]);
    return vec4(mix(c.rgb, e.rgb, b.a), c.a);
}

// A fixed hash of the texel position, 0 to 1 in steps of 2^-24: the same pattern on every run.
float DissolveHash(ivec2 p)
{
    uint h = (uint(p.x) * 0x8DA6B343u) ^ (uint(p.y) * 0xD8163841u);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return float(h >> 8) * (1.0 / 16777216.0);
}

// A slot's straight colour with its coverage: colour alpha times weight times mask.
vec4 Slot(sampler2D source, sampler2D mask, float weight, float maskWeight, bool useMask, bool bufferOnColour,
          bool bufferOnMask, vec4 buffer, vec2 uv)
{
    vec4 c = texture2D(source, uv);
    if (bufferOnColour)
        c = ApplyPaintBuffer(c, buffer);
    float m = 1.0;
    if (useMask)
    {
        vec4 mc = texture2D(mask, uv);
        if (bufferOnMask)
            mc = ApplyPaintBuffer(mc, buffer);
        m = 1.0 - maskWeight * (1.0 - mix(1.0, MixLum(mc.rgb), mc.a));
    }
    return vec4(c.rgb, c.a * weight * m);
}

#ifdef KV_FRAGMENT
void main()
{
    // The count of layers changes no pass; a negative one is no count the mixer sets.
    if (iLayerCount < 0)
        discard;
    vec2 uv = gl_TexCoord[0].xy;
    bool bufferOn = eBufferMode >= 0 && eBufferBlendMode >= 0;
    vec4 buffer = texture2D(cBuffer, uv);
    vec4 cb = Slot(aSource[0], aMask[0], aTransparency[0], aMaskTransparency[0], bUseMask[0], false, false, buffer, uv);
    vec4 cs = Slot(aSource[1], aMask[1], aTransparency[1], aMaskTransparency[1], bUseMask[1],
                   bufferOn && eBufferMode == 0, bufferOn && eBufferMode == 1, buffer, uv);
    int mode = eMode;
    if (mode == 1)
    {
        cs.a = DissolveHash(ivec2(gl_FragCoord.xy)) < cs.a ? 1.0 : 0.0;
        mode = 0;
    }
    gl_FragColor = Composite(cb, cs, mode);
}
#endif
