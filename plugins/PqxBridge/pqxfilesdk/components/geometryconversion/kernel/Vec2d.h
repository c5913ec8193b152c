/*
 * Plain pair of doubles with componentwise arithmetic; the compound operators change the object in
 * place, the free ones return a new value.
 */
#pragma once
/// \file Vec2d.h
/// A 2D point or direction in double precision: the points of the triangulation.

namespace pqxsdk_2012_0 {

struct Vec2d
{
    double x = 0.0;
    double y = 0.0;

    constexpr Vec2d() = default;
    constexpr Vec2d(double pX, double pY) : x(pX), y(pY) {}

    void Set(double pX, double pY)
    {
        x = pX;
        y = pY;
    }
    // Index 0 selects x and any other index selects y, so an index outside 0 and 1 is not
    // detected.
    double &operator[](int pIndex) { return pIndex == 0 ? x : y; }
    double operator[](int pIndex) const { return pIndex == 0 ? x : y; }

    Vec2d &operator*=(double s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    // Both divisions multiply by the reciprocal, so a result can differ from a true division in
    // the last bit.
    Vec2d &operator/=(double s) { return *this *= 1.0 / s; }
};

inline Vec2d operator+(const Vec2d &a, const Vec2d &b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2d operator-(const Vec2d &a, const Vec2d &b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2d operator*(double s, const Vec2d &v) { return {s * v.x, s * v.y}; }
inline Vec2d operator*(const Vec2d &v, double s) { return {v.x * s, v.y * s}; }
inline Vec2d operator/(const Vec2d &v, double s) { return v * (1.0 / s); }
// Exact comparison: a NaN component makes even a vector compared with itself unequal.
inline bool operator==(const Vec2d &a, const Vec2d &b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const Vec2d &a, const Vec2d &b) { return !(a == b); }

} // namespace pqxsdk_2012_0
