/*
 * Holds a start point and an unnormalized vector, so parameter 0 is the start and 1 the end
 * whatever the length. Finding a nearest point means projecting to a parameter and evaluating it,
 * with the limits applied in between when clamping.
 */
#pragma once
/// \file Segment3d.h
/// The 3D segment origin + t·vector, t in [0, 1].

#include "geometryconversion/kernel/VectorAlgebra.h"

namespace pqxsdk_2012_0 {

struct Segment3d
{
    Vec3d origin;
    Vec3d vector;

    constexpr Segment3d() = default;
    constexpr Segment3d(const Vec3d &pOrigin, const Vec3d &pVector) : origin(pOrigin), vector(pVector) {}
    static Segment3d Through(const Vec3d &a, const Vec3d &b) { return {a, b - a}; }

    void Translate(const Vec3d &v) { origin += v; }
    void TranslateBack(const Vec3d &v) { origin -= v; }
    Vec3d PointAt(double t) const { return origin + t * vector; }
    /// 0 when the vector is shorter than `epsilon`.
    double ParameterOf(const Vec3d &p) const { return ProjectionFactor(p - origin, vector); }
    // outT is not limited to [0, 1], so the point may lie beyond either end.
    Vec3d ClosestPoint(const Vec3d &p, double &outT) const
    {
        outT = ParameterOf(p);
        return PointAt(outT);
    }
    /// The parameter is raised to lo, else lowered to hi.
    Vec3d ClosestPointClamped(const Vec3d &p, double lo, double hi) const
    {
        double t = ParameterOf(p);
        // lo is tested first, so it wins for a parameter below it even if hi is smaller.
        t = lo > t ? lo : (hi < t ? hi : t);
        return PointAt(t);
    }
    UnitVec3d DirectionOf() const { return UnitVec3d(vector); }
};

inline bool operator==(const Segment3d &a, const Segment3d &b) { return a.origin == b.origin && a.vector == b.vector; }
inline bool operator!=(const Segment3d &a, const Segment3d &b) { return !(a == b); }
inline bool EqualWithin(const Segment3d &a, const Segment3d &b, double tol)
{
    // Direction counts: a segment and its reverse differ unless both are tiny.
    return EqualWithin(a.origin, b.origin, tol) && EqualWithin(a.vector, b.vector, tol);
}

} // namespace pqxsdk_2012_0
