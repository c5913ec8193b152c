// The numeric functions of vx against the C library, the prime sequence and the lower bound.
#include "vx/ErrorFunction.h"
#include "vx/LowerBound.h"
#include "vx/NextAfter.h"
#include "vx/Primes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

// Comparing bits tells 0 from -0, which compare equal as floats.
uint32_t VxFloatBits(float f)
{
    return std::bit_cast<uint32_t>(f);
}

TEST(VxNumeric, NextAfterStepsOneUnitTowardY)
{
    // 1.0 has the bits 0x3F800000, so the next float upwards has a bit pattern one higher. From 0
    // towards -1 the result is the negative number closest to zero, 0x80000001.
    EXPECT_EQ(vx::NextAfter(1.f, 2.f), std::bit_cast<float>(0x3F800001u));
    EXPECT_EQ(VxFloatBits(vx::NextAfter(0.f, -1.f)), 0x80000001u);
    EXPECT_EQ(vx::NextAfter(1.f, 1.f), 1.f);
    EXPECT_TRUE(std::isnan(vx::NextAfter(NAN, 1.f)));
    EXPECT_TRUE(std::isnan(vx::NextAfter(1.f, NAN)));
    EXPECT_EQ(vx::NextAfter(std::numeric_limits<float>::max(), INFINITY), INFINITY);
}

TEST(VxNumeric, NextAfterIsBitForBitTheCLibrarys)
{
    const float fMax = std::numeric_limits<float>::max();
    const float fDenorm = std::numeric_limits<float>::denorm_min();
    // The values sit where a step changes kind: at zero, at the infinities, and on both sides of
    // the border between subnormal and normal numbers, 0x007FFFFF being the largest subnormal. All
    // 196 ordered pairs are compared.
    const float aSpecial[] = {0.f, -0.f, INFINITY, -INFINITY, fMax, -fMax, fDenorm, -fDenorm,
                              std::numeric_limits<float>::min(), -std::numeric_limits<float>::min(),
                              std::bit_cast<float>(0x007FFFFFu), 1.f, -1.f, NAN};
    size_t iMismatches = 0;
    auto compare = [&](float x, float y) {
        const float fOurs = vx::NextAfter(x, y);
        const float fTheirs = ::nextafterf(x, y);
        // Any NaN is accepted for a NaN, as its payload bits may differ; all other results must
        // match in every bit.
        const bool bSame = std::isnan(fTheirs) ? std::isnan(fOurs) : VxFloatBits(fOurs) == VxFloatBits(fTheirs);
        // Every mismatch is counted but only the first five are printed, so a broken function does
        // not flood the output with a million lines.
        if (!bSame && ++iMismatches <= 5)
            ADD_FAILURE() << std::hexfloat << "x " << x << " y " << y << ": " << fOurs << " against " << fTheirs;
    };
    for (float x : aSpecial)
        for (float y : aSpecial)
            compare(x, y);
    // Random bit patterns cover every exponent, subnormals and both signs.
    std::mt19937 cRandom(279);
    for (int i = 0; i < 1'000'000; ++i)
        compare(std::bit_cast<float>(uint32_t(cRandom())), std::bit_cast<float>(uint32_t(cRandom())));
    EXPECT_EQ(iMismatches, 0u);
}

TEST(VxNumeric, ErfAndErfcMatchTheCLibraryAndSaturate)
{
    std::mt19937_64 cRandom(279);
    // The range reaches beyond the points where both functions saturate, so the tails are compared
    // as well as the curve between them.
    std::uniform_real_distribution<double> cDistribution(-30.0, 30.0);
    size_t iMismatches = 0;
    for (int i = 0; i < 1'000'000; ++i)
    {
        const double x = cDistribution(cRandom);
        const double fErf = vx::Erf(x);
        const double fErfc = vx::Erfc(x);
        // Within one unit in the last place of the C library's values.
        if (std::fabs(fErf - std::erf(x)) > std::fabs(std::nextafter(std::erf(x), INFINITY) - std::erf(x))
            || std::fabs(fErfc - std::erfc(x)) > std::fabs(std::nextafter(std::erfc(x), INFINITY) - std::erfc(x)))
            ++iMismatches;
    }
    EXPECT_EQ(iMismatches, 0u);

    for (double x : {6.0, 6.5, 30.0, double(INFINITY)})
    {
        EXPECT_EQ(vx::Erf(x), 1.0) << x;
        EXPECT_EQ(vx::Erf(-x), -1.0) << x;
    }
    for (double x : {28.0, 40.0, double(INFINITY)})
    {
        EXPECT_EQ(vx::Erfc(x), 0.0) << x;
        EXPECT_EQ(vx::Erfc(-x), 2.0) << x;
    }
    EXPECT_TRUE(std::isnan(vx::Erf(NAN)));
    EXPECT_TRUE(std::isnan(vx::Erfc(NAN)));
    // The last two checks guard against saturating too early: Erf(5.9) still rounds to a double
    // below 1, and Erfc(27) is about 5e-319, a subnormal but not zero.
    EXPECT_LT(vx::Erf(5.9), 1.0);
    EXPECT_GT(vx::Erfc(27.0), 0.0);
}

TEST(VxNumeric, NextPrimeGivesTheFirstPrimeNotBelow)
{
    // The result comes from a sparse list, not from all primes: 8 gives 13 although 11 is prime,
    // and 100 gives 193. Above the largest entry the result is that entry, so it can be smaller
    // than n.
    const std::pair<uint64_t, uint32_t> aCases[] = {
        {0, 7}, {7, 7}, {8, 13}, {100, 193}, {1610612741, 1610612741}, {2'000'000'000, 1610612741}};
    for (const auto &[n, iPrime] : aCases)
        EXPECT_EQ(vx::NextPrime(n), iPrime) << n;
    EXPECT_TRUE(std::is_sorted(vx::Primes, vx::Primes + vx::PrimeCount));
    // Trial division up to the square root is enough to prove a prime; for 1610612741 the last
    // divisor tried is 40132.
    for (uint32_t iPrime : vx::Primes)
        for (uint32_t d = 2; uint64_t(d) * d <= iPrime; ++d)
            ASSERT_NE(iPrime % d, 0u) << iPrime;
}

TEST(VxNumeric, LowerBoundIsTheStandardOne)
{
    // The probes run from below the smallest value to above the largest. For 0 the answer is index
    // 1, the first of three equal values; for 4 it is 5, and for 22 it is 8, the end.
    const std::vector<int32_t> aValues = {-5, 0, 0, 0, 3, 9, 9, 20};
    for (int32_t iValue = -7; iValue <= 22; ++iValue)
        EXPECT_EQ(vx::LowerBound(aValues.data(), aValues.data() + aValues.size(), iValue) - aValues.data(),
                  std::lower_bound(aValues.begin(), aValues.end(), iValue) - aValues.begin())
            << iValue;
    // An empty range gives back its start, which is also its end.
    EXPECT_EQ(vx::LowerBound(aValues.data(), aValues.data(), 1), aValues.data());
}

} // namespace
