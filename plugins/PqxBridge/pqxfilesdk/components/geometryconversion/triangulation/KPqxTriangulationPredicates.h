#pragma once
/// \file KPqxTriangulationPredicates.h
/// The sign tests of the triangulation, on x and y only and without tolerance: only a
/// determinant of exactly 0 counts as lying on a line.

#include "geometryconversion/kernel/Vec2d.h"
#include "geometryconversion/triangulation/KPqxMeshRecords.h"

namespace pqxsdk_2012_0 {

/// 1 when q lies strictly left of the directed line a to b, 2 strictly right, 0 on it. The
/// determinant is taken at the greater end point (greater x, then greater y), so an undirected
/// edge gives the same value whichever way it is walked.
inline int SideOfSegment(const Vec2d &q, const Vec2d &a, const Vec2d &b);
inline int SideOfSegment(const Vec2d &q, const KPqxMeshVertex *a, const KPqxMeshVertex *b);
/// The signed determinant `SideOfSegment` decides by, turned to the direction a to b: positive
/// on the left.
inline double SideDeterminant(const Vec2d &q, const Vec2d &a, const Vec2d &b);
/// 1 inside or on the boundary; 2, 3, 4 beyond the first, second or third edge (tested in that
/// order); -1 when all three side tests give 0.
int ClassifyPointInTriangle(const Vec2d &q, const Vec2d &P0, const Vec2d &P1, const Vec2d &P2, bool counterClockwise);
/// Whether the edge A-B between the corners C (one side) and D (other side) breaks the empty
/// circle: the angles at C and D sum to more than 180 degrees. Co-circular points are kept.
inline bool NeedsFlipPoints(const Vec2d &A, const Vec2d &B, const Vec2d &C, const Vec2d &D);
/// Whether the edge of e and its twin form a strictly convex quadrilateral's diagonal (one of
/// each pair of opposite points may lie on the other diagonal's line).
bool IsEdgeFlippable(const KPqxHalfEdge *e);
/// 12 when D lies on the circle through A, B, C within the tolerance, 11 outside, 1 inside
/// (A, B, C taken counter-clockwise).
int InCircleTest(const Vec2d &A, const Vec2d &B, const Vec2d &C, const Vec2d &D, double tolerance);

inline Vec2d PointOf(const KPqxMeshVertex *v)
{
    return {v->x, v->y};
}

// The sign tests are inline: point location, flips and constraint edges call them for every
// step.

inline double SideDeterminant(const Vec2d &q, const Vec2d &a, const Vec2d &b)
{
    const bool lAGreater = a.x > b.x || (a.x == b.x && a.y > b.y);
    if (!lAGreater)
        return (a.y - b.y) * (q.x - b.x) - (a.x - b.x) * (q.y - b.y);
    return -((b.y - a.y) * (q.x - a.x) - (b.x - a.x) * (q.y - a.y));
}

inline int SideOfSegment(const Vec2d &q, const Vec2d &a, const Vec2d &b)
{
    const double d = SideDeterminant(q, a, b);
    if (d > 0.0)
        return 1;
    if (d < 0.0)
        return 2;
    return 0;
}

inline int SideOfSegment(const Vec2d &q, const KPqxMeshVertex *a, const KPqxMeshVertex *b)
{
    return SideOfSegment(q, PointOf(a), PointOf(b));
}

inline bool NeedsFlipPoints(const Vec2d &A, const Vec2d &B, const Vec2d &C, const Vec2d &D)
{
    const double cosC = (A.x - C.x) * (B.x - C.x) + (A.y - C.y) * (B.y - C.y);
    const double cosD = (A.x - D.x) * (B.x - D.x) + (A.y - D.y) * (B.y - D.y);
    if (cosC >= 0.0 && cosD >= 0.0)
        return false;
    if (cosC < 0.0 && cosD < 0.0)
        return true;
    // Cross products (B - D) x (A - D) and (A - C) x (B - C).
    const double lCrossD = (B.x - D.x) * (A.y - D.y) - (B.y - D.y) * (A.x - D.x);
    const double lCrossC = (A.x - C.x) * (B.y - C.y) - (A.y - C.y) * (B.x - C.x);
    const double s = lCrossD * cosC + lCrossC * cosD;
    return s < 0.0;
}

} // namespace pqxsdk_2012_0
