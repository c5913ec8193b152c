#pragma once
/// \file half_.h
/// The 16-bit floating-point channel value of half-float images and textures.

#include "HalfFloat.h"

#include <cstdint>

namespace kalvex {

/// A binary16 bit pattern (sign, 5-bit exponent with bias 15, 10-bit fraction), exactly two
/// bytes, so an array of them is the channel data of a half-float image. Converts to and
/// from float with the image code's one pair of rules (`FloatToHalf`, `HalfToFloat`): low
/// fraction bits are dropped, magnitudes below 2^−14 become a signed zero, finite values of
/// 65536 and more saturate to the signed infinity, NaNs stay NaNs; subnormal halves read as
/// their value. A plain value: any thread may convert at any time.
class half_
{
public:
    /// Leaves the bits unset, like a built-in number.
    half_() = default;
    half_(float fValue) : m_iBits(FloatToHalf(fValue)) {}
    half_ &operator=(float fValue)
    {
        m_iBits = FloatToHalf(fValue);
        return *this;
    }
    half_(const half_ &) = default;
    half_ &operator=(const half_ &) = default;

    operator float() const { return HalfToFloat(m_iBits); }

private:
    void setBits(uint16_t iBits) { m_iBits = iBits; }

    uint16_t m_iBits;
};

static_assert(sizeof(half_) == 2);

} // namespace kalvex
