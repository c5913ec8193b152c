#include "HalfFloat.h"

#include <Imath/half.h>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using kalvex::FloatToHalf;
using kalvex::HalfToFloat;

namespace {

struct FloatToHalfCase
{
    float fValue;
    uint16_t iHalf;
};

} // namespace

TEST(HalfFloat, FloatToHalfTruncatesAndSaturates)
{
    const float fInfinity = std::numeric_limits<float>::infinity();
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const FloatToHalfCase aCases[] = {
        {1.0f, 0x3C00},
        {0.5f, 0x3800},
        {-2.0f, 0xC000},
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {65504.0f, 0x7BFF},
        {0x1p-14f, 0x0400},             // smallest normal half
        // No rounding: the 13 dropped fraction bits never carry.
        {1.00146484375f, 0x3C01},       // nearest-even would give 0x3C02
        {0x1.fffffep-1f, 0x3BFF},       // largest float below 1
        {65535.99f, 0x7BFF},
        // Below the smallest normal half: a signed zero, never a subnormal half.
        {0.00005f, 0x0000},
        {-0.00005f, 0x8000},
        {0x1p-149f, 0x0000},            // float subnormal
        // From 65536 up, and the infinities, saturate to infinity with the sign.
        {65536.0f, 0x7C00},
        {70000.0f, 0x7C00},
        {100000.0f, 0x7C00},
        {131072.0f, 0x7C00},
        {3.0e38f, 0x7C00},
        {-70000.0f, 0xFC00},
        {fInfinity, 0x7C00},
        {-fInfinity, 0xFC00},
        // NaN stays NaN, with the sign.
        {fNaN, 0x7FFF},
        {-fNaN, 0xFFFF},
    };
    for (const FloatToHalfCase &cCase : aCases)
        EXPECT_EQ(FloatToHalf(cCase.fValue), cCase.iHalf) << "value " << cCase.fValue;
}

TEST(HalfFloat, HalfToFloatMatchesReferenceForEveryCode)
{
    for (uint32_t iCode = 0; iCode <= 0xFFFF; ++iCode)
    {
        Imath::half cReference;
        cReference.setBits(uint16_t(iCode));
        const float fExpected = float(cReference);
        const float fActual = HalfToFloat(uint16_t(iCode));
        if (std::isnan(fExpected))
            EXPECT_TRUE(std::isnan(fActual)) << "code " << iCode;
        else
            EXPECT_EQ(std::bit_cast<uint32_t>(fActual), std::bit_cast<uint32_t>(fExpected)) << "code " << iCode;
    }
}

TEST(HalfFloat, ExactValuesEncodeLikeTheReferenceAndRoundTrip)
{
    // Every half that is zero or normal is a float the encoder must reproduce exactly.
    for (uint32_t iCode = 0; iCode <= 0xFFFF; ++iCode)
    {
        const uint32_t iExponent = (iCode >> 10) & 0x1F;
        if (iExponent == 31 || (iExponent == 0 && (iCode & 0x3FF) != 0))
            continue;
        const float fValue = HalfToFloat(uint16_t(iCode));
        ASSERT_EQ(FloatToHalf(fValue), iCode) << "code " << iCode;
        ASSERT_EQ(FloatToHalf(fValue), Imath::half(fValue).bits()) << "code " << iCode;
    }
}
