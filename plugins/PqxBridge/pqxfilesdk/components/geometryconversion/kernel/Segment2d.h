#pragma once
/// \file Segment2d.h
/// The 2D segment origin + t·vector, t in [0, 1].

#include "geometryconversion/kernel/VectorAlgebra.h"

namespace pqxsdk_2012_0 {

struct Segment2d
{
    Vec2d origin;
    Vec2d vector;

    constexpr Segment2d() = default;
    constexpr Segment2d(const Vec2d &pOrigin, const Vec2d &pVector) : origin(pOrigin), vector(pVector) {}
    static Segment2d Through(const Vec2d &a, const Vec2d &b) { return {a, b - a}; }

    Vec2d PointAt(double t) const { return origin + t * vector; }
    /// 0 when the vector is shorter than `epsilon`.
    double ParameterOf(const Vec2d &p) const { return ProjectionFactor(p - origin, vector); }
    Vec2d ClosestPoint(const Vec2d &p, double &outT) const
    {
        outT = ParameterOf(p);
        return PointAt(outT);
    }
    /// The parameter is raised to lo, else lowered to hi.
    Vec2d ClosestPointClamped(const Vec2d &p, double lo, double hi) const
    {
        double t = ParameterOf(p);
        t = lo > t ? lo : (hi < t ? hi : t);
        return PointAt(t);
    }
};

inline bool operator==(const Segment2d &a, const Segment2d &b) { return a.origin == b.origin && a.vector == b.vector; }
inline bool operator!=(const Segment2d &a, const Segment2d &b) { return !(a == b); }

} // namespace pqxsdk_2012_0
