/*
 * Plain quadruple of doubles whose sum and scaling treat w like the other components.
 */
#pragma once
/// \file Vec4d.h
/// A homogeneous point (x, y, z, w) in double precision.

namespace pqxsdk_2012_0 {

struct Vec4d
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;

    constexpr Vec4d() = default;
    constexpr Vec4d(double pX, double pY, double pZ, double pW) : x(pX), y(pY), z(pZ), w(pW) {}
};

inline Vec4d operator+(const Vec4d &a, const Vec4d &b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
// Scaling w too keeps the represented point: 0.5 times (2, 4, 6, 2) is (1, 2, 3, 1), and both
// divide out to (1, 2, 3).
inline Vec4d operator*(double s, const Vec4d &v) { return {s * v.x, s * v.y, s * v.z, s * v.w}; }
inline Vec4d operator*(const Vec4d &v, double s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
inline bool operator==(const Vec4d &a, const Vec4d &b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

} // namespace pqxsdk_2012_0
