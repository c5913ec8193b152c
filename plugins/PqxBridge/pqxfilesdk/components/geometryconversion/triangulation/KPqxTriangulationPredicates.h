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
int SideOfSegment(const Vec2d &q, const Vec2d &a, const Vec2d &b);
int SideOfSegment(const Vec2d &q, const KPqxMeshVertex *a, const KPqxMeshVertex *b);
/// The signed determinant `SideOfSegment` decides by, turned to the direction a to b: positive
/// on the left.
double SideDeterminant(const Vec2d &q, const Vec2d &a, const Vec2d &b);
/// 1 inside or on the boundary; 2, 3, 4 beyond the first, second or third edge (tested in that
/// order); -1 when all three side tests give 0.
int ClassifyPointInTriangle(const Vec2d &q, const Vec2d &P0, const Vec2d &P1, const Vec2d &P2, bool counterClockwise);
/// Whether the edge A-B between the corners C (one side) and D (other side) breaks the empty
/// circle: the angles at C and D sum to more than 180 degrees. Co-circular points are kept.
bool NeedsFlipPoints(const Vec2d &A, const Vec2d &B, const Vec2d &C, const Vec2d &D);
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

} // namespace pqxsdk_2012_0
