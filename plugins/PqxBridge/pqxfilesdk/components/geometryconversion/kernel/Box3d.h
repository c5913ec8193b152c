/*
 * Holds a 3D box as two corners and declares the growth, containment, overlap and distance
 * operations on it. A box is grown from a first point: the point constructors give a box of zero
 * size that the Extend overloads widen, while a default box stays unbounded however many points
 * are added. The overloads for Vec3f and three numbers forward to the Vec3d one, which does the
 * work.
 */
#pragma once
/// \file Box3d.h
/// An axis-aligned 3D box. A minimum.x above maximum.x (the default) is the unbounded state:
/// all of space.

#include "geometryconversion/kernel/Vec3d.h"
#include "geometryconversion/kernel/Vec3f.h"

namespace pqxsdk_2012_0 {

struct Box3d
{
    Vec3d minimum{1.0, 1.0, 1.0};
    Vec3d maximum{0.0, 0.0, 0.0};

    constexpr Box3d() = default;
    constexpr Box3d(const Vec3d &pMinimum, const Vec3d &pMaximum) : minimum(pMinimum), maximum(pMaximum) {}
    constexpr explicit Box3d(const Vec3d &p) : minimum(p), maximum(p) {}
    constexpr explicit Box3d(const Vec3f &p) : minimum(p), maximum(p) {}
    constexpr Box3d(double x, double y, double z) : minimum(x, y, z), maximum(x, y, z) {}

    // Reads x alone; y or z out of order does not make a box unbounded.
    bool IsUnbounded() const { return minimum.x > maximum.x; }
    Vec3d Center() const { return (minimum + maximum) * 0.5; }
    /// (-1, -1, -1) when unbounded.
    Vec3d Size() const;
    /// -1 when unbounded.
    double Volume() const;
    void Extend(const Vec3d &p);
    void Extend(const Vec3f &p) { Extend(Vec3d(p)); }
    void Extend(double x, double y, double z) { Extend(Vec3d(x, y, z)); }
    /// An unbounded other makes this unbounded.
    void Extend(const Box3d &other);
    bool Contains(const Vec3d &p, double tol) const;
    bool Contains(const Box3d &other, double tol) const;
    bool Overlaps(const Box3d &other, double tol) const;
    double DistanceTo(const Vec3d &p) const;
};

Box3d IntersectWithin(const Box3d &A, const Box3d &B, double tol);
double Distance(const Box3d &A, const Box3d &B);
bool EqualWithin(const Box3d &A, const Box3d &B, double tol);
inline bool operator==(const Box3d &a, const Box3d &b) { return a.minimum == b.minimum && a.maximum == b.maximum; }
inline bool operator!=(const Box3d &a, const Box3d &b) { return !(a == b); }

} // namespace pqxsdk_2012_0
