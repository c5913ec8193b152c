#pragma once
/// \file Line3d.h
/// The line through origin along a unit direction. With an invalid direction it is degenerate:
/// the operations still run, with the zero vector.

#include "geometryconversion/kernel/Segment3d.h"

namespace pqxsdk_2012_0 {

struct Line3d
{
    Vec3d origin;
    UnitVec3d direction;

    Line3d() = default;
    Line3d(const Vec3d &pOrigin, const UnitVec3d &pDirection) : origin(pOrigin), direction(pDirection) {}
    /// Through a and b: direction Normalize(b - a).
    Line3d(const Vec3d &a, const Vec3d &b) : origin(a), direction(b - a) {}
    explicit Line3d(const Segment3d &s) : origin(s.origin), direction(s.vector) {}

    Vec3d PointAt(double t) const { return origin + t * Vec3d(direction); }
    Vec3d ClosestPoint(const Vec3d &p) const
    {
        double t = 0.0;
        return ClosestPoint(p, t);
    }
    Vec3d ClosestPoint(const Vec3d &p, double &outT) const
    {
        outT = Dot(p - origin, direction);
        return PointAt(outT);
    }
    double Distance(const Vec3d &p) const { return Length(Reject(p - origin, direction)); }
    /// Parallel in either sense and through one point.
    bool Coincides(const Line3d &other) const
    {
        return IsParallel(direction, other.direction, kGeometryTolerance.angularCos) &&
               other.Distance(origin) < kGeometryTolerance.epsilon;
    }
    void Reverse() { direction = -direction; }
    void Translate(const Vec3d &v) { origin += v; }
    void TranslateBack(const Vec3d &v) { origin -= v; }
};

inline bool operator==(const Line3d &a, const Line3d &b) { return a.origin == b.origin && a.direction == b.direction; }
inline bool operator!=(const Line3d &a, const Line3d &b) { return !(a == b); }

} // namespace pqxsdk_2012_0
