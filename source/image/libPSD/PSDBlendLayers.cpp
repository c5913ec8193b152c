// Compositing one 8-bit planar layer onto the document planes by the format's blend modes.
#include "libPSD.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace orvt::libPSD {

namespace {

// Carries a colour between ToHsl and FromHsl while the hue, saturation, colour and luminosity
// modes swap components.
struct Hsl
{
    float m_fHue;
    float m_fSaturation;
    float m_fLightness;
};

// Samples 0 to 255 to hue, saturation and lightness, each 0 to 1.
Hsl ToHsl(int iRed, int iGreen, int iBlue)
{
    const float r = float(iRed) / 255.0f;
    const float g = float(iGreen) / 255.0f;
    const float b = float(iBlue) / 255.0f;
    const float fHigh = r > std::max(g, b) ? r : std::max(g, b);
    const float fLow = r > std::min(g, b) ? std::min(g, b) : r;
    Hsl cHsl{0.0f, 0.0f, (fHigh + fLow) * 0.5f};
    // With the highest and lowest sample equal, the divisions by d below would divide by zero.
    // Equal bytes give equal floats, so the exact comparison holds, and a gray keeps hue and
    // saturation 0.
    if (fHigh == fLow)
        return cHsl;
    const float d = fHigh - fLow;
    // The spread is measured against the widest one possible at this lightness. Samples 255, 128,
    // 128 have lightness 0.751, and 0.498 / (2 - 1.502) gives saturation 1.
    cHsl.m_fSaturation = cHsl.m_fLightness <= 0.5f ? d / (fHigh + fLow) : d / (2.0f - fHigh - fLow);
    // Counted in sixths of the colour circle. Samples 0, 255, 0 take the green branch with blue
    // lowest: 1 + 1 = 2, stored as 2 / 6 = 0.333.
    double dHue;
    if (r == fHigh)
        dHue = g == fLow ? 5.0 + double((fHigh - b) / d) : 1.0 - double((fHigh - g) / d);
    else if (g == fHigh)
        dHue = b == fLow ? 1.0 + double((fHigh - r) / d) : 3.0 - double((fHigh - b) / d);
    else
        dHue = r == fLow ? 3.0 + double((fHigh - g) / d) : 5.0 - double((fHigh - r) / d);
    cHsl.m_fHue = float(dHue / 6.0);
    return cHsl;
}

uint8_t ToSample(float fValue)
{
    // Adding 0.5 before the truncation rounds to nearest, so 0.5 becomes 128. Nothing clamps here:
    // the value has to lie within 0 to 1 already.
    return uint8_t(int(fValue * 255.0f + 0.5f));
}

void FromHsl(const Hsl &cHsl, uint8_t aOut[3])
{
    const float L = cHsl.m_fLightness;
    const float S = cHsl.m_fSaturation;
    // ToHsl leaves exactly 0 for a gray, so the hue is not consulted and all three channels take
    // the lightness.
    if (S == 0.0f)
    {
        aOut[0] = aOut[1] = aOut[2] = ToSample(L);
        return;
    }
    // The highest channel is m2 and the lowest m1, evenly spaced about the lightness: L 0.25 with
    // S 0.5 gives 0.375 and 0.125.
    const float m2 = L <= 0.5f ? L * (1.0f + S) : L + S - L * S;
    const float m1 = 2.0f * L - m2;
    const float h = cHsl.m_fHue * 6.0f;
    // The whole part selects the sector and the fraction is the place within it, by which the
    // middle channel moves between m1 and m2.
    const int i = int(h);
    const float f = h - float(i);
    const float up = m1 + f * (m2 - m1);
    const float down = m2 - f * (m2 - m1);
    float aRgb[3] = {0.0f, 0.0f, 0.0f};
    switch (i)
    {
    case 0: aRgb[0] = m2; aRgb[1] = up; aRgb[2] = m1; break;
    case 1: aRgb[0] = down; aRgb[1] = m2; aRgb[2] = m1; break;
    case 2: aRgb[0] = m1; aRgb[1] = m2; aRgb[2] = up; break;
    case 3: aRgb[0] = m1; aRgb[1] = down; aRgb[2] = m2; break;
    case 4: aRgb[0] = up; aRgb[1] = m1; aRgb[2] = m2; break;
    case 5: aRgb[0] = m2; aRgb[1] = m1; aRgb[2] = down; break;
    default: break;
    }
    for (int c = 0; c < 3; ++c)
        aOut[c] = ToSample(aRgb[c]);
}

// A truncated value taken as 16 bits, shifted right.
int Shifted(float fValue, int iBits)
{
    // The products BlendSample passes in are at most 255 × 255 = 65025, so the 16-bit cast loses
    // nothing.
    return int(uint16_t(int(fValue)) >> iBits);
}

// One colour sample of the modes that blend channel by channel.
uint8_t BlendSample(int iMode, int Cs, int Cd, int a, float k, float t)
{
    const float H = k * float(Cs);
    switch (iMode)
    {
    case PSDBlendMultiply:
        // With Cs 200, Cd 100, a 128 over an opaque destination, k is 0.502 and t 0.498: 10039 >>
        // 8 is 39, plus 49 makes 88.
        return uint8_t(Shifted(float(Cs * Cd) * k, 8) + int(t * float(Cd)));
    case PSDBlendDarken:
    {
        const int r = int(k * float(Cs) + t * float(Cd));
        return uint8_t(Cd > r ? r : Cd);
    }
    case PSDBlendDifference:
        return uint8_t(int(std::fabs(float(Cd) - float(a * Cs) / 255.0f)));
    case PSDBlendExclusion:
        return uint8_t(int(H + float(Cd)) - Shifted(H * float(Cd), 7));
    case PSDBlendHardLight:
        return uint8_t(int(H) < 128 ? Shifted(H * float(Cd), 7) : 255 - Shifted((255.0f - H) * float(255 - Cd), 7));
    case PSDBlendColorDodge:
    case PSDBlendLighten:
        return uint8_t(H > float(Cd) ? int(H) : Cd);
    case PSDBlendScreen:
        return uint8_t(255 - Shifted((255.0f - H) * float(255 - Cd), 8));
    // Cs is the divisor, so 0 is answered first. Cs 128 and Cd 200 give 55 × 256 / 128 = 110 and a
    // result of 145.
    case PSDBlendColorBurn:
        // A quotient above 255 would go below 0: black.
        return uint8_t(Cs == 0 ? 0 : std::max(0, 255 - (255 - Cd) * 256 / Cs));
    case PSDBlendOverlay:
        // The destination picks the half, where hard light goes by the source. Splitting at 128
        // keeps the doubled product within a byte: 255 × 127 >> 7 is 253.
        return uint8_t(Cd < 128 ? (Cs * Cd) >> 7 : 255 - (((255 - Cs) * (255 - Cd)) >> 7));
    default:
        return uint8_t(0);
    }
}

} // namespace

// Walks the part of cRect that lies on the document and blends each pixel in place. The source
// planes hold cRect row by row, including what hangs outside the document. The source alpha is
// changed too, so a second call with the same plane would apply the opacity twice.
bool PSDBlendLayers(const uint8_t *pSourceRed, const uint8_t *pSourceGreen, const uint8_t *pSourceBlue,
                    uint8_t *pSourceAlpha, float fOpacity, LRect cRect, int iMode, unsigned iWidth, unsigned iHeight,
                    uint8_t *&ioRed, uint8_t *&ioGreen, uint8_t *&ioBlue, uint8_t *&ioAlpha)
{
    const size_t iDocument = size_t(iWidth) * iHeight;
    if (!ioAlpha)
    {
        // A missing alpha plane counts as fully opaque. It is allocated with new[] and handed out
        // through the reference, so whoever holds the pointer has to release it with delete[].
        ioAlpha = new uint8_t[std::max<size_t>(iDocument, 1)];
        std::memset(ioAlpha, 255, iDocument);
    }
    const uint8_t *aSource[3] = {pSourceRed, pSourceGreen, pSourceBlue};
    uint8_t *aDestination[3] = {ioRed, ioGreen, ioBlue};
    const int64_t iSourceWidth = int64_t(cRect.right) - cRect.left;
    // Clipping in 64 bits keeps negative corners valid. A layer with top -10 starts at document
    // row 0, which is its own row 10; a layer wholly outside runs no iteration.
    const int64_t iFirstRow = std::max<int64_t>(cRect.top, 0);
    const int64_t iEndRow = std::min<int64_t>(cRect.bottom, iHeight);
    const int64_t iFirstColumn = std::max<int64_t>(cRect.left, 0);
    const int64_t iEndColumn = std::min<int64_t>(cRect.right, iWidth);
    for (int64_t y = iFirstRow; y < iEndRow; ++y)
        for (int64_t x = iFirstColumn; x < iEndColumn; ++x)
        {
            const size_t s = size_t((y - cRect.top) * iSourceWidth + (x - cRect.left));
            const size_t j = size_t(y * int64_t(iWidth) + x);
            const int a = std::clamp(int(float(pSourceAlpha[s]) * fOpacity), 0, 255);
            pSourceAlpha[s] = uint8_t(a);
            // Besides leaving the destination untouched, this keeps a at 1 or more below, so the
            // divisions by a + v are never by zero.
            if (a == 0)
                continue;
            const int dA = ioAlpha[j];
            // Nothing visible lies underneath, so there is no colour to blend with: the source is
            // copied whatever the mode.
            if (dA == 0)
            {
                for (int c = 0; c < 3; ++c)
                    aDestination[c][j] = aSource[c][s];
                ioAlpha[j] = uint8_t(a);
                continue;
            }
            const float k = float(a) / 255.0f;
            // What the destination still contributes through the layer; t is its share of the
            // combined alpha. With a 128 and dA 128, v is 63.75 and t is 63.75 / 191.75 = 0.332.
            const float v = float((255 - a) * dA) / 255.0f;
            const float t = v / (float(a) + v);
            switch (iMode)
            {
            case PSDBlendMultiply:
            case PSDBlendDarken:
            case PSDBlendDifference:
            case PSDBlendExclusion:
            case PSDBlendHardLight:
            case PSDBlendColorDodge:
            case PSDBlendLighten:
            case PSDBlendScreen:
                for (int c = 0; c < 3; ++c)
                    aDestination[c][j] = BlendSample(iMode, aSource[c][s], aDestination[c][j], a, k, t);
                break;
            case PSDBlendColorBurn:
            case PSDBlendOverlay:
                for (int c = 0; c < 3; ++c)
                    aDestination[c][j] = BlendSample(iMode, aSource[c][s], aDestination[c][j], a, k, t);
                ioAlpha[j] = uint8_t(int(float(a) + v));
                break;
            case PSDBlendHue:
            case PSDBlendSaturation:
            case PSDBlendLuminosity:
            case PSDBlendColor:
            {
                const Hsl cSource = ToHsl(aSource[0][s], aSource[1][s], aSource[2][s]);
                const Hsl cDestination = ToHsl(aDestination[0][j], aDestination[1][j], aDestination[2][j]);
                // Starts as the destination, so a component that the mode does not replace stays
                // the destination's.
                Hsl cResult = cDestination;
                if (iMode == PSDBlendHue || iMode == PSDBlendColor)
                    cResult.m_fHue = cSource.m_fHue;
                if (iMode == PSDBlendSaturation || iMode == PSDBlendColor)
                    cResult.m_fSaturation = cSource.m_fSaturation;
                if (iMode == PSDBlendLuminosity)
                    cResult.m_fLightness = cSource.m_fLightness;
                uint8_t aRgb[3];
                FromHsl(cResult, aRgb);
                for (int c = 0; c < 3; ++c)
                    aDestination[c][j] = aRgb[c];
                ioAlpha[j] = uint8_t(std::min(dA, a));
                break;
            }
            default:
                // Modes without a case above end here as a plain average weighted by alpha. Source
                // 200 with a 128 over an opaque 100 gives (25600 + 12700) / 255, rounded to 150.
                for (int c = 0; c < 3; ++c)
                    aDestination[c][j] = uint8_t(
                        int(std::floor((float(aSource[c][s] * a) + float(aDestination[c][j]) * v) / (float(a) + v) + 0.5f)));
                ioAlpha[j] = uint8_t(int(std::floor(float(a) + v + 0.5f)));
                break;
            }
        }
    return true;
}

} // namespace orvt::libPSD
