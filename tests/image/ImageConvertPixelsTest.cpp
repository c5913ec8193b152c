// Image::ConvertPixels over every pair of 1-, 3- and 4-channel layouts of the four channel
// types, against a scalar reference written here from the conversion rules (it shares no
// code with the kernels), and the cases the rules single out.
#include "Image.h"

#include "PixelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace kalvex;
using kalvex::test::Bits;
using kalvex::test::GetChannel;
using kalvex::test::PutChannel;
using T = PixelDescriptor;

namespace {

// Both factors are given as bit patterns because results are compared bit for bit, so the float
// must be exactly this one. SingledOutValues relies on 255 * s_fK255 coming out as exactly 1.0.
const float s_fK255 = std::bit_cast<float>(0x3B808081u);
const float s_fK65535 = std::bit_cast<float>(0x37800080u);

// Float to half: truncation, signed zero below 2^-14, saturation to the signed infinity for
// finite values from 65536 and for infinities, NaNs as 0x7FFF with their sign.
uint32_t RefHalf(float fValue)
{
    const uint32_t iBits = std::bit_cast<uint32_t>(fValue);
    // Moves the sign from bit 31 of the float to bit 15, where a half keeps it.
    const uint32_t iSign = (iBits >> 16) & 0x8000u;
    const int iExponent = int((iBits >> 23) & 0xFFu) - 127;
    // NaN has to be caught before the exponent tests: its exponent is 128 here, so the next test
    // would turn it into an infinity.
    if (std::isnan(fValue))
        return iSign | 0x7FFFu;
    // Infinities land here too, with exponent 128. 100000.0f has exponent 16 and becomes 0x7C00,
    // while 65535.0f has exponent 15 and still yields the finite 0x7BFF.
    if (iExponent >= 16)
        return iSign | 0x7C00u;
    // Zero has exponent -127 here and keeps its sign. No subnormal half is ever produced, so 1e-8f
    // gives 0.
    if (iExponent <= -15)
        return iSign;
    // Dropping 13 fraction bits truncates instead of rounding. For 1.7f the exponent is 0 and the
    // fraction 0.7 * 1024 = 716.8 is cut to 716, giving 0x3C00 | 0x2CC = 0x3ECC.
    return iSign | uint32_t(iExponent + 15) << 10 | ((iBits >> 13) & 0x3FFu);
}

float RefFloatOfHalf(uint32_t iHalf)
{
    const float fSign = (iHalf & 0x8000u) ? -1.0f : 1.0f;
    const uint32_t iExponent = (iHalf >> 10) & 0x1Fu;
    const uint32_t iFraction = iHalf & 0x3FFu;
    // Keeps the fraction bits, so a NaN stays a NaN: 0x7E00 becomes 0x7FC00000. With a zero
    // fraction the result is the signed infinity.
    if (iExponent == 31)
        return std::bit_cast<float>((iHalf & 0x8000u) << 16 | 0x7F800000u | iFraction << 13);
    // Subnormal halves have no implied leading one: 0x0001 is 2^-24. Multiplying by fSign also
    // turns 0x8000 into negative zero. RefHalf never writes such values, but they must be readable
    // as input.
    if (iExponent == 0)
        return fSign * std::ldexp(float(iFraction), -24);
    // Adding 1024 restores the implied leading one. For 0x3555 the exponent is 13 and the fraction
    // 341, so the value is 1365 * 2^-12, about 0.33325.
    return fSign * std::ldexp(float(1024 + iFraction), int(iExponent) - 25);
}

uint32_t RefQuantise(float fValue, float fFull)
{
    // The negated comparison is deliberate in effect: it is true for NaN as well as for negatives,
    // so both give 0. Written as fValue < 0 it would let NaN through to the integer cast.
    if (!(fValue >= 0.0f))
        return 0;
    // Catches positive infinity and large values before the cast, which would be undefined for
    // values outside uint32_t. Exactly 1.0 falls through and still gives the full value.
    if (fValue > 1.0f)
        return uint32_t(fFull);
    // The cast truncates: 0.5 * 255 = 127.5 gives 127, and 0.5 * 65535 = 32767.5 gives 32767.
    return uint32_t(fValue * fFull);
}

// One channel value (as bits) from type S into type D.
uint32_t RefChannel(uint32_t iValue, int iFrom, int iTo)
{
    // Equal types return the bits untouched, so NaNs, negatives and values above 1 survive. They
    // would not if they went through the conversions below.
    if (iFrom == iTo)
        return iValue;
    float fValue = 0.0f;
    switch (iFrom)
    {
    case T::eUChar:
        // The two integer types convert into each other without floats. Multiplying by 257 repeats
        // the byte in both halves: 128 gives 32896 and 255 gives 65535.
        if (iTo == T::eUShort)
            return iValue * 257u;
        fValue = float(iValue) * s_fK255;
        break;
    case T::eUShort:
        // Keeps the high byte without rounding, so 0x01FF gives 1, not 2.
        if (iTo == T::eUChar)
            return iValue >> 8;
        fValue = float(iValue) * s_fK65535;
        break;
    case T::eHalf:
        fValue = RefFloatOfHalf(iValue);
        break;
    default:
        fValue = std::bit_cast<float>(iValue);
        break;
    }
    // Whatever reaches this switch has been brought to a float, so the target type alone decides
    // the last step.
    switch (iTo)
    {
    case T::eUChar:
        return RefQuantise(fValue, 255.0f);
    case T::eUShort:
        return RefQuantise(fValue, 65535.0f);
    case T::eHalf:
        return RefHalf(fValue);
    default:
        return std::bit_cast<uint32_t>(fValue);
    }
}

// Reads three channels from pChannels, so the caller must have at least that many; a fourth is
// ignored.
uint32_t RefLuminance(const uint32_t *pChannels, int iFrom, int iTo)
{
    if (iFrom == T::eUChar || iFrom == T::eUShort)
    {
        // The byte weights add up to 255, so the sum is at most 255 * 255 = 65025 and fits 16
        // bits. In the 16-bit case each product is shifted down before the addition, and the
        // dropped fractions make the result differ from shifting the total once.
        const uint32_t iSum = iFrom == T::eUChar ? 77 * pChannels[0] + 150 * pChannels[1] + 28 * pChannels[2]
                                                 : ((pChannels[0] * 19660) >> 16) + ((pChannels[1] * 38666) >> 16) +
                                                       ((pChannels[2] * 7209) >> 16);
        // The sum counts as a 16-bit value even when the source is bytes. For 10, 20, 30 it is
        // 4610, and going to bytes takes 4610 >> 8 = 18; white gives 65025 >> 8 = 254.
        return RefChannel(iSum, T::eUShort, iTo);
    }
    float f[3];
    for (int i = 0; i < 3; ++i)
        f[i] = iFrom == T::eHalf ? RefFloatOfHalf(pChannels[i]) : std::bit_cast<float>(pChannels[i]);
    const float fA = std::bit_cast<float>(0x3E99999Au) * f[0];
    const float fB = std::bit_cast<float>(0x3F170A3Du) * f[1];
    const float fC = std::bit_cast<float>(0x3DE147AEu) * f[2];
    // The order of the additions matters: each one rounds, and another grouping could differ in
    // the last bit, which the comparison would see.
    const float fL = (fA + fB) + fC;
    return RefChannel(std::bit_cast<uint32_t>(fL), T::eFloat, iTo);
}

uint32_t Opaque(int iType)
{
    // Indexed by the channel type's number, so the entries must stand in the order of the enum;
    // 0x3C00 is 1.0 as a half.
    const uint32_t aFull[4] = {255u, 65535u, 0x3C00u, std::bit_cast<uint32_t>(1.0f)};
    return aFull[iType];
}

std::vector<uint32_t> RefPixel(const std::vector<uint32_t> &aIn, int iFrom, int iTo, int iOut)
{
    const int iIn = int(aIn.size());
    std::vector<uint32_t> aOut(static_cast<size_t>(iOut));
    if (iOut == 1)
    {
        // One channel to one is a plain conversion; three or four channels are weighted into a
        // grey, and alpha plays no part in it.
        aOut[0] = iIn == 1 ? RefChannel(aIn[0], iFrom, iTo) : RefLuminance(aIn.data(), iFrom, iTo);
        return aOut;
    }
    // A single source channel is repeated into all three colours.
    for (int c = 0; c < 3; ++c)
        aOut[size_t(c)] = RefChannel(aIn[iIn == 1 ? 0 : size_t(c)], iFrom, iTo);
    // Source alpha is converted like any channel; without one, the target type's full value is
    // used.
    if (iOut == 4)
        aOut[3] = iIn == 4 ? RefChannel(aIn[3], iFrom, iTo) : Opaque(iTo);
    return aOut;
}

// Channel values of each type that reach every rule's edges.
std::vector<uint32_t> Samples(int iType)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    switch (iType)
    {
    // Each list holds twelve values, one for each pixel of the layout test.
    case T::eUChar:
        return {0, 1, 10, 20, 30, 40, 127, 128, 200, 254, 255, 77};
    case T::eUShort:
        return {0, 1, 0x01FF, 0x8000, 65535, 65534, 1000, 30000, 257, 12345, 0xFF00, 2};
    case T::eHalf:
        return {0x0000, 0x3C00, 0x3800, 0x7C00, 0xFC00, 0x7E00, 0x0001, 0x3BFF, 0xC000, 0x3555, 0x8000, 0x2E66};
    default:
        return {std::bit_cast<uint32_t>(0.0f),   std::bit_cast<uint32_t>(1.0f),  std::bit_cast<uint32_t>(0.5f),
                std::bit_cast<uint32_t>(-0.2f),  std::bit_cast<uint32_t>(1.7f),  std::bit_cast<uint32_t>(fNaN),
                std::bit_cast<uint32_t>(fInf),   std::bit_cast<uint32_t>(-fInf), std::bit_cast<uint32_t>(1e-8f),
                std::bit_cast<uint32_t>(0.999f), std::bit_cast<uint32_t>(0.25f), std::bit_cast<uint32_t>(100000.0f)};
    }
}

} // namespace

TEST(ImageConvertPixels, EveryLayoutPairMatchesTheReference)
{
    const int aCounts[3] = {1, 3, 4};
    constexpr int s_iPixels = 12;
    for (int iFrom = 0; iFrom < 4; ++iFrom)
        for (int iIn : aCounts)
            for (int iTo = 0; iTo < 4; ++iTo)
                for (int iOut : aCounts)
                {
                    SCOPED_TRACE(testing::Message() << "from type " << iFrom << " × " << iIn << " into type " << iTo << " × " << iOut);
                    const PixelDescriptor cFrom{int8_t(iIn), T::ChannelType(iFrom)};
                    const PixelDescriptor cTo{int8_t(iOut), T::ChannelType(iTo)};
                    const std::vector<uint32_t> aValues = Samples(iFrom);
                    std::vector<unsigned char> aSource(size_t(s_iPixels * cFrom.PixelSize()));
                    // The offset of 5 per channel gives the channels of a pixel different values:
                    // pixel 0 of a four-channel byte image takes entries 0, 5, 10 and 3, that is
                    // 0, 40, 255 and 20. With twelve pixels and twelve values, each channel meets
                    // every sample once.
                    for (int p = 0; p < s_iPixels; ++p)
                        for (int c = 0; c < iIn; ++c)
                            PutChannel(&aSource[size_t(p * cFrom.PixelSize())], cFrom.type, c,
                                       aValues[size_t(p + c * 5) % aValues.size()]);
                    // The 0xCD filling makes a channel the conversion skipped stand out.
                    std::vector<unsigned char> aResult(size_t(s_iPixels * cTo.PixelSize()), 0xCD);
                    Image::ConvertPixels(aResult.data(), aSource.data(), s_iPixels, cTo, &cFrom);
                    for (int p = 0; p < s_iPixels; ++p)
                    {
                        std::vector<uint32_t> aIn(static_cast<size_t>(iIn));
                        for (int c = 0; c < iIn; ++c)
                            aIn[size_t(c)] = GetChannel(&aSource[size_t(p * cFrom.PixelSize())], cFrom.type, c);
                        const std::vector<uint32_t> aExpected = RefPixel(aIn, iFrom, iTo, iOut);
                        // Compares channel bits as integers, so NaNs can match and negative zero
                        // differs from zero.
                        for (int c = 0; c < iOut; ++c)
                            ASSERT_EQ(GetChannel(&aResult[size_t(p * cTo.PixelSize())], cTo.type, c), aExpected[size_t(c)])
                                << "pixel " << p << " channel " << c;
                    }
                }
}

namespace {

// Converts one pixel given as channel bits and answers the destination's channel bits.
std::vector<uint32_t> Convert(const std::vector<uint32_t> &aIn, T::ChannelType eFrom, int iOut, T::ChannelType eTo)
{
    const PixelDescriptor cFrom{int8_t(aIn.size()), eFrom};
    const PixelDescriptor cTo{int8_t(iOut), eTo};
    // Has room for four float channels twice over; the number of entries in aIn is the source's
    // channel count.
    unsigned char aSource[32] = {};
    for (size_t c = 0; c < aIn.size(); ++c)
        PutChannel(aSource, eFrom, int(c), aIn[c]);
    unsigned char aResult[32] = {};
    Image::ConvertPixels(aResult, aSource, 1, cTo, &cFrom);
    std::vector<uint32_t> aOut(static_cast<size_t>(iOut));
    for (int c = 0; c < iOut; ++c)
        aOut[size_t(c)] = GetChannel(aResult, eTo, c);
    return aOut;
}

} // namespace

TEST(ImageConvertPixels, SingledOutValues)
{
    using V = std::vector<uint32_t>;
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        V m_aIn;
        T::ChannelType m_eFrom;
        int m_iOut;
        T::ChannelType m_eTo;
        V m_aExpected;
    };
    // Apart from the s_fK255 factor the expectations are literals, so an error common to the
    // kernels and the reference functions would still show.
    const Case aCases[] = {
        {{255}, T::eUChar, 1, T::eUShort, {65535}},
        {{255}, T::eUChar, 1, T::eFloat, {Bits(1.0f)}},
        {{255}, T::eUChar, 1, T::eHalf, {0x3C00}},
        {{128}, T::eUChar, 1, T::eUShort, {32896}},
        {{0x01FF}, T::eUShort, 1, T::eUChar, {1}},
        {{0xFFFF}, T::eUShort, 1, T::eUChar, {255}},
        {{Bits(0.5f)}, T::eFloat, 1, T::eUChar, {127}},
        {{Bits(0.5f)}, T::eFloat, 1, T::eUShort, {32767}},
        {{Bits(-0.2f)}, T::eFloat, 1, T::eUChar, {0}},
        {{Bits(1.7f)}, T::eFloat, 1, T::eUChar, {255}},
        {{Bits(1.7f)}, T::eFloat, 1, T::eUShort, {65535}},
        {{Bits(fNaN)}, T::eFloat, 1, T::eUChar, {0}},
        {{100}, T::eUChar, 4, T::eUShort, {25700, 25700, 25700, 65535}},
        {{100}, T::eUChar, 4, T::eFloat, {Bits(100 * s_fK255), Bits(100 * s_fK255), Bits(100 * s_fK255), Bits(1.0f)}},
        {{10, 20, 30, 40}, T::eUChar, 3, T::eUShort, {2570, 5140, 7710}},
        {{10, 20, 30, 40}, T::eUChar, 1, T::eUChar, {18}}, // (770 + 3000 + 840) >> 8
        {{255, 255, 255}, T::eUChar, 1, T::eUChar, {254}},
    };
    for (const Case &c : aCases)
        EXPECT_EQ(Convert(c.m_aIn, c.m_eFrom, c.m_iOut, c.m_eTo), c.m_aExpected);
}

TEST(ImageConvertPixels, CopiesAndLayoutsWithoutAConversion)
{
    const unsigned char aSource[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // The result has 16 bytes whatever the target layout, and bytes left unwritten read 0xEE.
    auto fRun = [&](int iCount, const PixelDescriptor &cTo, const PixelDescriptor *pFrom) {
        std::vector<unsigned char> aResult(16, 0xEE);
        Image::ConvertPixels(aResult.data(), aSource, iCount, cTo, pFrom);
        return aResult;
    };
    const std::vector<unsigned char> aUntouched(16, 0xEE);
    std::vector<unsigned char> aCopied(16, 0xEE);
    // Three pixels of 4 bytes make 12; the last four stay 0xEE and would reveal a copy that runs
    // too far.
    std::copy(aSource, aSource + 12, aCopied.begin());
    // No source layout: count × destination pixel size bytes.
    EXPECT_EQ(fRun(3, PixelDescriptor(2, T::eUShort), nullptr), aCopied);
    // The same type and pixel size copy, whatever the order says.
    const PixelDescriptor cRGBA(4, T::eUChar, T::eRGBA);
    // RGBA into BGRA leaves the bytes in place: channel order is not acted on here.
    EXPECT_EQ(fRun(3, PixelDescriptor(4, T::eUChar, T::eBGRA), &cRGBA), aCopied);
    const PixelDescriptor cTwo(2, T::eUShort);
    EXPECT_EQ(fRun(3, PixelDescriptor(2, T::eUShort), &cTwo), aCopied);
    // Two channels on either side, reserved types and a count of 0 write nothing.
    EXPECT_EQ(fRun(3, PixelDescriptor(4, T::eFloat), &cTwo), aUntouched);
    EXPECT_EQ(fRun(3, PixelDescriptor(2, T::eUChar), &cRGBA), aUntouched);
    // Two channels on both sides are copied only when the types match, as above; with differing
    // types nothing is written.
    EXPECT_EQ(fRun(2, PixelDescriptor(2, T::eUChar), &cTwo), aUntouched);
    // Types 5 and 6 lie outside the four tested types, 0 to 3. One is tried as source and the
    // other as destination.
    const PixelDescriptor cReserved(1, T::ChannelType(6));
    EXPECT_EQ(fRun(2, PixelDescriptor(1, T::eFloat), &cReserved), aUntouched);
    EXPECT_EQ(fRun(2, PixelDescriptor(1, T::ChannelType(5)), &cRGBA), aUntouched);
    EXPECT_EQ(fRun(0, PixelDescriptor(4, T::eFloat), &cRGBA), aUntouched);
}
