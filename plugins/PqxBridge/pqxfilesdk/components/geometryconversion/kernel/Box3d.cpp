/*
 * Implements the 3D box by treating its axes one at a time, in loops over the corner components or
 * through the Interval operations. Growth, size, containment, overlap and IntersectWithin deal
 * with the unbounded state before they read corners. The distances combine the gaps per axis as
 * the root of their squared sum.
 */
#include "geometryconversion/kernel/Box3d.h"

#include "geometryconversion/kernel/Interval.h"
#include "geometryconversion/kernel/VectorAlgebra.h"

#include <algorithm>
#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

Interval AxisOf(const Box3d &b, int pAxis)
{
    return {b.minimum[pAxis], b.maximum[pAxis]};
}

} // namespace

Vec3d Box3d::Size() const
{
    if (IsUnbounded())
        return {-1.0, -1.0, -1.0};
    return maximum - minimum;
}

double Box3d::Volume() const
{
    if (IsUnbounded())
        return -1.0;
    const Vec3d s = maximum - minimum;
    return s.x * s.y * s.z;
}

void Box3d::Extend(const Vec3d &p)
{
    // All of space stays as it is, so a box that collects points must begin as a point box.
    if (IsUnbounded())
        return;
    for (int i = 0; i < 3; ++i) {
        minimum[i] = std::min(minimum[i], p[i]);
        maximum[i] = std::max(maximum[i], p[i]);
    }
}

void Box3d::Extend(const Box3d &other)
{
    // Resets to the default corners, whatever corners the other unbounded box holds.
    if (other.IsUnbounded()) {
        *this = Box3d();
        return;
    }
    if (IsUnbounded())
        return;
    Extend(other.minimum);
    Extend(other.maximum);
}

bool Box3d::Contains(const Vec3d &p, double tol) const
{
    if (IsUnbounded())
        return true;
    // The negated test makes a point with a NaN coordinate lie outside a bounded box.
    for (int i = 0; i < 3; ++i)
        if (!(minimum[i] - tol <= p[i] && p[i] <= maximum[i] + tol))
            return false;
    return true;
}

bool Box3d::Contains(const Box3d &other, double tol) const
{
    if (IsUnbounded())
        return true;
    if (other.IsUnbounded())
        return false;
    for (int i = 0; i < 3; ++i)
        if (!(other.minimum[i] >= minimum[i] - tol && other.maximum[i] <= maximum[i] + tol))
            return false;
    return true;
}

bool Box3d::Overlaps(const Box3d &other, double tol) const
{
    if (IsUnbounded() || other.IsUnbounded())
        return true;
    // One separating axis is enough to rule out overlap, and equality separates, so boxes sharing
    // just a face do not overlap at tolerance 0.
    for (int i = 0; i < 3; ++i)
        if (other.maximum[i] <= minimum[i] - tol || other.minimum[i] >= maximum[i] + tol)
            return false;
    return true;
}

double Box3d::DistanceTo(const Vec3d &p) const
{
    if (IsUnbounded())
        return 0.0;
    double lSum = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double d = OutsideDistance(p[i], minimum[i], maximum[i]);
        lSum += d * d;
    }
    return std::sqrt(lSum);
}

Box3d IntersectWithin(const Box3d &A, const Box3d &B, double tol)
{
    if (A.IsUnbounded())
        return B;
    if (B.IsUnbounded())
        return A;
    // Starts out unbounded, but the loop overwrites both corners on all three axes.
    Box3d lResult;
    for (int i = 0; i < 3; ++i) {
        const Interval lAxis = IntersectWithin(AxisOf(A, i), AxisOf(B, i), tol);
        lResult.minimum[i] = lAxis.minimum;
        lResult.maximum[i] = lAxis.maximum;
    }
    return lResult;
}

double Distance(const Box3d &A, const Box3d &B)
{
    double lSum = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double d = Distance(AxisOf(A, i), AxisOf(B, i));
        lSum += d * d;
    }
    return std::sqrt(lSum);
}

bool EqualWithin(const Box3d &A, const Box3d &B, double tol)
{
    // Compares corners only, so two unbounded boxes match only if their stored corners do.
    return EqualWithin(A.minimum, B.minimum, tol) && EqualWithin(A.maximum, B.maximum, tol);
}

} // namespace pqxsdk_2012_0
