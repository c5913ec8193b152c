/*
 * Measures points against a plane and projects points, vectors and lines onto it by dot products
 * with the normal. Nothing divides by the normal's length, so distances and projections hold only
 * while that length is one. Moving the plane changes only the origin, and reversing it changes
 * only the normal and with it the sign of the distances.
 */
#pragma once
/// \file Plane.h
/// The plane through origin with a unit normal.

#include "geometryconversion/kernel/Line3d.h"

namespace pqxsdk_2012_0 {

struct Plane
{
    Vec3d origin;
    UnitVec3d normal;

    Plane() = default;
    Plane(const Vec3d &pOrigin, const UnitVec3d &pNormal) : origin(pOrigin), normal(pNormal) {}
    /// Normal Normalize(a × b).
    Plane(const Vec3d &pOrigin, const Vec3d &a, const Vec3d &b) : origin(pOrigin), normal(Cross(a, b)) {}
    // The order of the points sets the orientation: (0,0,0), (1,0,0), (0,1,0) give the normal
    // (0,0,1), and swapping b and c negates it.
    static Plane ThroughPoints(const Vec3d &a, const Vec3d &b, const Vec3d &c) { return {a, b - a, c - a}; }

    // The last term of the plane equation Dot(normal, p) + Constant() = 0; it is -3 for z = 3 with
    // normal (0,0,1).
    double Constant() const { return -Dot(normal, origin); }
    double SignedDistance(const Vec3d &p) const { return Dot(p - origin, normal); }
    double Distance(const Vec3d &p) const { return std::fabs(SignedDistance(p)); }
    bool IsOnPositiveSide(const Vec3d &p, double tol) const { return SignedDistance(p) >= -tol; }
    Vec3d ProjectPoint(const Vec3d &p) const { return p - SignedDistance(p) * Vec3d(normal); }
    Vec3d ProjectVector(const Vec3d &v) const { return v - Dot(v, normal) * Vec3d(normal); }
    /// ok is false (and the direction zero) for a line along the normal.
    Line3d ProjectLine(const Line3d &line, bool &outOk) const
    {
        const Line3d lResult(ProjectPoint(line.origin), UnitVec3d(ProjectVector(line.direction)));
        outOk = lResult.direction.valid;
        return lResult;
    }
    /// Parallel in either orientation and through one point.
    bool Coincides(const Plane &other) const
    {
        return IsParallel(normal, other.normal, kGeometryTolerance.angularCos) &&
               std::fabs(other.SignedDistance(origin)) < kGeometryTolerance.epsilon;
    }
    void Reverse() { normal = -normal; }
    void Translate(const Vec3d &v) { origin += v; }
    void TranslateBack(const Vec3d &v) { origin -= v; }
};

inline bool operator==(const Plane &a, const Plane &b) { return a.origin == b.origin && a.normal == b.normal; }
inline bool operator!=(const Plane &a, const Plane &b) { return !(a == b); }

} // namespace pqxsdk_2012_0
