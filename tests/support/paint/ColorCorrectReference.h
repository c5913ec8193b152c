#pragma once
// The colour correction of a paint layer on the processor, step for step as its fragment
// program: hue, saturation and value in HSV, then the RGB, red, green, blue, value and
// saturation curves read from their 512-entry lookups with linear interpolation.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace kalvex::test {

struct Correction
{
    using Lookup = std::array<float, 512>;

    float hue = 0.0f;
    float saturation = 0.0f;
    float value = 0.0f;
    /// RGB, red, green, blue, value, saturation.
    std::array<Lookup, 6> curves{};
};

struct Rgb
{
    float r, g, b;
};

struct Hsv
{
    float h, s, v;
};

inline Hsv RgbToHsv(Rgb c)
{
    const float mx = std::max(c.r, std::max(c.g, c.b));
    const float mn = std::min(c.r, std::min(c.g, c.b));
    if (mx <= mn)
        return {0.0f, 0.0f, mx};
    const float d = mx - mn;
    float h;
    if (mx == c.r)
        h = (c.g - c.b) / d;
    else if (mx == c.g)
        h = (c.b - c.r) / d + 2.0f;
    else
        h = (c.r - c.g) / d + 4.0f;
    h *= 60.0f;
    if (h < 0.0f)
        h += 360.0f;
    return {h, d / mx, mx};
}

inline float PositiveMod(float x, float m)
{
    return x - m * std::floor(x / m);
}

inline Rgb HsvToRgb(Hsv c)
{
    const float sector = PositiveMod(c.h, 360.0f) / 60.0f;
    const float offsets[3] = {0.0f, 4.0f, 2.0f};
    float out[3];
    for (int i = 0; i < 3; ++i)
    {
        const float pure = std::clamp(std::fabs(PositiveMod(sector + offsets[i], 6.0f) - 3.0f) - 1.0f, 0.0f, 1.0f);
        out[i] = c.v * (1.0f + (pure - 1.0f) * c.s);
    }
    return {out[0], out[1], out[2]};
}

/// The lookup at x in 0 … 1: entry x × 511, linear between neighbours.
inline float ReadCurve(const Correction::Lookup &aLookup, float x)
{
    const float p = std::clamp(x, 0.0f, 1.0f) * 511.0f;
    const int i = std::min(int(p), 510);
    const float f = p - float(i);
    return aLookup[size_t(i)] + (aLookup[size_t(i) + 1] - aLookup[size_t(i)]) * f;
}

/// The hue, saturation and value steps alone.
inline Rgb AdjustHsv(const Correction &c, Rgb cColour)
{
    Hsv hsv = RgbToHsv({std::clamp(cColour.r, 0.0f, 1.0f), std::clamp(cColour.g, 0.0f, 1.0f),
                        std::clamp(cColour.b, 0.0f, 1.0f)});
    hsv.h = PositiveMod(hsv.h + c.hue, 360.0f);
    hsv.s = std::clamp(hsv.s * (1.0f + c.saturation / 100.0f), 0.0f, 1.0f);
    hsv.v = std::clamp(hsv.v * (1.0f + c.value / 100.0f), 0.0f, 1.0f);
    return HsvToRgb(hsv);
}

/// The corrected colour (alpha is kept by the caller).
inline Rgb Correct(const Correction &c, Rgb cColour)
{
    Rgb x = AdjustHsv(c, cColour);
    x = {ReadCurve(c.curves[0], x.r), ReadCurve(c.curves[0], x.g), ReadCurve(c.curves[0], x.b)};
    x = {ReadCurve(c.curves[1], x.r), ReadCurve(c.curves[2], x.g), ReadCurve(c.curves[3], x.b)};
    Hsv hsv = RgbToHsv(x);
    hsv.v = ReadCurve(c.curves[4], hsv.v);
    hsv.s = ReadCurve(c.curves[5], hsv.s);
    const Rgb out = HsvToRgb(hsv);
    return {std::clamp(out.r, 0.0f, 1.0f), std::clamp(out.g, 0.0f, 1.0f), std::clamp(out.b, 0.0f, 1.0f)};
}

/// The corrected 8-bit RGBA texel, rounded as the graphics card writes it.
inline void Correct8(const Correction &c, const uint8_t *pIn, uint8_t *pOut)
{
    const Rgb x = Correct(c, {pIn[0] / 255.0f, pIn[1] / 255.0f, pIn[2] / 255.0f});
    pOut[0] = uint8_t(std::lround(x.r * 255.0f));
    pOut[1] = uint8_t(std::lround(x.g * 255.0f));
    pOut[2] = uint8_t(std::lround(x.b * 255.0f));
    pOut[3] = pIn[3];
}

} // namespace kalvex::test
