/*
 * Holds three doubles with componentwise arithmetic and converts from the 2D, single-precision and
 * homogeneous types. The constructors that take another vector type are explicit, so a change of
 * dimension or precision has to be written out by the caller. Compound operators work in place,
 * the free ones return new values.
 */
#pragma once
/// \file Vec3d.h
/// A 3D point or free vector in double precision.

#include "geometryconversion/kernel/Vec2d.h"
#include "geometryconversion/kernel/Vec3f.h"
#include "geometryconversion/kernel/Vec4d.h"

namespace pqxsdk_2012_0 {

struct Vec3d
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr Vec3d() = default;
    constexpr Vec3d(double pX, double pY, double pZ) : x(pX), y(pY), z(pZ) {}
    /// z = 0.
    constexpr explicit Vec3d(const Vec2d &v) : x(v.x), y(v.y), z(0.0) {}
    // Widening float to double is exact, so no component changes its value here.
    constexpr explicit Vec3d(const Vec3f &v) : x(v.x), y(v.y), z(v.z) {}
    /// Divides by w; a w of 0 is not guarded against (relied on by no caller).
    explicit Vec3d(const Vec4d &v)
    {
        // One division serves the three components: (2, 4, 6, 2) has the reciprocal 0.5 and
        // becomes (1, 2, 3).
        const double lInverse = 1.0 / v.w;
        x = v.x * lInverse;
        y = v.y * lInverse;
        z = v.z * lInverse;
    }

    // 0 is x, 1 is y, and any other index yields z.
    double &operator[](int pIndex) { return pIndex == 0 ? x : (pIndex == 1 ? y : z); }
    double operator[](int pIndex) const { return pIndex == 0 ? x : (pIndex == 1 ? y : z); }

    Vec3d &operator+=(const Vec3d &v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vec3d &operator-=(const Vec3d &v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vec3d &operator*=(double s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // The reciprocal is taken once, so dividing by 0 leaves infinite or NaN components.
    Vec3d &operator/=(double s) { return *this *= 1.0 / s; }
    Vec3d &Negate()
    {
        x = -x;
        y = -y;
        z = -z;
        return *this;
    }
};

inline Vec3d operator+(const Vec3d &a, const Vec3d &b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3d operator-(const Vec3d &a, const Vec3d &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3d operator-(const Vec3d &v) { return {-v.x, -v.y, -v.z}; }
inline Vec3d operator*(double s, const Vec3d &v) { return {s * v.x, s * v.y, s * v.z}; }
inline Vec3d operator*(const Vec3d &v, double s) { return {v.x * s, v.y * s, v.z * s}; }
inline Vec3d operator/(const Vec3d &v, double s) { return v * (1.0 / s); }
// Exact comparison without a tolerance; 0.0 and -0.0 count as equal.
inline bool operator==(const Vec3d &a, const Vec3d &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(const Vec3d &a, const Vec3d &b) { return !(a == b); }

} // namespace pqxsdk_2012_0
