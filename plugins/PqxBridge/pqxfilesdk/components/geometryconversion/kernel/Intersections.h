#pragma once
/// \file Intersections.h
/// Intersections of the kernel's segments, lines, planes, boxes and cylinders. Every routine
/// reports through its result and its out values.

#include "geometryconversion/kernel/Box3d.h"
#include "geometryconversion/kernel/Interval.h"
#include "geometryconversion/kernel/Line3d.h"
#include "geometryconversion/kernel/Plane.h"
#include "geometryconversion/kernel/Segment2d.h"
#include "geometryconversion/kernel/Segment3d.h"

namespace pqxsdk_2012_0 {

/// Whether the segments a0-a1 and b0-b1 meet, with ends accepted within tol. outT is the
/// parameter on a (not clamped); outPoint is set with outPointValid when the meeting is one
/// point. Collinear overlapping segments meet without a single point; segments that only touch
/// end to end along one line do not meet.
bool IntersectSegments2d(const Vec2d &a0, const Vec2d &a1, const Vec2d &b0, const Vec2d &b1, double &outT,
                         Vec2d &outPoint, bool &outPointValid, double tol);
/// The point where the line meets the plane; the line's origin and found false when the line
/// runs parallel within tol. The direction is used as stored.
Vec3d IntersectLinePlane(const Segment3d &line, const Plane &plane, bool &outFound, double tol);
Vec3d IntersectLinePlane(const Line3d &line, const Plane &plane, bool &outFound, double tol);
/// The point of b nearest to line a; a's origin and found false when the lines are parallel.
Vec3d ClosestPointOnLine(const Line3d &a, const Line3d &b, bool &outFound, double tol);
/// The common line of two planes, through the point nearest to b's origin; for parallel planes
/// a copy of a's record and found false.
Line3d IntersectPlanes(const Plane &a, const Plane &b, bool &outFound);
/// The common point of three planes; out is left unchanged when a and b are parallel.
void IntersectThreePlanes(Vec3d &out, const Plane &a, const Plane &b, const Plane &c, bool &outFound);
/// The parameters s on a and t on b of the crossing of the two lines.
bool IntersectLines2d(const Segment2d &a, const Segment2d &b, double &outS, double &outT, bool &outWithinBoth);
/// The ray r + s·d against the segment s0-s1 (at parameter t).
bool IntersectRaySegment2d(const Vec2d &r, const Vec2d &d, const Vec2d &s0, const Vec2d &s1, double &outS, double &outT,
                           bool &outUnique);
/// The parameters of the line inside the box; a line that misses gives the unbounded
/// interval (1, 0) (relied on by no caller).
Interval ClipLineToBox(const Segment3d &line, const Box3d &box);
/// The real roots of a·x² + b·x + c in ascending order; their number.
int SolveQuadratic(double a, double b, double c, double outRoots[2]);
/// The parameters along the line's unit direction where it meets the cylinder; their number.
int IntersectLineCylinder(const Line3d &line, const Line3d &axis, double radius, double outT[2]);

} // namespace pqxsdk_2012_0
