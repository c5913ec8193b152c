#pragma once
/// \file TC.h
/// A texture coordinate.

#include "Vector.h"

#include <cmath>
#include <type_traits>

namespace kalvex {

/// A texture coordinate (u, v), 8 bytes, copied as raw bytes. Comparisons are exact.
/// Thread-safety: a value.
class TC
{
public:
    float u, v;

    TC() : u(0.0f), v(0.0f) {}
    TC(float fU, float fV) : u(fU), v(fV) {}
    TC(const TC &) = default;
    TC &operator=(const TC &) = default;

    /// Both components equal exactly; a NaN component makes two coordinates unequal.
    bool operator==(const TC &cOther) const { return u == cOther.u && v == cOther.v; }
    bool operator!=(const TC &cOther) const { return !(*this == cOther); }

    TC operator+(const TC &cOther) const { return TC(u + cOther.u, v + cOther.v); }
    TC operator-(const TC &cOther) const { return TC(u - cOther.u, v - cOther.v); }
    TC operator*(float fS) const { return TC(u * fS, v * fS); }
    TC operator/(float fS) const { return TC(u / fS, v / fS); }
    TC &operator+=(const TC &cOther)
    {
        u += cOther.u;
        v += cOther.v;
        return *this;
    }
    TC &operator-=(const TC &cOther)
    {
        u -= cOther.u;
        v -= cOther.v;
        return *this;
    }
    TC &operator*=(float fS)
    {
        u *= fS;
        v *= fS;
        return *this;
    }
    TC &operator/=(float fS)
    {
        u /= fS;
        v /= fS;
        return *this;
    }

    /// True when u or v is not 0 (a NaN counts as not 0).
    explicit operator bool() const { return u != 0.0f || v != 0.0f; }
    /// The point (u, v, 0).
    operator Vector() const { return Vector(u, v, 0.0f); }
    /// u, then v.
    operator const float *() const { return &u; }

    float Length() const { return std::sqrt(u * u + v * v); }
    /// Keeps the fractional parts, bringing both components into 0..1: (0.25, −1.75) gives (0.25, 0.25).
    TC &Normalize()
    {
        u -= std::floor(u);
        v -= std::floor(v);
        return *this;
    }
};

static_assert(sizeof(TC) == 8, "a texture coordinate is 8 bytes");
static_assert(std::is_trivially_copyable_v<TC>, "texture coordinates are copied as raw bytes");

} // namespace kalvex
