// The half-float value type: two bytes, and exactly the image code's one encoding and
// decoding, checked against the bit patterns the pixel code relies on.
#include "half_.h"

#include "HalfFloat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using namespace kalvex;

namespace {

// The tests take half_ through its conversions, with float to half_ encoding and half_ to float
// decoding, and compare bit patterns where float comparison is too weak. BitsOf and FromBits only
// reinterpret the two bytes, so a test sees or sets the stored code without either conversion
// taking part.
uint16_t BitsOf(half_ cValue)
{
    return std::bit_cast<uint16_t>(cValue);
}

// Can also build codes that encoding a float does not give, such as the subnormals.
half_ FromBits(uint16_t iBits)
{
    return std::bit_cast<half_>(iBits);
}

} // namespace

TEST(half_, TwoBytesThatDecodeLikeThePixelCode)
{
    static_assert(sizeof(half_) == 2);
    // The counter is 32 bits wide because a uint16_t would wrap to 0 after 0xFFFF and never end
    // the loop.
    for (uint32_t iBits = 0; iBits < 0x10000u; ++iBits)
    {
        const float fValue = FromBits(uint16_t(iBits));
        // Compared as bits, since a NaN never equals itself and -0 equals +0.
        ASSERT_EQ(std::bit_cast<uint32_t>(fValue), std::bit_cast<uint32_t>(HalfToFloat(uint16_t(iBits)))) << iBits;
    }
}

TEST(half_, FloatsEncodeToTheseBits)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float m_fValue;
        uint16_t m_iBits;
    };
    // For example 0.1f is 0x3DCCCCCD: the exponent 123 - 127 + 15 = 11 gives 0x2C00, the fraction
    // 0x4CCCCD >> 13 gives 0x266, together 0x2E66.
    const Case aCases[] = {
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {0.5f, 0x3800},
        {65504.0f, 0x7BFF},
        {0x1p-14f, 0x0400},
        {0.1f, 0x2E66},
        {1.0f / 3.0f, 0x3555},
        {1.00146484375f, 0x3C01}, // truncated, never rounded up
        {std::nextafter(1.0f, 0.0f), 0x3BFF},
        {65535.0f, 0x7BFF},
        {65520.0f, 0x7BFF},
        {65536.0f, 0x7C00},
        // Finite values beyond the half range saturate to infinity (no NaN from a finite pixel).
        {100000.0f, 0x7C00},
        {131072.0f, 0x7C00},
        {std::numeric_limits<float>::infinity(), 0x7C00},
        {-std::numeric_limits<float>::infinity(), 0xFC00},
        {fNaN, 0x7FFF},
        {-fNaN, 0xFFFF},
        {0x1p-15f, 0x0000},
        {-0x1p-15f, 0x8000},
        {std::numeric_limits<float>::denorm_min(), 0x0000},
        {-std::numeric_limits<float>::denorm_min(), 0x8000},
    };
    for (const Case &c : aCases)
    {
        EXPECT_EQ(BitsOf(half_(c.m_fValue)), c.m_iBits) << c.m_fValue;
        // Assignment from a float is checked apart from construction.
        half_ cAssigned;
        cAssigned = c.m_fValue;
        EXPECT_EQ(BitsOf(cAssigned), c.m_iBits) << c.m_fValue;
    }
}

TEST(half_, BitsDecodeToTheseFloats)
{
    EXPECT_EQ(float(FromBits(0x3C00)), 1.0f);
    EXPECT_EQ(float(FromBits(0x7BFF)), 65504.0f);
    EXPECT_EQ(std::bit_cast<uint32_t>(float(FromBits(0x8000))), 0x80000000u);
    EXPECT_EQ(float(FromBits(0x7C00)), std::numeric_limits<float>::infinity());
    EXPECT_EQ(float(FromBits(0xFC00)), -std::numeric_limits<float>::infinity());
    // The ten fraction bits move up by 13: 0x3FF << 13 = 0x7FE000, below the exponent bits
    // 0x7F800000.
    EXPECT_EQ(std::bit_cast<uint32_t>(float(FromBits(0x7FFF))), 0x7FFFE000u);
    // Subnormal halves read as their value.
    EXPECT_EQ(float(FromBits(0x03FF)), 1023.0f * 0x1p-24f); // about 6.0975552e-05
    EXPECT_EQ(float(FromBits(0x0001)), 0x1p-24f);
}

TEST(half_, RoundTripClearsTheLowFractionBits)
{
    // Steps through the bits of the normal half range, from 2^-14 to just below 65536; the odd
    // step varies the low bits that get dropped.
    for (uint32_t iBits = std::bit_cast<uint32_t>(0x1p-14f); iBits < std::bit_cast<uint32_t>(65536.0f); iBits += 4099)
    {
        const float fValue = std::bit_cast<float>(iBits);
        // 23 - 10 = 13 fraction bits are lost, hence the mask 0x1FFF.
        ASSERT_EQ(std::bit_cast<uint32_t>(float(half_(fValue))), iBits & ~0x1FFFu) << fValue;
        ASSERT_EQ(std::bit_cast<uint32_t>(float(half_(-fValue))), (iBits & ~0x1FFFu) | 0x80000000u) << -fValue;
    }
    const half_ cOne(1.0f);
    half_ cCopy(0.0f);
    cCopy = cOne;
    EXPECT_EQ(BitsOf(cCopy), 0x3C00);
}
