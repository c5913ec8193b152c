#pragma once
/// \file VectorAlgebra.h
/// Arithmetic, metrics and constructions on the kernel's vectors and directions. Nothing here
/// allocates or keeps state; tolerances come from `GeometryTolerance`.

#include "geometryconversion/kernel/GeometryTolerance.h"
#include "geometryconversion/kernel/UnitVec3d.h"
#include "geometryconversion/kernel/Vec2d.h"
#include "geometryconversion/kernel/Vec2f.h"
#include "geometryconversion/kernel/Vec3d.h"
#include "geometryconversion/kernel/Vec3f.h"
#include "geometryconversion/kernel/Vec4d.h"

#include <cmath>

namespace pqxsdk_2012_0 {

template<class V> V Midpoint(const V &a, const V &b)
{
    return (a + b) * 0.5;
}
inline Vec2f Midpoint(const Vec2f &a, const Vec2f &b) { return (a + b) * 0.5f; }
inline Vec3f Midpoint(const Vec3f &a, const Vec3f &b) { return (a + b) * 0.5f; }

/// a·P + b·Q.
template<class V> V Combine(double a, const V &P, double b, const V &Q)
{
    return a * P + b * Q;
}
inline Vec2f Combine(float a, const Vec2f &P, float b, const Vec2f &Q) { return a * P + b * Q; }
inline Vec3f Combine(float a, const Vec3f &P, float b, const Vec3f &Q) { return a * P + b * Q; }

/// Σ weights[i]·points[i] in index order; n at least 1.
template<class V, class W> V WeightedSum(int n, const W *weights, const V *points)
{
    V lSum = weights[0] * points[0];
    for (int i = 1; i < n; ++i)
        lSum = lSum + weights[i] * points[i];
    return lSum;
}

/// (Σ points[i])·(1/n) in index order; n at least 1.
template<class V> V Centroid(int n, const V *points)
{
    V lSum = points[0];
    for (int i = 1; i < n; ++i)
        lSum = lSum + points[i];
    using Scalar = decltype(lSum.x);
    return lSum * (Scalar(1) / Scalar(n));
}

inline double Dot(const Vec2d &a, const Vec2d &b) { return a.x * b.x + a.y * b.y; }
inline double Dot(const Vec3d &a, const Vec3d &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline Vec3d Cross(const Vec3d &a, const Vec3d &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec3d Cross(const UnitVec3d &a, const UnitVec3d &b) { return Cross(Vec3d(a), Vec3d(b)); }
inline Vec3d Cross(const UnitVec3d &a, const Vec3d &b) { return Cross(Vec3d(a), b); }
inline Vec3f Cross(const Vec3f &a, const Vec3f &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline double SquaredLength(const Vec2d &v) { return v.x * v.x + v.y * v.y; }
inline double SquaredLength(const Vec3d &v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
inline double Length(const Vec2d &v) { return std::sqrt(SquaredLength(v)); }
inline double Length(const Vec3d &v) { return std::sqrt(SquaredLength(v)); }

inline double SquaredDistance(const Vec2d &p, const Vec2d &q) { return SquaredLength(p - q); }
inline double SquaredDistance(const Vec3d &p, const Vec3d &q) { return SquaredLength(p - q); }
inline float SquaredDistance(const Vec2f &p, const Vec2f &q)
{
    const Vec2f d = p - q;
    return d.x * d.x + d.y * d.y;
}
inline float SquaredDistance(const Vec3f &p, const Vec3f &q)
{
    const Vec3f d = p - q;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}
inline double Distance(const Vec2d &p, const Vec2d &q) { return std::sqrt(SquaredDistance(p, q)); }
inline double Distance(const Vec3d &p, const Vec3d &q) { return std::sqrt(SquaredDistance(p, q)); }
inline float Distance(const Vec2f &p, const Vec2f &q) { return std::sqrt(SquaredDistance(p, q)); }
inline float Distance(const Vec3f &p, const Vec3f &q) { return std::sqrt(SquaredDistance(p, q)); }

/// (a·b)/|b|²; 0 when |b| is below `epsilon`.
double ProjectionFactor(const Vec2d &a, const Vec2d &b);
double ProjectionFactor(const Vec3d &a, const Vec3d &b);

inline Vec3d ProjectOnto(const Vec3d &a, const UnitVec3d &d) { return Dot(a, d) * Vec3d(d); }
inline Vec3d Reject(const Vec3d &a, const UnitVec3d &d) { return a - Dot(a, d) * Vec3d(d); }

/// Scales v to length 1; the zero vector and false when it is too short to have a direction.
bool Normalize(Vec3d &v);
/// Scales v to length 1; unchanged and false when its length is below `epsilon`.
bool Normalize(Vec2d &v);

/// The quarter turn counter-clockwise.
inline Vec2d Perpendicular2d(const Vec2d &v) { return {-v.y, v.x}; }
/// A vector perpendicular to v, non-zero for every non-zero v; not normalised.
Vec3d AnyPerpendicular(const Vec3d &v);
inline Vec3d AnyPerpendicular(const UnitVec3d &v) { return AnyPerpendicular(Vec3d(v)); }

/// acos of the clamped dot product; `valid` is not looked at.
double AngleBetween(const UnitVec3d &a, const UnitVec3d &b);
/// π/2 and false when either direction is invalid.
bool AngleBetweenChecked(const UnitVec3d &a, const UnitVec3d &b, double &outAngle);
/// The angle of n in the basis (p, q), in [0, 2π) when positive is set; 0 for an invalid n.
double PolarAngle(const UnitVec3d &n, const Vec3d &p, const Vec3d &q, bool positive);

inline bool IsParallel(const UnitVec3d &a, const UnitVec3d &b, double c)
{
    return a.valid && b.valid && std::fabs(Dot(a, b)) >= c;
}
inline bool IsPerpendicular(const UnitVec3d &a, const UnitVec3d &b, double c)
{
    return a.valid && b.valid && std::fabs(Dot(a, b)) <= c;
}

/// Rotation of p about the axis k through the origin; p itself for an invalid k.
Vec3d RotateAboutAxis(const Vec3d &p, const UnitVec3d &k, double angle);
UnitVec3d SlerpDirection(const UnitVec3d &a, const UnitVec3d &b, double f);
Vec3d SlerpVector(const Vec3d &p, const Vec3d &q, double f);
/// Whether C, B or A lies within tol times the longest side of the line through the other two.
bool AreCollinear(const Vec3d &A, const Vec3d &B, const Vec3d &C, double tol);

inline double DegreesToRadians(double a) { return a * kDegreesToRadians; }
inline double RadiansToDegrees(double a) { return a * kRadiansToDegrees; }

inline double MinOf(double a, double b) { return a < b ? a : b; }
inline double MinOf(double a, double b, double c) { return MinOf(MinOf(a, b), c); }
inline double MinOf(double a, double b, double c, double d) { return MinOf(MinOf(a, b), MinOf(c, d)); }
inline double MaxOf(double a, double b, double c) { return (a > b ? (a > c ? a : c) : (b > c ? b : c)); }
inline double MaxOf(double a, double b, double c, double d)
{
    const double lAb = a > b ? a : b;
    const double lCd = c > d ? c : d;
    return lAb > lCd ? lAb : lCd;
}
inline double Clamp(double x, double lo, double hi) { return x < lo ? lo : (x > hi ? hi : x); }

/// Every component differs by strictly less than tol.
inline bool EqualWithin(const Vec2d &a, const Vec2d &b, double tol)
{
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol;
}
inline bool EqualWithin(const Vec3d &a, const Vec3d &b, double tol)
{
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

} // namespace pqxsdk_2012_0
