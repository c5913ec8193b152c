// Half floats: a table of named conversions, and the processor's own conversions as the oracle
// where it has them.
#include "core/values/KPqxConvertValue.h"

#include <cpuid.h>
#include <immintrin.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace pqxsdk_2012_0;

namespace pqx_half_float_test {

/// Whether the processor has the half-float conversion instructions.
bool HasF16C()
{
    unsigned lA, lB, lC, lD;
    return __get_cpuid(1, &lA, &lB, &lC, &lD) && (lC & bit_F16C);
}

uint16_t Half(float pValue)
{
    return KPqxFloatToHalf(pValue).mValue;
}

uint32_t Bits(float pValue)
{
    uint32_t lBits;
    std::memcpy(&lBits, &pValue, 4);
    return lBits;
}

float FromBits(uint32_t pBits)
{
    float lValue;
    std::memcpy(&lValue, &pBits, 4);
    return lValue;
}

TEST(KPqxHalfFloat, NamedConversions)
{
    const float lNaN = std::numeric_limits<float>::quiet_NaN();
    struct Row
    {
        float mFloat;
        uint16_t mHalf;
    };
    const Row lRows[] = {
        {1.0f, 0x3c00},     {65504.0f, 0x7bff},      {65535.9f, 0x7bff},    {70000.0f, 0x7c00},
        {-70000.0f, 0xfc00}, {std::ldexp(1.0f, -15), 0x0200}, {std::ldexp(1.0f, -25), 0x0000},
        {-0.0f, 0x8000},    {lNaN, 0x7fff},          {-lNaN, 0xffff},       {1.0009f, 0x3c00},
        {std::numeric_limits<float>::infinity(), 0x7c00},
    };
    for (const Row &r : lRows)
        EXPECT_EQ(Half(r.mFloat), r.mHalf) << r.mFloat;
    EXPECT_EQ(KPqxHalfToFloat(pqxHalfFloat{0x0001}), std::ldexp(1.0f, -24));
    EXPECT_EQ(KPqxHalfToFloat(pqxHalfFloat{0x3c00}), 1.0f);
    EXPECT_EQ(Bits(KPqxHalfToFloat(pqxHalfFloat{0x7e00})), 0x7fffffffu) << "a NaN keeps all mantissa bits set";
    EXPECT_EQ(Bits(KPqxHalfToFloat(pqxHalfFloat{0xfc01})), 0xffffffffu);
    EXPECT_EQ(KPqxHalfToFloat(pqxHalfFloat{0xfc00}), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(Bits(KPqxHalfToFloat(pqxHalfFloat{0x8000})), 0x80000000u);
}

TEST(KPqxHalfFloat, AgreesWithTheProcessorsConversions)
{
    if (!HasF16C())
        GTEST_SKIP() << "this processor has no half-float instructions";
    for (uint32_t h = 0; h < 65536; ++h) {
        if ((h & 0x7c00) == 0x7c00 && (h & 0x3ff))
            continue; // NaNs: this conversion sets every mantissa bit
        ASSERT_EQ(Bits(KPqxHalfToFloat(pqxHalfFloat{uint16_t(h)})), Bits(_cvtsh_ss(uint16_t(h)))) << h;
    }
    // Every exponent, a fixed stride through the mantissas, both signs; below 65536 in magnitude.
    for (uint32_t lBits = 0; lBits < 0x47800000u; lBits += 4099) {
        for (uint32_t lSign : {0u, 0x80000000u}) {
            const float f = FromBits(lBits | lSign);
            ASSERT_EQ(Half(f), _cvtss_sh(f, _MM_FROUND_TO_ZERO)) << std::hexfloat << f;
        }
    }
}

} // namespace pqx_half_float_test
