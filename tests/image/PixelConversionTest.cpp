/*
 * Checks how runs of pixels are converted between channel types and layouts. Each test fills a
 * source buffer, sets the destination to a guard byte, calls ConvertPixelRun and compares bit
 * patterns, so that both the values and the end of the written range are verified. The value rules
 * are first pinned down on single channels, and the test of whole runs then uses such one-channel
 * conversions as its reference. The remaining tests cover plain byte copies and the layouts and
 * counts for which nothing may be written.
 */
#include "PixelConversion.h"

#include "image/PixelTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

using namespace kalvex;
using kalvex::test::Bits;
using kalvex::test::GetChannel;
using kalvex::test::PutChannel;
using T = PixelDescriptor;

namespace {

// Values are held as bit patterns: integers as they are, halves in the low 16 bits, floats through
// Bits. Comparing patterns keeps the checks exact where a float comparison would allow for
// rounding or fail on NaN.
struct ChannelCase
{
    T::ChannelType eFrom;
    uint32_t iFrom;
    T::ChannelType eTo;
    uint32_t iTo;
};

// Destination buffers are filled with this byte, so a write past the expected end shows up as a
// changed value.
constexpr unsigned char s_iUntouched = 0xA5;

} // namespace

TEST(PixelDescriptor, ElementAndPixelSizes)
{
    const int aSizes[9] = {1, 2, 2, 4, 1, 2, 4, 4, 8};
    for (int iType = 0; iType < 9; ++iType)
        EXPECT_EQ(PixelDescriptor::ElementSize(iType), aSizes[iType]) << "type " << iType;
    // Types outside 0..8 have size 0, and so has a pixel with a negative channel count, so sizes
    // computed from them do not turn negative.
    EXPECT_EQ(PixelDescriptor::ElementSize(-1), 0);
    EXPECT_EQ(PixelDescriptor::ElementSize(9), 0);
    EXPECT_EQ(PixelDescriptor(4, T::eFloat).PixelSize(), 16);
    EXPECT_EQ(PixelDescriptor(3, T::eHalf).PixelSize(), 6);
    EXPECT_EQ(PixelDescriptor(3, T::ChannelType(8)).PixelSize(), 24);
    EXPECT_EQ(PixelDescriptor(-1, T::eUChar).PixelSize(), 0);
}

// One channel into one channel isolates the value rules of every type pair.
TEST(ConvertPixelRun, ChannelValueRules)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInfinity = std::numeric_limits<float>::infinity();
    // Integers scale by their full range: 128 becomes 128 / 255 as a float and 128 × 257 = 32896
    // as a 16-bit value. The way back to integers truncates, so 0.999 × 255 = 254.7 gives 254. The
    // 16-bit value 1 is about 0.000015, less than the smallest normal half of about 0.000061, and
    // becomes 0.
    const ChannelCase aCases[] = {
        {T::eUChar, 255, T::eFloat, Bits(1.0f)},
        {T::eUChar, 255, T::eHalf, 0x3C00},
        {T::eUChar, 255, T::eUShort, 65535},
        {T::eUChar, 128, T::eFloat, Bits(0.50196081f)},
        {T::eUChar, 128, T::eHalf, 0x3804},
        {T::eUChar, 128, T::eUShort, 32896},
        {T::eUChar, 1, T::eHalf, 0x1C04},
        {T::eUShort, 32768, T::eUChar, 128},
        {T::eUShort, 0x01FF, T::eUChar, 1},                // the high byte
        {T::eUShort, 32768, T::eHalf, 0x3800},
        {T::eUShort, 1, T::eHalf, 0x0000},                 // below the smallest normal half
        {T::eUShort, 65535, T::eFloat, Bits(1.0f)},
        // Float to integers: x < 0 → 0, x > 1 → full, else truncated; NaN → 0.
        {T::eFloat, Bits(0.5f), T::eUChar, 127},
        {T::eFloat, Bits(0.999f), T::eUChar, 254},
        {T::eFloat, Bits(0.1f), T::eUChar, 25},
        {T::eFloat, Bits(1.5f), T::eUChar, 255},
        {T::eFloat, Bits(-0.2f), T::eUChar, 0},
        {T::eFloat, Bits(fNaN), T::eUChar, 0},
        {T::eFloat, Bits(fInfinity), T::eUChar, 255},
        {T::eFloat, Bits(1.5f), T::eUShort, 65535},
        {T::eFloat, Bits(-0.2f), T::eUShort, 0},
        {T::eFloat, Bits(0.5f), T::eUShort, 32767},
        {T::eFloat, Bits(1.0f), T::eHalf, 0x3C00},
        {T::eFloat, Bits(70000.0f), T::eHalf, 0x7C00},     // saturates, never a NaN pattern
        // Half channels go through their float.
        {T::eHalf, 0x7C00, T::eUChar, 255},
        {T::eHalf, 0xFC00, T::eUChar, 0},
        {T::eHalf, 0x7E00, T::eUChar, 0},                  // NaN
        {T::eHalf, 0x3800, T::eUShort, 32767},
        {T::eHalf, 0x3C00, T::eFloat, Bits(1.0f)},
        {T::eHalf, 0x0001, T::eFloat, Bits(0x1p-24f)},     // a subnormal half by its value
    };
    for (const ChannelCase &cCase : aCases)
    {
        // Eight bytes leave room behind the largest type used here, which has 4, so the guard byte
        // checked after the element still lies inside the array.
        std::array<unsigned char, 8> aFrom{}, aTo;
        aTo.fill(s_iUntouched);
        PutChannel(aFrom.data(), cCase.eFrom, 0, cCase.iFrom);
        const PixelDescriptor cFrom(1, cCase.eFrom);
        // The destination comes first, and its layout is passed by value; the source layout is a
        // pointer because it may be absent.
        ConvertPixelRun(aTo.data(), aFrom.data(), 1, PixelDescriptor(1, cCase.eTo), &cFrom);
        EXPECT_EQ(GetChannel(aTo.data(), cCase.eTo, 0), cCase.iTo)
            << "type " << cCase.eFrom << " value 0x" << std::hex << cCase.iFrom << " into type " << cCase.eTo;
        EXPECT_EQ(aTo[size_t(PixelDescriptor::ElementSize(cCase.eTo))], s_iUntouched);
    }
}

TEST(ConvertPixelRun, ConvertsEveryPixelOfTheRunAndNothingBeyond)
{
    // Five 8-bit RGB pixels into float RGBA: 5 × 16 bytes written, the rest untouched.
    std::vector<unsigned char> aFrom(15);
    for (int i = 0; i < 15; ++i)
        aFrom[size_t(i)] = uint8_t(i * 17);
    // There is room for six pixels but five are converted; the sixth catches an overrun.
    std::vector<unsigned char> aTo(6 * 16, s_iUntouched);
    const PixelDescriptor cFrom(3, T::eUChar);
    ConvertPixelRun(aTo.data(), aFrom.data(), 5, PixelDescriptor(4, T::eFloat), &cFrom);
    for (int iPixel = 0; iPixel < 5; ++iPixel)
    {
        for (int c = 0; c < 3; ++c)
        {
            // Each channel as the one-channel rule converts it alone.
            float fExpected;
            const PixelDescriptor cOne(1, T::eUChar);
            ConvertPixelRun(&fExpected, &aFrom[size_t(iPixel * 3 + c)], 1, PixelDescriptor(1, T::eFloat), &cOne);
            EXPECT_EQ(GetChannel(aTo.data() + iPixel * 16, T::eFloat, c), Bits(fExpected))
                << "pixel " << iPixel << " channel " << c;
        }
        // The source has no fourth channel, so alpha is filled with 1.0.
        EXPECT_EQ(GetChannel(aTo.data() + iPixel * 16, T::eFloat, 3), Bits(1.0f));
    }
    for (size_t i = 5 * 16; i < aTo.size(); ++i)
        EXPECT_EQ(aTo[i], s_iUntouched);
}

TEST(ConvertPixelRun, CopiesBytesWithoutSourceDescriptionOrForTheSameLayout)
{
    // The source bytes run from 1 to 64 and never equal the guard 0xA5, so copied and untouched
    // bytes cannot be confused.
    std::vector<unsigned char> aFrom(64);
    for (size_t i = 0; i < aFrom.size(); ++i)
        aFrom[i] = uint8_t(i + 1);

    // No source description: 3 pixels × 4 channels × 4 bytes of the destination layout.
    std::vector<unsigned char> aTo(64, s_iUntouched);
    ConvertPixelRun(aTo.data(), aFrom.data(), 3, PixelDescriptor(4, T::eFloat), nullptr);
    EXPECT_TRUE(std::equal(aTo.begin(), aTo.begin() + 48, aFrom.begin()));
    EXPECT_EQ(aTo[48], s_iUntouched);

    // Same type and count: a byte copy, the memory order is not compared (no swap).
    aTo.assign(64, s_iUntouched);
    const PixelDescriptor cRGBA(4, T::eUChar, T::eRGBA);
    // Source and destination differ in their channel order alone. The 5 × 4 bytes must still
    // arrive unchanged, so a caller that needs red and blue exchanged has to do that itself.
    ConvertPixelRun(aTo.data(), aFrom.data(), 5, PixelDescriptor(4, T::eUChar, T::eBGRA), &cRGBA);
    EXPECT_TRUE(std::equal(aTo.begin(), aTo.begin() + 20, aFrom.begin()));
    EXPECT_EQ(aTo[20], s_iUntouched);

    // Two channels of one type are the same layout too.
    aTo.assign(64, s_iUntouched);
    const PixelDescriptor cTwoHalves(2, T::eHalf);
    ConvertPixelRun(aTo.data(), aFrom.data(), 2, cTwoHalves, &cTwoHalves);
    EXPECT_TRUE(std::equal(aTo.begin(), aTo.begin() + 8, aFrom.begin()));
    EXPECT_EQ(aTo[8], s_iUntouched);
}

TEST(ConvertPixelRun, UnconvertedLayoutsAndEmptyRunsWriteNothing)
{
    struct Case
    {
        PixelDescriptor cFrom;
        PixelDescriptor cTo;
        int iCount;
    };
    // Two channels are copied between equal types but not converted to another type, and five
    // channels or the types 4 and 5 are not converted either, although ElementSize knows both
    // types. The last two rows use a layout pair that does convert, so there the count of 0 or -3
    // alone must stop the write.
    const Case aCases[] = {
        {PixelDescriptor(2, T::eUChar), PixelDescriptor(4, T::eFloat), 2},
        {PixelDescriptor(4, T::eFloat), PixelDescriptor(2, T::eUChar), 2},
        {PixelDescriptor(2, T::eUChar), PixelDescriptor(2, T::eUShort), 2},
        {PixelDescriptor(5, T::eUChar), PixelDescriptor(4, T::eUChar), 2},
        {PixelDescriptor(4, T::ChannelType(5)), PixelDescriptor(4, T::eUChar), 2},
        {PixelDescriptor(4, T::eUChar), PixelDescriptor(4, T::ChannelType(4)), 2},
        {PixelDescriptor(4, T::eUChar), PixelDescriptor(4, T::eFloat), 0},
        {PixelDescriptor(4, T::eUChar), PixelDescriptor(4, T::eFloat), -3},
    };
    const std::vector<unsigned char> aFrom(64, 0x7F);
    for (const Case &cCase : aCases)
    {
        std::vector<unsigned char> aTo(64, s_iUntouched);
        ConvertPixelRun(aTo.data(), aFrom.data(), cCase.iCount, cCase.cTo, &cCase.cFrom);
        // The whole buffer is compared, not just its start, so a partial write fails as well.
        EXPECT_EQ(aTo, std::vector<unsigned char>(64, s_iUntouched))
            << int(cCase.cFrom.channels) << " × type " << cCase.cFrom.type << " into " << int(cCase.cTo.channels)
            << " × type " << cCase.cTo.type << ", count " << cCase.iCount;
    }
}
