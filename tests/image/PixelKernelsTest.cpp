/*
 * Checks the pixel conversion kernels on single pixels, with expected results stated as exact bit
 * patterns. Convert packs channel bits into a byte buffer, sends a run of one pixel through
 * ConvertPixelRun and unpacks the result; ConvertValue narrows that to one channel. The first test
 * compares hand-worked results, while the second takes the one-channel conversions as its
 * reference for whole pixels, so it shows consistency and relies on the first for the numbers. The
 * last test calls the two gray kernels directly on typed pixels, without the run dispatcher.
 */
#include "PixelConversion.h"
#include "PixelKernels.h"

#include "image/PixelTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

using namespace kalvex;
using kalvex::test::Bits;
using kalvex::test::GetChannel;
using kalvex::test::PutChannel;
using T = PixelDescriptor;

namespace {

using Channels = std::array<uint32_t, 4>;

// Converts one pixel given as channel bit patterns through the run dispatcher.
Channels Convert(T::ChannelType eFrom, int iFromCount, const Channels &aIn, T::ChannelType eTo, int iToCount)
{
    // Sixteen bytes hold the largest pixel used here, four channels of four bytes.
    unsigned char aFrom[16] = {}, aTo[16] = {};
    for (int c = 0; c < iFromCount; ++c)
        PutChannel(aFrom, eFrom, c, aIn[size_t(c)]);
    const PixelDescriptor cFrom(int8_t(iFromCount), eFrom);
    ConvertPixelRun(aTo, aFrom, 1, PixelDescriptor(int8_t(iToCount), eTo), &cFrom);
    // Channels past iToCount stay 0, and the callers compare no further than iToCount.
    Channels aOut{};
    for (int c = 0; c < iToCount; ++c)
        aOut[size_t(c)] = GetChannel(aTo, eTo, c);
    return aOut;
}

// Converts a lone value with one channel on both sides, so no luminance or alpha rule takes part;
// the layout test uses it as its scalar reference.
uint32_t ConvertValue(T::ChannelType eFrom, uint32_t iValue, T::ChannelType eTo)
{
    return Convert(eFrom, 1, {iValue, 0, 0, 0}, eTo, 1)[0];
}

// The bits of an opaque alpha, 1.0 for half and float. The table is indexed by the enum value, so
// its order must follow ChannelType from 0 to 3.
uint32_t FullAlpha(T::ChannelType eType)
{
    const uint32_t aFull[4] = {255, 65535, 0x3C00, Bits(1.0f)};
    return aFull[eType];
}

struct PixelCase
{
    T::ChannelType eFrom;
    int iFromCount;
    Channels aIn;
    T::ChannelType eTo;
    int iToCount;
    Channels aOut;
};

} // namespace

TEST(ConvertPixel, LuminanceAndAlphaRules)
{
    // Integers widen by repeating the byte, 2 × 257 = 514, and narrow by keeping the high byte,
    // 0x01FF to 1. Floats scale by 255 and truncate, so 0.5 gives 127.5 and then 127. The 8-bit
    // luminance weights 77, 150 and 28 add up to 255 and not 256, which is why 8-bit white ends at
    // 65025 >> 8 = 254.
    const PixelCase aCases[] = {
        // 8-bit white: S8 = 255 × 255 = 65025, converted like a 16-bit value.
        {T::eUChar, 3, {255, 255, 255}, T::eUChar, 1, {254}},
        {T::eUChar, 3, {255, 255, 255}, T::eUShort, 1, {65025}},
        {T::eUChar, 3, {255, 255, 255}, T::eFloat, 1, {Bits(0.9922179f)}},
        // 16-bit white: (19660 + 38666 + 7209) × 65535 >> 16, each product shifted alone = 65532.
        {T::eUShort, 3, {65535, 65535, 65535}, T::eUChar, 1, {255}},
        {T::eUShort, 3, {65535, 65535, 65535}, T::eUShort, 1, {65532}},
        {T::eFloat, 3, {Bits(1.0f), Bits(1.0f), Bits(1.0f)}, T::eUChar, 1, {255}},
        {T::eHalf, 3, {0x3C00, 0x3C00, 0x3C00}, T::eUChar, 1, {255}},
        {T::eHalf, 3, {0x3800, 0, 0}, T::eFloat, 1, {Bits(0.3f * 0.5f)}},
        // (77·10 + 150·20 + 28·30) >> 8 = 4610 >> 8 = 18; alpha ignored.
        {T::eUChar, 4, {10, 20, 30, 40}, T::eUChar, 1, {18}},
        // Four channels into three drop alpha; into four of another type convert it.
        {T::eUChar, 4, {10, 20, 30, 40}, T::eUShort, 3, {2570, 5140, 7710}},
        {T::eUChar, 4, {10, 20, 30, 40}, T::eUShort, 4, {2570, 5140, 7710, 10280}},
        {T::eHalf, 4, {0x3800, 0x3C00, 0, 0x3400}, T::eFloat, 4, {Bits(0.5f), Bits(1.0f), 0, Bits(0.25f)}},
        // One channel spreads into the colour channels; a missing alpha becomes full.
        {T::eUChar, 1, {2}, T::eUShort, 4, {514, 514, 514, 65535}},
        {T::eUChar, 1, {255}, T::eHalf, 4, {0x3C00, 0x3C00, 0x3C00, 0x3C00}},
        {T::eUChar, 1, {0}, T::eFloat, 4, {0, 0, 0, Bits(1.0f)}},
        {T::eFloat, 1, {Bits(0.5f)}, T::eUChar, 4, {127, 127, 127, 255}},
        {T::eUShort, 1, {0x01FF}, T::eUChar, 3, {1, 1, 1}},
        {T::eUChar, 3, {0, 255, 0}, T::eFloat, 4, {0, Bits(1.0f), 0, Bits(1.0f)}},
    };
    for (const PixelCase &cCase : aCases)
    {
        const Channels aOut = Convert(cCase.eFrom, cCase.iFromCount, cCase.aIn, cCase.eTo, cCase.iToCount);
        for (int c = 0; c < cCase.iToCount; ++c)
            EXPECT_EQ(aOut[size_t(c)], cCase.aOut[size_t(c)])
                << cCase.iFromCount << " × type " << cCase.eFrom << " into " << cCase.iToCount << " × type "
                << cCase.eTo << ", channel " << c;
    }
}

// Every one of the 144 layout pairs composes its pixel from the one-channel value rules and
// the luminance exactly as the channel-count table says.
TEST(ConvertPixel, EveryLayoutPairFollowsTheChannelCountTable)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // Indexed by channel type, two pixels each. The half samples include infinity 0x7C00, the
    // smallest subnormal 0x0001, -1.0 as 0xBC00 and NaN 0x7E00; the float samples go above 1,
    // below 0 and to NaN. Comparing bits lets NaN take part, since as a float it would differ from
    // itself.
    const Channels aSamples[4][2] = {
        {{0, 128, 255, 17}, {200, 3, 90, 255}},
        {{0, 0x8000, 0xFFFF, 0x1234}, {0x01FF, 0xFF00, 7, 0x8001}},
        {{0x3800, 0x7C00, 0x0001, 0xBC00}, {0x3C00, 0x3555, 0x7E00, 0x3400}},
        {{Bits(0.25f), Bits(1.5f), Bits(-0.2f), Bits(fNaN)}, {Bits(1.0f), Bits(0.5f), Bits(0.001f), Bits(0.75f)}},
    };
    const int aCounts[3] = {1, 3, 4};
    for (int iFrom = 0; iFrom < 4; ++iFrom)
        for (int iFromCount : aCounts)
            for (int iTo = 0; iTo < 4; ++iTo)
                for (int iToCount : aCounts)
                    for (const Channels &aIn : aSamples[iFrom])
                    {
                        const auto eFrom = T::ChannelType(iFrom), eTo = T::ChannelType(iTo);
                        SCOPED_TRACE(testing::Message() << iFromCount << " × type " << iFrom << " into " << iToCount
                                                        << " × type " << iTo << ", sample 0x" << std::hex << aIn[0]);
                        const Channels aOut = Convert(eFrom, iFromCount, aIn, eTo, iToCount);
                        if (iFromCount == 1)
                        {
                            // A single source channel feeds the colour channels, so each must
                            // equal the scalar conversion; alpha has its own check below.
                            const uint32_t iValue = ConvertValue(eFrom, aIn[0], eTo);
                            for (int c = 0; c < (iToCount == 1 ? 1 : 3); ++c)
                                EXPECT_EQ(aOut[size_t(c)], iValue);
                        }
                        else if (iToCount == 1)
                        {
                            // The first three channels, converted again as a three-channel pixel,
                            // must give the same luminance. The numbers behind it are fixed by the
                            // table of the previous test.
                            EXPECT_EQ(aOut[0], Convert(eFrom, 3, aIn, eTo, 1)[0]); // alpha ignored
                        }
                        else
                        {
                            for (int c = 0; c < 3; ++c)
                                EXPECT_EQ(aOut[size_t(c)], ConvertValue(eFrom, aIn[size_t(c)], eTo));
                        }
                        if (iToCount == 4)
                        {
                            EXPECT_EQ(aOut[3], iFromCount == 4 ? ConvertValue(eFrom, aIn[3], eTo) : FullAlpha(eTo));
                        }
                        // The same layout on both sides must hand back the bits untouched, NaN,
                        // infinity and out-of-range floats included.
                        if (iFrom == iTo && iFromCount == iToCount)
                        {
                            for (int c = 0; c < iToCount; ++c)
                                EXPECT_EQ(aOut[size_t(c)], aIn[size_t(c)]);
                        }
                    }
}

namespace {

struct Gray
{
    int iValue;
    int iInverse;
};

// Both gray kernels on one source pixel; every channel, alpha included, carries the value.
template <T::ChannelType S, int N>
Gray GrayOf(const Pixel<S, N> &cSource)
{
    Pixel<T::eUChar, 4> cGray, cInverse;
    LuminancePixel(cGray, cSource);
    InverseLuminancePixel(cInverse, cSource);
    // Channel 0 stands for the pixel, so a kernel that treated alpha apart would fail here and not
    // in ExpectGray.
    for (int c = 1; c < 4; ++c)
    {
        EXPECT_EQ(cGray.c[c], cGray.c[0]);
        EXPECT_EQ(cInverse.c[c], cInverse.c[0]);
    }
    return {cGray.c[0], cInverse.c[0]};
}

void ExpectGray(const Gray &cActual, int iValue, int iInverse, const char *pWhat)
{
    EXPECT_EQ(cActual.iValue, iValue) << pWhat;
    EXPECT_EQ(cActual.iInverse, iInverse) << pWhat;
}

} // namespace

// For integer sources the two results add up to 255, as 18 and 237 do. For float and half the
// inverse is 1 − v, scaled and truncated on its own: 0.25 gives 63 and 191, which add up to 254,
// and 0.5 gives 127 both times. Alpha is 0 beside white and 1 beside float black, so alpha leaking
// into the gray would show.
TEST(LuminancePixel, GrayAndInverseForEverySourceKind)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    ExpectGray(GrayOf(Pixel<T::eFloat, 1>{{0.25f}}), 63, 191, "float 0.25: 63.75 and 191.25 truncated");
    ExpectGray(GrayOf(Pixel<T::eHalf, 1>{{0x3400}}), 63, 191, "half 0.25");
    ExpectGray(GrayOf(Pixel<T::eUChar, 1>{{200}}), 200, 55, "8-bit value");
    ExpectGray(GrayOf(Pixel<T::eUShort, 1>{{0x01FF}}), 1, 254, "16-bit high byte");
    ExpectGray(GrayOf(Pixel<T::eUChar, 3>{{255, 255, 255}}), 254, 1, "8-bit white: 65025 >> 8");
    ExpectGray(GrayOf(Pixel<T::eUChar, 4>{{10, 20, 30, 0}}), 18, 237, "8-bit colour, alpha ignored");
    ExpectGray(GrayOf(Pixel<T::eUShort, 4>{{65535, 65535, 65535, 0}}), 255, 0, "16-bit white: 65532 >> 8");
    ExpectGray(GrayOf(Pixel<T::eFloat, 3>{{1.0f, 1.0f, 1.0f}}), 255, 0, "float white");
    ExpectGray(GrayOf(Pixel<T::eFloat, 4>{{0.0f, 0.0f, 0.0f, 1.0f}}), 0, 255, "float black");
    ExpectGray(GrayOf(Pixel<T::eHalf, 3>{{0x3800, 0x3800, 0x3800}}), 127, 127, "half mid gray");
    ExpectGray(GrayOf(Pixel<T::eFloat, 1>{{fNaN}}), 0, 0, "NaN passes both clamps and gives 0");
    ExpectGray(GrayOf(Pixel<T::eFloat, 1>{{2.0f}}), 255, 0, "1 − 2 is below 0");
}
