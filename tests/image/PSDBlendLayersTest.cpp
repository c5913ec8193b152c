// Compositing a layer onto document planes: the worked cases of each mode, coverage and
// clipping, and every mode against a per-pixel reference written from the mode formulas.
#include "libPSD.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

using namespace orvt::libPSD;

namespace psd_blend_test {

// One pixel: red, green, blue, alpha.
using BlendPixel = std::array<int, 4>;

// Blends one source pixel (alpha already scaled by the opacity) over one destination pixel
// by calling the library on 1 × 1 planes.
BlendPixel BlendOne(int iMode, const BlendPixel &cSource, float fOpacity, const BlendPixel &cDestination, int *outSourceAlpha = nullptr)
{
    // Works on local copies because the library writes to both sides: the result goes into the
    // destination planes and the scaled alpha back into the source alpha plane. The caller's
    // pixels stay usable for the next mode.
    uint8_t aSource[4] = {uint8_t(cSource[0]), uint8_t(cSource[1]), uint8_t(cSource[2]), uint8_t(cSource[3])};
    uint8_t aDestination[4] = {uint8_t(cDestination[0]), uint8_t(cDestination[1]), uint8_t(cDestination[2]),
                               uint8_t(cDestination[3])};
    // Named pointers are needed because the call can set the alpha pointer itself when it is null.
    // Here it points at a real byte, so nothing is allocated.
    uint8_t *pRed = &aDestination[0], *pGreen = &aDestination[1], *pBlue = &aDestination[2], *pAlpha = &aDestination[3];
    EXPECT_TRUE(PSDBlendLayers(&aSource[0], &aSource[1], &aSource[2], &aSource[3], fOpacity, LRect(0, 0, 1, 1), iMode,
                               1, 1, pRed, pGreen, pBlue, pAlpha));
    if (outSourceAlpha)
        *outSourceAlpha = aSource[3];
    return {aDestination[0], aDestination[1], aDestination[2], aDestination[3]};
}

// The mode formulas, pixel by pixel, in the precision they are stated in.
struct Terms
{
    int a, dA;
    // k is the source coverage from 0 to 1, v the destination's alpha that remains beneath the
    // source, and t the destination's share of the total. With a = 128 over an opaque pixel, k is
    // about 0.502, v = 127 and t = 127 / 255, about 0.498.
    float k, v, t;
};

// Wraps like a store into a byte and does not clamp: 256 becomes 0 and -1 becomes 255.
int Low8(int iValue)
{
    return iValue & 0xFF;
}

// Truncates, keeps 16 bits and then shifts. The largest product of two bytes, 65025, still fits; a
// shift by 7 can return up to 508, so callers reduce the result further.
int ShiftedTrunc(float fValue, int iBits)
{
    return (int(fValue) & 0xFFFF) >> iBits;
}

// Reads three ints and returns hue, saturation and lightness as fractions. The exact comparisons
// with fMax and fMin are sound because both are copies of one of the channels.
std::array<float, 3> Hsl(const int *aRgb)
{
    const float r = aRgb[0] / 255.0f, g = aRgb[1] / 255.0f, b = aRgb[2] / 255.0f;
    const float fMax = std::max({r, g, b}), fMin = std::min({r, g, b});
    const float L = (fMax + fMin) * 0.5f;
    // Greys leave early, as the divisions below would otherwise divide by a difference of 0.
    if (fMax == fMin)
        return {0.0f, 0.0f, L};
    const float d = fMax - fMin;
    const float S = L <= 0.5f ? d / (fMax + fMin) : d / (2.0f - fMax - fMin);
    // Quotients are formed in float, the sector offset is added in double and the result is cut
    // back to float. Results are compared bit for bit, so changing a type here can move a channel
    // by one.
    double h;
    if (r == fMax)
        h = g == fMin ? 5.0 + double((fMax - b) / d) : 1.0 - double((fMax - g) / d);
    else if (g == fMax)
        h = b == fMin ? 1.0 + double((fMax - r) / d) : 3.0 - double((fMax - b) / d);
    else
        h = r == fMin ? 3.0 + double((fMax - g) / d) : 5.0 - double((fMax - r) / d);
    return {float(h / 6.0), S, L};
}

std::array<int, 3> Rgb(const std::array<float, 3> &cHsl)
{
    const float H = cHsl[0], S = cHsl[1], L = cHsl[2];
    auto fSample = [](float f) { return int(f * 255.0f + 0.5f); };
    // Without saturation the hue has no meaning, and all three channels take the lightness.
    if (S == 0.0f)
        return {fSample(L), fSample(L), fSample(L)};
    const float m2 = L <= 0.5f ? L * (1.0f + S) : L + S - L * S;
    const float m1 = 2.0f * L - m2;
    const float h = H * 6.0f;
    // The whole part of the hue picks one of six sectors and the fraction f moves the middle
    // channel between m1 and m2. Blue has hue 4 / 6, saturation 1 and lightness 0.5: m2 = 1, m1 =
    // 0, sector 4 and f = 0 give {0, 0, 1}, that is (0, 0, 255).
    const int i = int(h);
    const float f = h - float(i);
    const float up = m1 + f * (m2 - m1), down = m2 - f * (m2 - m1);
    const std::array<std::array<float, 3>, 6> aSectors = {
        {{m2, up, m1}, {down, m2, m1}, {m1, m2, up}, {m1, down, m2}, {up, m1, m2}, {m2, m1, down}}};
    if (i < 0 || i > 5)
        return {0, 0, 0};
    return {fSample(aSectors[size_t(i)][0]), fSample(aSectors[size_t(i)][1]), fSample(aSectors[size_t(i)][2])};
}

// Yields the expected pixel for one mode. The two early returns must stay in this order: when both
// alphas are 0, the destination keeps its own colour.
BlendPixel Reference(int iMode, const BlendPixel &cS, float fOpacity, const BlendPixel &cD)
{
    // Truncates, so an alpha of 1 at half opacity becomes 0 and the pixel is left alone.
    const int a = int(float(cS[3]) * fOpacity);
    if (a == 0)
        return cD;
    if (cD[3] == 0)
        return {cS[0], cS[1], cS[2], a};
    Terms c{a, cD[3], a / 255.0f, float((255 - a) * cD[3]) / 255.0f, 0.0f};
    // The divisor can't be 0, because a is at least 1 here and v is not negative.
    c.t = c.v / (float(a) + c.v);
    BlendPixel r = cD;
    if (iMode >= 11 && iMode <= 14)
    {
        // These four modes mix components of the two colours: 11 takes the source's hue, 12 its
        // saturation, 13 its lightness and 14 both hue and saturation. Coverage does not weight
        // the colour; it only enters the alpha, which becomes the smaller of the two.
        const std::array<float, 3> s = Hsl(cS.data()), d = Hsl(cD.data());
        const std::array<float, 3> m = iMode == 11   ? std::array<float, 3>{s[0], d[1], d[2]}
                                       : iMode == 12 ? std::array<float, 3>{d[0], s[1], d[2]}
                                       : iMode == 13 ? std::array<float, 3>{d[0], d[1], s[2]}
                                                     : std::array<float, 3>{s[0], s[1], d[2]};
        const std::array<int, 3> rgb = Rgb(m);
        return {rgb[0], rgb[1], rgb[2], std::min(cD[3], a)};
    }
    for (int i = 0; i < 3; ++i)
    {
        const int Cs = cS[size_t(i)], Cd = cD[size_t(i)];
        const float H = c.k * float(Cs);
        switch (iMode)
        {
        // With an opaque source t is 0 and only the product counts: 200 × 100 = 20000, shifted by
        // 8, gives 78, the first channel of the worked multiply case.
        case 1: r[size_t(i)] = Low8(ShiftedTrunc(float(Cs * Cd) * c.k, 8) + int(c.t * float(Cd))); break;
        case 2: { const int x = int(c.k * float(Cs) + c.t * float(Cd)); r[size_t(i)] = Cd > x ? Low8(x) : Cd; break; }
        case 3: r[size_t(i)] = Low8(int(std::fabs(float(Cd) - float(a * Cs) / 255.0f))); break;
        // The shift by 7 doubles the product relative to a shift by 8. Two full channels give 510
        // - 508 = 2.
        case 4: r[size_t(i)] = Low8(int(H + float(Cd)) - ShiftedTrunc(H * float(Cd), 7)); break;
        // The weighted source chooses the branch. For 200 at alpha 128, H is about 100.4, below
        // 128, so 100.4 × 100 shifted by 7 gives 78.
        case 5: r[size_t(i)] = Low8(int(H) < 128 ? ShiftedTrunc(H * float(Cd), 7)
                                                  : 255 - ShiftedTrunc((255.0f - H) * float(255 - Cd), 7)); break;
        case 6:
        case 7: r[size_t(i)] = H > float(Cd) ? Low8(int(H)) : Cd; break;
        // Dividing by 256 while inverting from 255 leaves a small offset: for 0 over 0, 65025
        // shifted by 8 is 254 and the result is 1. That explains the 1s in the worked screen case.
        case 8: r[size_t(i)] = Low8(255 - ShiftedTrunc((255.0f - H) * float(255 - Cd), 8)); break;
        // The test for 0 guards the division. A source of 10 over 100 gives 255 - 3968, which is
        // clamped to 0; a source of 255 gives 255 - 155 = 100 and leaves the destination as it
        // was.
        case 9: r[size_t(i)] = Cs == 0 ? 0 : std::max(0, 255 - (255 - Cd) * 256 / Cs); break;
        // Here the destination chooses the branch, and the source enters without its coverage.
        case 10: r[size_t(i)] = Low8(Cd < 128 ? (Cs * Cd) >> 7 : 255 - (((255 - Cs) * (255 - Cd)) >> 7)); break;
        default:
            // Average weighted by alpha and rounded to nearest: (200 × 128 + 100 × 127) / 255 is
            // about 150.2, so 150.
            r[size_t(i)] = Low8(int(std::floor((float(Cs * a) + float(Cd) * c.v) / (float(a) + c.v) + 0.5f)));
            break;
        }
    }
    // Modes 9 and 10 truncate the combined alpha, while normal and the modes above 14 round it.
    // The others up to 8 keep the destination's alpha, already copied into r.
    if (iMode == 9 || iMode == 10)
        r[3] = Low8(int(float(a) + c.v));
    else if (iMode == 0 || iMode > 14)
        r[3] = Low8(int(std::floor(float(a) + c.v + 0.5f)));
    return r;
}

} // namespace psd_blend_test

using namespace psd_blend_test;

TEST(PSDBlendLayers, WorkedCasesOfTheModes)
{
    const struct
    {
        const char *m_pWhat;
        int m_iMode;
        BlendPixel m_cSource;
        float m_fOpacity;
        BlendPixel m_cDestination;
        BlendPixel m_cResult;
    } aCases[] = {
        {"normal", PSDBlendNormal, {200, 100, 50, 128}, 1.0f, {100, 150, 250, 255}, {150, 125, 150, 255}},
        {"multiply", PSDBlendMultiply, {200, 100, 50, 255}, 1.0f, {100, 150, 250, 128}, {78, 58, 48, 128}},
        {"screen", PSDBlendScreen, {200, 0, 0, 128}, 1.0f, {100, 0, 0, 255}, {162, 1, 1, 255}},
        {"hard light", PSDBlendHardLight, {200, 0, 0, 128}, 1.0f, {100, 0, 0, 255}, {78, 0, 0, 255}},
        {"hue, blue over red", PSDBlendHue, {0, 0, 255, 255}, 1.0f, {255, 0, 0, 255}, {0, 0, 255, 255}},
        {"alpha × opacity truncating to 0", PSDBlendNormal, {9, 9, 9, 1}, 0.5f, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"colour burn below black", PSDBlendColorBurn, {10, 0, 255, 255}, 1.0f, {100, 100, 100, 255}, {0, 0, 100, 255}},
    };
    for (const auto &c : aCases)
        EXPECT_EQ(BlendOne(c.m_iMode, c.m_cSource, c.m_fOpacity, c.m_cDestination), c.m_cResult) << c.m_pWhat;

    // Starts at -1, which no byte can yield, so the 0 must come from the call. The scaled alpha is
    // written back even when it is 0 and the destination stays unchanged; 255 × 0.5 = 127.5 is
    // truncated to 127.
    int iSourceAlpha = -1;
    BlendOne(PSDBlendNormal, {9, 9, 9, 1}, 0.5f, {1, 2, 3, 4}, &iSourceAlpha);
    EXPECT_EQ(iSourceAlpha, 0);
    BlendOne(PSDBlendNormal, {9, 9, 9, 255}, 0.5f, {1, 2, 3, 4}, &iSourceAlpha);
    EXPECT_EQ(iSourceAlpha, 127);
    // An empty destination takes the source colour and the scaled alpha in every mode.
    for (int iMode = 0; iMode <= 27; ++iMode)
        EXPECT_EQ(BlendOne(iMode, {10, 20, 30, 200}, 0.5f, {1, 2, 3, 0}), (BlendPixel{10, 20, 30, 100})) << iMode;
}

TEST(PSDBlendLayers, EveryModeFollowsItsFormulaOnRandomPixels)
{
    // The fixed seed and the plain modulo give the same pixels on each run and platform; the
    // standard library's distributions would not promise that.
    std::mt19937 cRandom(124);
    // The calls inside the braces are evaluated from left to right, so the order of the channels
    // is fixed too.
    auto fPixel = [&] {
        return BlendPixel{int(cRandom() % 256), int(cRandom() % 256), int(cRandom() % 256), int(cRandom() % 256)};
    };
    for (int i = 0; i < 20000; ++i)
    {
        const BlendPixel cSource = fPixel();
        const BlendPixel cDestination = fPixel();
        // Opacity runs from 0 to 1 in steps of a hundredth, both ends included.
        const float fOpacity = float(cRandom() % 101) / 100.0f;
        for (int iMode = 0; iMode <= 27; ++iMode)
            ASSERT_EQ(BlendOne(iMode, cSource, fOpacity, cDestination), Reference(iMode, cSource, fOpacity, cDestination))
                << "mode " << iMode << " pixel " << i;
        // Colour dodge is lighten; modes from dissolve on are normal.
        ASSERT_EQ(BlendOne(PSDBlendColorDodge, cSource, fOpacity, cDestination),
                  BlendOne(PSDBlendLighten, cSource, fOpacity, cDestination));
        for (int iMode = 15; iMode <= 27; ++iMode)
            ASSERT_EQ(BlendOne(iMode, cSource, fOpacity, cDestination),
                      BlendOne(PSDBlendNormal, cSource, fOpacity, cDestination));
    }
}

TEST(PSDBlendLayers, LayersReachingPastTheEdgesTouchOnlyTheDocument)
{
    const unsigned iWidth = 4, iHeight = 3;
    // Rectangles (left, top, right, bottom) past each edge, and one past all four.
    const LRect aRects[] = {LRect(-2, 0, 2, 2), LRect(0, -2, 2, 2), LRect(2, 1, 7, 3), LRect(1, 1, 3, 6),
                            LRect(-1, -1, 5, 4)};
    for (const LRect &cRect : aRects)
    {
        // The layer's planes cover its whole rectangle, including what lies off the document.
        // LRect(-2, 0, 2, 2) has 4 × 2 = 8 pixels, of which only columns 2 and 3 land in the
        // document.
        const size_t iArea = size_t(cRect.right - cRect.left) * size_t(cRect.bottom - cRect.top);
        const std::vector<uint8_t> aColour(iArea, 200);
        // The alpha plane can't be const like the colour plane, because the call scales it in
        // place.
        std::vector<uint8_t> aAlpha(iArea, 255);
        std::vector<uint8_t> aRed(iWidth * iHeight, 1), aGreen(iWidth * iHeight, 1), aBlue(iWidth * iHeight, 1);
        uint8_t *pRed = aRed.data(), *pGreen = aGreen.data(), *pBlue = aBlue.data();
        // A null alpha pointer asks the call to create the plane and hand it back through this
        // variable.
        uint8_t *pAlpha = nullptr;
        ASSERT_TRUE(PSDBlendLayers(aColour.data(), aColour.data(), aColour.data(), aAlpha.data(), 1.0f, cRect,
                                   PSDBlendNormal, iWidth, iHeight, pRed, pGreen, pBlue, pAlpha));
        ASSERT_NE(pAlpha, nullptr);
        // The created plane now belongs to the caller. Taking it over inside the loop frees it
        // before the next rectangle.
        const std::unique_ptr<uint8_t[]> pOwned(pAlpha);
        for (unsigned y = 0; y < iHeight; ++y)
            for (unsigned x = 0; x < iWidth; ++x)
            {
                // The casts matter: compared as unsigned, a left edge of -2 would turn into a huge
                // number and no pixel would count as inside. Right and bottom are exclusive.
                const bool bInside = int(x) >= cRect.left && int(x) < cRect.right && int(y) >= cRect.top &&
                                     int(y) < cRect.bottom;
                EXPECT_EQ(aRed[y * iWidth + x], bInside ? 200 : 1) << x << " " << y;
                // The created alpha is opaque over the whole document, also where the layer
                // doesn't reach.
                EXPECT_EQ(pAlpha[y * iWidth + x], 255);
            }
    }
}
