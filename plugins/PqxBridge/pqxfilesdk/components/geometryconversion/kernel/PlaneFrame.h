#pragma once
/// \file PlaneFrame.h
/// A plane with in-plane axes u and v that maps 3D points to 2D coordinates and back. After
/// construction v lies along normal × u.

#include "geometryconversion/kernel/VectorAlgebra.h"

namespace pqxsdk_2012_0 {

struct PlaneFrame
{
    Vec3d origin;
    UnitVec3d normal;
    Vec3d u;
    Vec3d v;

    PlaneFrame() = default;
    PlaneFrame(const Vec3d &pOrigin, const UnitVec3d &pNormal, const Vec3d &pU, const Vec3d &pV, bool keepLength);
    /// Normal Normalize(u × v).
    PlaneFrame(const Vec3d &pOrigin, const Vec3d &pU, const Vec3d &pV, bool keepLength);
    /// Origin a, u = b - a, v = c - a, lengths kept.
    static PlaneFrame ThroughPoints(const Vec3d &a, const Vec3d &b, const Vec3d &c);

    /// v becomes its part along normal × u; with keepLength it is then scaled to u's length.
    /// When u and v are parallel v becomes zero and stays so.
    void Orthogonalize(bool keepLength);
    /// (s, t) by projection on u and v; each 0 when its axis is shorter than `epsilon`.
    Vec2d LocalCoordinates(const Vec3d &p) const
    {
        const Vec3d d = p - origin;
        return {ProjectionFactor(d, u), ProjectionFactor(d, v)};
    }
    Vec3d PointAt(double s, double t) const { return origin + s * u + t * v; }
    Vec3d PointAt(const Vec2d &st) const { return PointAt(st.x, st.y); }
    Vec3d ClosestPoint(const Vec3d &p, Vec2d &outLocal) const
    {
        outLocal = LocalCoordinates(p);
        return PointAt(outLocal);
    }
    /// Normal and u negated, v kept: the frame stays right-handed.
    void Reverse()
    {
        normal = -normal;
        u = -u;
    }
    void Translate(const Vec3d &w) { origin += w; }
    void TranslateBack(const Vec3d &w) { origin -= w; }
};

inline bool operator==(const PlaneFrame &a, const PlaneFrame &b)
{
    return a.origin == b.origin && a.normal == b.normal && a.u == b.u && a.v == b.v;
}
inline bool operator!=(const PlaneFrame &a, const PlaneFrame &b) { return !(a == b); }
bool EqualWithin(const PlaneFrame &a, const PlaneFrame &b);

} // namespace pqxsdk_2012_0
