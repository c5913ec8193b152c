/*
 * Computes on the processor the colour one mixer pass writes for a single texel. MixTexel drives
 * it: the paint buffer changes slot 1's colour or mask, each slot's alpha is scaled by its weight
 * and mask, and Composite lays slot 1 over slot 0. Composite asks Blend for the mode's colour,
 * which works either channel by channel or on the whole colour through luminance and saturation.
 * The functions share no state, so the result depends on the arguments alone.
 */
#include "MixerReference.h"

#include <algorithm>
#include <cmath>

namespace kalvex::test::paint {

namespace {

using Rgb = std::array<float, 3>;

float Clamp01(float f)
{
    return std::clamp(f, 0.0f, 1.0f);
}

float Lum(const Rgb &c)
{
    return Luminance(c[0], c[1], c[2]);
}

float Largest(const Rgb &c)
{
    return std::max({c[0], c[1], c[2]});
}

float Smallest(const Rgb &c)
{
    return std::min({c[0], c[1], c[2]});
}

// Pulls the channels towards the luminance, which stays as it was. {1.2, 0.5, 0.5} has luminance
// 0.71, so its distances shrink by 0.29 / 0.49 and it becomes about {1.0, 0.586, 0.586}.
Rgb ClipColour(Rgb c)
{
    const float l = Lum(c);
    const float n = Smallest(c);
    const float x = Largest(c);
    if (n < 0.0f)
        for (float &f : c)
            f = l + (f - l) * l / (l - n);
    if (x > 1.0f)
        for (float &f : c)
            f = l + (f - l) * (1.0f - l) / (x - l);
    return c;
}

// The luminance weights add up to 1, so adding d to each channel moves the luminance by exactly d;
// clipping then restores the range.
Rgb SetLum(Rgb c, float l)
{
    const float d = l - Lum(c);
    for (float &f : c)
        f += d;
    return ClipColour(c);
}

Rgb SetSat(Rgb c, float s)
{
    const float n = Smallest(c);
    const float x = Largest(c);
    // The smallest channel goes to 0 and the largest to s: {0.2, 0.4, 0.6} with s = 0.2 gives {0,
    // 0.1, 0.2}. Grey becomes black instead of dividing by zero.
    for (float &f : c)
        f = x > n ? (f - n) * s / (x - n) : 0.0f;
    return c;
}

float ColorDodge(float b, float s)
{
    // Tested before the source, so black stays black even under a source of 1.
    if (b == 0.0f)
        return 0.0f;
    if (s >= 1.0f)
        return 1.0f;
    return std::min(1.0f, b / (1.0f - s));
}

float ColorBurn(float b, float s)
{
    if (b >= 1.0f)
        return 1.0f;
    if (s <= 0.0f)
        return 0.0f;
    return 1.0f - std::min(1.0f, (1.0f - b) / s);
}

float Screen(float b, float s)
{
    return b + s - b * s;
}

float HardLight(float b, float s)
{
    return s <= 0.5f ? b * 2.0f * s : Screen(b, 2.0f * s - 1.0f);
}

float SoftLight(float b, float s)
{
    if (s <= 0.5f)
        return b - (1.0f - 2.0f * s) * b * (1.0f - b);
    // Both curves give 0.5 at b = 0.25, so the switch leaves no step.
    const float d = b <= 0.25f ? ((16.0f * b - 12.0f) * b + 4.0f) * b : std::sqrt(b);
    return b + (2.0f * s - 1.0f) * (d - b);
}

// One channel of the channel-wise modes.
float Channel(int iMode, float b, float s)
{
    switch (iMode)
    {
    case 2:
        return std::min(b, s);
    case 3:
        return b * s;
    case 4:
        return ColorBurn(b, s);
    case 5:
        return std::max(0.0f, b + s - 1.0f);
    case 7:
        return std::max(b, s);
    case 8:
        return Screen(b, s);
    case 9:
        return ColorDodge(b, s);
    case 10:
        return std::min(1.0f, b + s);
    case 12:
        // Arguments swapped: here the backdrop, not the source, picks between multiply and screen.
        return HardLight(s, b);
    case 13:
        return SoftLight(b, s);
    case 14:
        return HardLight(b, s);
    case 15:
        return s < 0.5f ? ColorBurn(b, 2.0f * s) : ColorDodge(b, 2.0f * s - 1.0f);
    case 16:
        return Clamp01(b + 2.0f * s - 1.0f);
    case 17:
        return s < 0.5f ? std::min(b, 2.0f * s) : std::max(b, 2.0f * s - 1.0f);
    case 18:
        return b + s >= 1.0f ? 1.0f : 0.0f;
    case 19:
        return std::fabs(b - s);
    case 20:
        return b + s - 2.0f * b * s;
    case 21:
        return std::max(0.0f, b - s);
    case 22:
        // Stands in for the division by zero: black over black stays black, anything brighter
        // turns white.
        if (s <= 0.0f)
            return b > 0.0f ? 1.0f : 0.0f;
        return std::min(1.0f, b / s);
    // Plain source colour; mode 0 lands here, which Dissolve and ordinary buffer paint rely on.
    default:
        return s;
    }
}

Rgb Blend(int iMode, const Rgb &b, const Rgb &s)
{
    switch (iMode)
    {
    // Modes 6 and 11 take one of the two colours whole, by luminance; a tie keeps the backdrop.
    case 6:
        return Lum(s) < Lum(b) ? s : b;
    case 11:
        return Lum(s) > Lum(b) ? s : b;
    case 23:
        // Saturation goes first because SetSat changes the luminance, which SetLum then sets.
        return SetLum(SetSat(s, Largest(b) - Smallest(b)), Lum(b));
    case 24:
        return SetLum(SetSat(b, Largest(s) - Smallest(s)), Lum(b));
    case 25:
        return SetLum(s, Lum(b));
    case 26:
        return SetLum(b, Lum(s));
    default:
        return {Channel(iMode, b[0], s[0]), Channel(iMode, b[1], s[1]), Channel(iMode, b[2], s[2])};
    }
}

Rgb RgbOf(const Colour &c)
{
    return {c[0], c[1], c[2]};
}

// GLSL's mod: x - y floor(x / y).
float Mod(float x, float y)
{
    return x - y * std::floor(x / y);
}

// Hue in degrees, 0 for grey. {0.6, 0.4, 0.3} gives hue 20, saturation 0.5, value 0.6, and FromHsv
// turns that back.
Rgb ToHsv(const Rgb &c)
{
    const float x = Largest(c);
    const float n = Smallest(c);
    if (x <= n)
        return {0.0f, 0.0f, x};
    const float d = x - n;
    float h = x == c[0] ? (c[1] - c[2]) / d : x == c[1] ? (c[2] - c[0]) / d + 2.0f : (c[0] - c[1]) / d + 4.0f;
    h *= 60.0f;
    if (h < 0.0f)
        h += 360.0f;
    return {h, d / x, x};
}

Rgb FromHsv(const Rgb &hsv)
{
    const float fSector = Mod(hsv[0], 360.0f) / 60.0f;
    const float aOffsets[3] = {0.0f, 4.0f, 2.0f};
    Rgb c;
    for (int i = 0; i < 3; ++i)
    {
        const float fPure = Clamp01(std::fabs(Mod(fSector + aOffsets[i], 6.0f) - 3.0f) - 1.0f);
        c[size_t(i)] = hsv[2] * (1.0f + (fPure - 1.0f) * hsv[1]);
    }
    return c;
}

Colour WithAlpha(const Rgb &c, float a)
{
    return {Clamp01(c[0]), Clamp01(c[1]), Clamp01(c[2]), a};
}

// A slot's colour with its coverage; the buffer step is applied by the caller.
Colour Covered(const Colour &c, const Slot &cSlot, const Colour &cMask)
{
    float m = 1.0f;
    if (cSlot.useMask)
    {
        // The mask's alpha fades it towards white, so a transparent mask texel hides nothing.
        // Opaque black at maskWeight 0.5 gives m = 0.5.
        const float fMask = 1.0f + (Luminance(cMask[0], cMask[1], cMask[2]) - 1.0f) * cMask[3];
        m = 1.0f - cSlot.maskWeight * (1.0f - fMask);
    }
    return {c[0], c[1], c[2], c[3] * cSlot.weight * m};
}

} // namespace

float Luminance(float r, float g, float b)
{
    return 0.3f * r + 0.59f * g + 0.11f * b;
}

float DissolveHash(int x, int y)
{
    uint32_t h = (uint32_t(x) * 0x8DA6B343u) ^ (uint32_t(y) * 0xD8163841u);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // The upper 24 bits fit a float exactly and the result stays below 1, so alpha 1 passes
    // MixTexel's comparison for every texel and alpha 0 for none.
    return float(h >> 8) / 16777216.0f;
}

Colour Composite(const Colour &cb, const Colour &cs, int iBlendMode)
{
    const float ab = cb[3];
    const float as = cs[3];
    const float ao = as + ab * (1.0f - as);
    // Both inputs are transparent; the division by ao below needs this exit.
    if (ao <= 0.0f)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    const Rgb B = Blend(iBlendMode, RgbOf(cb), RgbOf(cs));
    Rgb c;
    for (size_t i = 0; i < 3; ++i)
    {
        // The mode counts only as far as the backdrop covers; over a transparent one the source
        // shows unblended.
        const float fBlended = (1.0f - ab) * cs[i] + ab * B[i];
        c[i] = (as * fBlended + ab * (1.0f - as) * cb[i]) / ao;
    }
    return WithAlpha(c, ao);
}

Colour EffectKernel(int iBufferBlendMode, const Colour &cColour, const Parameters &p, float fModifier)
{
    const Rgb c = RgbOf(cColour);
    const float E = p[0];
    const float L = Lum(c);
    const bool bModifier = fModifier != 0.0f;
    if (iBufferBlendMode >= 1001 && iBufferBlendMode <= 1008)
    {
        // Two groups of four: 1001 to 1004 lighten, 1005 to 1008 darken, and the modifier swaps
        // them. Within a group the weight favours bright, middle or dark tones, or is even. Mode
        // 1006 with E = 0.5 turns mid grey 0.5 into 0.25.
        const int iTone = (iBufferBlendMode - 1001) % 4;
        const float w = iTone == 0 ? L : iTone == 1 ? 1.0f - std::fabs(2.0f * L - 1.0f) : iTone == 2 ? 1.0f - L : 1.0f;
        const bool bBurn = (iBufferBlendMode >= 1005) != bModifier;
        Rgb r;
        for (size_t i = 0; i < 3; ++i)
            r[i] = bBurn ? c[i] * (1.0f - E * w) : c[i] + E * w * (1.0f - c[i]);
        return WithAlpha(r, cColour[3]);
    }
    switch (iBufferBlendMode)
    {
    case 1009:
        return WithAlpha({(c[0] - 0.5f) * p[2] + 0.5f, (c[1] - 0.5f) * p[2] + 0.5f, (c[2] - 0.5f) * p[2] + 0.5f},
                         cColour[3]);
    case 1010:
    {
        Rgb hsv = ToHsv(c);
        hsv[1] = Clamp01(hsv[1] * (bModifier ? 1.0f + E : 1.0f - E));
        return WithAlpha(FromHsv(hsv), cColour[3]);
    }
    case 1011:
    {
        // A negative hue parameter leaves the colour as it is.
        if (p[1] < 0.0f)
            return cColour;
        const Rgb hsv = ToHsv(c);
        return WithAlpha(FromHsv({p[1], hsv[1], hsv[2]}), cColour[3]);
    }
    case 1012:
    {
        const Rgb hsv = ToHsv(c);
        // The sum may leave 0 to 360; FromHsv wraps it.
        return WithAlpha(FromHsv({hsv[0] + (bModifier ? -p[3] : p[3]), hsv[1], hsv[2]}), cColour[3]);
    }
    case 1013:
        return {1.0f - c[0], 1.0f - c[1], 1.0f - c[2], cColour[3]};
    default:
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
}

Colour ApplyPaintBuffer(int iBufferBlendMode, const Colour &c, const Colour &b, const Parameters &aParameters)
{
    if (iBufferBlendMode == 1000)
        return {c[0], c[1], c[2], c[3] * (1.0f - b[3])};
    if (iBufferBlendMode >= 1001 && iBufferBlendMode <= 1013)
    {
        // The buffer's alpha serves as the effect's strength; its colour is ignored and the
        // target's alpha kept.
        const Colour e = EffectKernel(iBufferBlendMode, c, aParameters, aParameters[5]);
        Colour r = c;
        for (size_t i = 0; i < 3; ++i)
            r[i] = c[i] + (e[i] - c[i]) * b[3];
        return r;
    }
    return Composite(c, b, 0);
}

Colour MixTexel(const Texel &t)
{
    const bool bBuffer = t.bufferMode >= 0 && t.bufferBlendMode >= 0;
    const Colour cBackdrop = Covered(t.aSlots[0].colour, t.aSlots[0], t.aSlots[0].mask);
    Colour cColour = t.aSlots[1].colour;
    Colour cMask = t.aSlots[1].mask;
    // The buffer goes in before Covered, so the slot's weight and mask attenuate fresh paint like
    // the rest of the layer.
    if (bBuffer && t.bufferMode == 0)
        cColour = ApplyPaintBuffer(t.bufferBlendMode, cColour, t.buffer, t.parameters);
    if (bBuffer && t.bufferMode == 1)
        cMask = ApplyPaintBuffer(t.bufferBlendMode, cMask, t.buffer, t.parameters);
    Colour cSource = Covered(cColour, t.aSlots[1], cMask);
    int iMode = t.blendMode;
    if (iMode == 1)
    {
        // Runs after Covered, so weight and mask change how many texels survive; each survivor is
        // fully opaque and composited as mode 0.
        cSource[3] = DissolveHash(t.x, t.y) < cSource[3] ? 1.0f : 0.0f;
        iMode = 0;
    }
    return Composite(cBackdrop, cSource, iMode);
}

} // namespace kalvex::test::paint
