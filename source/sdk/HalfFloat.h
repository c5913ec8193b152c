#pragma once
/// \file HalfFloat.h
/// Conversions between 32-bit floats and the 16-bit half floats of image channels.

#include <bit>
#include <cstdint>

namespace kalvex {

/// Converts a float to half-float bits (sign, 5-bit exponent with bias 15, 10-bit fraction).
/// The 13 low fraction bits are dropped without rounding. Magnitudes below 2^−14 become a
/// signed zero (no subnormal half is produced); finite magnitudes of 65536 and more and the
/// infinities saturate to the signed infinity 0x7C00/0xFC00, so a finite pixel never turns
/// into a NaN; a NaN stays a NaN (0x7FFF with the float's sign).
/// Pure bit work, branch-light so that pixel loops vectorise; safe from any thread.
inline uint16_t FloatToHalf(float fValue)
{
    const uint32_t iBits = std::bit_cast<uint32_t>(fValue);
    const uint32_t iSign = (iBits >> 16) & 0x8000u;
    const uint32_t iMagnitude = iBits & 0x7FFFFFFFu;
    // Exponent field E of the float: E ≤ 112 underflows, 112 < E < 143 is a normal half,
    // E ≥ 143 overflows; 0x7F800000 is E = 255 with an empty fraction (infinity).
    uint32_t iHalf = (iMagnitude >> 13) - (112u << 10);
    iHalf = iMagnitude < (113u << 23) ? 0u : iHalf;
    iHalf = iMagnitude >= (143u << 23) ? 0x7C00u : iHalf;
    iHalf = iMagnitude > 0x7F800000u ? 0x7FFFu : iHalf;
    return uint16_t(iSign | iHalf);
}

/// Converts half-float bits to a float. Zeros and normal halves convert exactly, exponent 31
/// gives the signed infinity or a NaN that keeps the fraction, and subnormal halves give their
/// value (fraction × 2^−24, with the sign). Safe from any thread.
inline float HalfToFloat(uint16_t iHalf)
{
    const uint32_t iSign = uint32_t(iHalf & 0x8000u) << 16;
    const uint32_t iExponent = (iHalf >> 10) & 0x1Fu;
    const uint32_t iFraction = iHalf & 0x3FFu;
    // Subnormal: exact, a fraction of at most 10 bits times a power of two. Both forms are
    // computed and one is selected, so that pixel loops stay free of branches.
    const uint32_t iSubnormal = std::bit_cast<uint32_t>(float(iFraction) * 0x1p-24f);
    const uint32_t iFloatExponent = iExponent == 31 ? 255u : iExponent + 112u;
    const uint32_t iNormal = (iFloatExponent << 23) | (iFraction << 13);
    return std::bit_cast<float>(iSign | (iExponent == 0 ? iSubnormal : iNormal));
}

} // namespace kalvex
