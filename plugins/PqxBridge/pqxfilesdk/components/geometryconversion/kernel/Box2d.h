#pragma once
/// \file Box2d.h
/// An axis-aligned 2D box. A minimum.x above maximum.x (the default) is the unbounded state: the
/// whole plane. Besides growth and tests under a tolerance it classifies segments against the
/// box, so that the triangulation can skip exact intersection tests.

#include "geometryconversion/kernel/Vec2d.h"
#include "geometryconversion/kernel/Vec2f.h"

namespace pqxsdk_2012_0 {

struct Box2d
{
    Vec2d minimum{1.0, 1.0};
    Vec2d maximum{0.0, 0.0};

    constexpr Box2d() = default;
    constexpr Box2d(const Vec2d &pMinimum, const Vec2d &pMaximum) : minimum(pMinimum), maximum(pMaximum) {}
    constexpr explicit Box2d(const Vec2d &p) : minimum(p), maximum(p) {}
    constexpr explicit Box2d(const Vec2f &p) : minimum(p.x, p.y), maximum(p.x, p.y) {}
    constexpr Box2d(double x, double y) : minimum(x, y), maximum(x, y) {}
    /// The box of a, extended by b.
    static Box2d FromPoints(const Vec2d &a, const Vec2d &b);

    bool IsUnbounded() const { return minimum.x > maximum.x; }
    Vec2d Center() const { return {(minimum.x + maximum.x) * 0.5, (minimum.y + maximum.y) * 0.5}; }
    /// (-1, -1) when unbounded.
    Vec2d Size() const;
    /// -1 when unbounded.
    double Area() const;
    void Extend(const Vec2d &p);
    void Extend(const Vec2f &p) { Extend(Vec2d(p.x, p.y)); }
    void Extend(double x, double y) { Extend(Vec2d(x, y)); }
    /// An unbounded other makes this unbounded.
    void Extend(const Box2d &other);
    /// The common part; disjoint boxes give a minimum.x above maximum.x, which reads as
    /// unbounded (relied on by no caller).
    void Intersect(const Box2d &other);
    bool Contains(const Vec2d &p, double tol) const;
    bool Contains(const Box2d &other, double tol) const;
    bool Overlaps(const Box2d &other, double tol) const;
    double DistanceTo(const Vec2d &p) const;

    /// 1 left, 2 right, plus 4 below, 8 above; a point on the boundary is inside (0).
    int Outcode(const Vec2d &p) const;
    /// 0 the segment misses (both ends beyond one side), 1 both ends inside, 2 one end inside,
    /// 3 the ends beyond opposite sides within the other axis's band (it crosses), 4 undecided.
    int ClassifySegment(const Vec2d &p, const Vec2d &q) const;
};

Box2d IntersectWithin(const Box2d &A, const Box2d &B, double tol);
double Distance(const Box2d &A, const Box2d &B);
bool EqualWithin(const Box2d &A, const Box2d &B, double tol);
inline bool operator==(const Box2d &a, const Box2d &b) { return a.minimum == b.minimum && a.maximum == b.maximum; }
inline bool operator!=(const Box2d &a, const Box2d &b) { return !(a == b); }

/// Whether the ray o + t·d meets the box for some t with tmin < t < tmax. With no usable axis
/// (both direction components below `epsilon`) the answer is whether the box holds o.
bool RayHits(const Vec2d &o, const Vec2d &d, const Box2d &box, double tmin, double tmax);
/// Separating-axis overlap of the triangle (a, b, d) with the box of centre c and half
/// extents h, in single precision.
bool TriangleOverlaps(const Vec2f &c, const Vec2f &h, const Vec2f &a, const Vec2f &b, const Vec2f &d);

} // namespace pqxsdk_2012_0
