#include "collada/DaeFixedNumber.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

// Below this magnitude a value times a million stays under 2^50, so its nearest double has a
// fraction step of at most 1/8 and the rounding below is exact.
constexpr double cSmallMagnitude = 1e9;

// The value times a million rounded to the nearest whole number, ties to even: the rounding
// "%f" applies to the value's exact decimal expansion. The product's exact error tells on
// which side of a tie the true product lies.
std::uint64_t MillionthsOf(double pMagnitude)
{
    const double lScaled = pMagnitude * 1e6;
    const double lError = std::fma(pMagnitude, 1e6, -lScaled);
    const double lWhole = std::floor(lScaled);
    const double lFraction = lScaled - lWhole;
    std::uint64_t lCount = std::uint64_t(lWhole);
    if (lFraction > 0.5)
        ++lCount;
    else if (lFraction == 0.5 && (lError > 0.0 || (lError == 0.0 && (lCount & 1u) != 0)))
        ++lCount;
    return lCount;
}

// "00" to "99": the six decimals are written two at a time.
constexpr char cDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

void WriteSixDecimals(std::uint32_t pDecimals, char *pOut)
{
    for (int i = 4; i >= 0; i -= 2) {
        std::memcpy(pOut + i, cDigitPairs + 2 * (pDecimals % 100u), 2);
        pDecimals /= 100u;
    }
}

} // namespace

std::size_t DaeWriteFixedNumber(double pValue, char *pOut)
{
    const double lMagnitude = std::fabs(pValue);
    if (!(lMagnitude < cSmallMagnitude)) {
        const std::to_chars_result lEnd =
            std::to_chars(pOut, pOut + cDaeFixedNumberRoom, pValue, std::chars_format::fixed, 6);
        return std::size_t(lEnd.ptr - pOut);
    }
    char *lAt = pOut;
    if (std::signbit(pValue))
        *lAt++ = '-';
    const std::uint64_t lMillionths = MillionthsOf(lMagnitude);
    lAt = std::to_chars(lAt, pOut + cDaeFixedNumberRoom, lMillionths / 1000000u).ptr;
    *lAt++ = '.';
    WriteSixDecimals(std::uint32_t(lMillionths % 1000000u), lAt);
    return std::size_t(lAt + 6 - pOut);
}

} // namespace pqxsdk_2012_0
