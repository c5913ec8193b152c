/*
 * Plain pair of floats with componentwise sums, differences and scaling, computed without going
 * through double.
 */
#pragma once
/// \file Vec2f.h
/// The single-precision twin of `Vec2d`.

namespace pqxsdk_2012_0 {

struct Vec2f
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2f() = default;
    constexpr Vec2f(float pX, float pY) : x(pX), y(pY) {}

    // Only 0 gives x; any other index falls through to y without a range check.
    float &operator[](int pIndex) { return pIndex == 0 ? x : y; }
    float operator[](int pIndex) const { return pIndex == 0 ? x : y; }
    // Scales in place and returns the object itself, so calls can be chained.
    Vec2f &operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
};

inline Vec2f operator+(const Vec2f &a, const Vec2f &b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2f operator-(const Vec2f &a, const Vec2f &b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2f operator*(float s, const Vec2f &v) { return {s * v.x, s * v.y}; }
inline Vec2f operator*(const Vec2f &v, float s) { return {v.x * s, v.y * s}; }

} // namespace pqxsdk_2012_0
