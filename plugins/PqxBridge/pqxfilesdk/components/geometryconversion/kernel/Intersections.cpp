/*
 * Finds where lines, planes, segments, boxes and cylinders meet, mostly by solving for a parameter
 * along a line. LinePlanePoint is the base of the 3D part: the closest point, the plane
 * intersections and the box clipping all reduce to a line meeting a plane. The 2D routines solve
 * their equations directly with cross products, and the cylinder test becomes a quadratic. Many
 * routines still return or write a fallback value when they find nothing, so callers must check
 * the flag, result or count before using the outputs.
 */
#include "geometryconversion/kernel/Intersections.h"

#include "geometryconversion/kernel/Transform3x4.h"

#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

// The line's point at which its direction (as stored) meets the plane.
template<class L> Vec3d LinePlanePoint(const Vec3d &origin, const L &direction, const Plane &plane, bool &outFound, double tol)
{
    const Vec3d d(direction);
    // For a Segment3d the direction is not scaled to unit length, so the tolerance is relative to
    // the segment's length; for a Line3d it bounds the sine of the angle to the plane.
    const double c = Dot(d, plane.normal);
    if (std::fabs(c) < tol) {
        outFound = false;
        return origin;
    }
    // Solves normal · (origin + t d) + constant = 0. For the plane z = 4, an origin at z = 1 and d
    // = (0, 0, 2), t = -(1 - 4) / 2 = 1.5, which lands on z = 4.
    const double lParameter = -(Dot(plane.normal, origin) + plane.Constant()) / c;
    outFound = true;
    return origin + lParameter * d;
}

} // namespace

Vec3d IntersectLinePlane(const Segment3d &line, const Plane &plane, bool &outFound, double tol)
{
    return LinePlanePoint(line.origin, line.vector, plane, outFound, tol);
}

Vec3d IntersectLinePlane(const Line3d &line, const Plane &plane, bool &outFound, double tol)
{
    return LinePlanePoint(line.origin, line.direction, plane, outFound, tol);
}

// The point returned lies on b, where it comes closest to a; for parallel lines it is a's origin
// with outFound false.
Vec3d ClosestPointOnLine(const Line3d &a, const Line3d &b, bool &outFound, double tol)
{
    const Vec3d c = Cross(a.direction, b.direction);
    if (SquaredLength(c) < tol) {
        outFound = false;
        return a.origin;
    }
    // This plane holds line a and the common perpendicular of both lines, so b crosses it at the
    // closest point. The cosine between b and its normal equals the length of c, so for a
    // tolerance up to 1 the check above already ensures a hit.
    const Plane lPlane(a.origin, UnitVec3d(Cross(c, Vec3d(a.direction))));
    bool lHit = false;
    const Vec3d lPoint = IntersectLinePlane(b, lPlane, lHit, tol);
    outFound = true;
    return lPoint;
}

Line3d IntersectPlanes(const Plane &a, const Plane &b, bool &outFound)
{
    const UnitVec3d d(Cross(a.normal, b.normal));
    if (!d.valid) {
        outFound = false;
        return {a.origin, a.normal};
    }
    // Removing b's normal from a's leaves a direction within plane b that heads straight for plane
    // a. With a as x = 3 and b as z = 0 through the origin, it is (1, 0, 0) and the common point
    // is (3, 0, 0).
    const Vec3d lInPlane = Vec3d(a.normal) - Dot(a.normal, b.normal) * Vec3d(b.normal);
    const Line3d lTowards(b.origin, UnitVec3d(lInPlane));
    const Vec3d lPoint = IntersectLinePlane(lTowards, a, outFound, kGeometryTolerance.epsilonSquared);
    return {lPoint, d};
}

void IntersectThreePlanes(Vec3d &out, const Plane &a, const Plane &b, const Plane &c, bool &outFound)
{
    const Line3d L = IntersectPlanes(a, b, outFound);
    if (!outFound)
        return;
    // When the first two planes are parallel, out is left untouched; when their line runs parallel
    // to c, out receives a point of that line although outFound is false.
    out = IntersectLinePlane(L, c, outFound, kGeometryTolerance.angularSinSquared);
}

bool IntersectSegments2d(const Vec2d &a0, const Vec2d &a1, const Vec2d &b0, const Vec2d &b1, double &outT,
                         Vec2d &outPoint, bool &outPointValid, double tol)
{
    // The segments lifted to z = 0, worked out in the plane: the segment A from a0 and B from
    // b0, their lines with unit directions, and the closest point of B's line to A's line.
    outT = -1.0;
    outPointValid = false;
    const Vec2d va = a1 - a0;
    const Vec2d vb = b1 - b0;
    const double lSquaredA = SquaredLength(va);
    const double lSquaredB = SquaredLength(vb);
    // Segments of almost no length have no usable direction and would divide by about 0 below; the
    // negated comparisons reject NaN as well.
    if (!(lSquaredA > kGeometryTolerance.epsilonSquared) || !(lSquaredB > kGeometryTolerance.epsilonSquared))
        return false;
    const double lLengthA = std::sqrt(lSquaredA);
    const double lLengthB = std::sqrt(lSquaredB);
    const double lDenominatorA = lLengthA * lLengthA;
    const double tb0 = Dot(b0 - a0, va) / lDenominatorA;
    const double tb1 = Dot(b1 - a0, va) / lDenominatorA;
    const double lTolSquared = tol * tol;
    // Both ends of B lie on A's line, so the meeting is a stretch and not a crossing. With A from
    // 0 to 10 and B from 4 to 20 on one line, B covers 0.4 to 2 of A, the shared part is 0.4 to 1,
    // and outT is its start, 0.4.
    if (SquaredDistance(b0, a0 + tb0 * va) < lTolSquared && SquaredDistance(b1, a0 + tb1 * va) < lTolSquared) {
        Interval R(tb0);
        R.Extend(tb1);
        if (!R.Overlaps(Interval(0.0, 1.0), 0.0))
            return false; // touching end to end along one line is no meeting
        const double h = R.minimum > 0.0 ? R.minimum : 0.0;
        const double l = R.maximum < 1.0 ? R.maximum : 1.0;
        // Only a shared part this short, with ends that also coincide within the tolerance, is
        // reported as a point; a longer one returns true with outPointValid false.
        if (l - h < 0.001) {
            const Vec2d lLow = a0 + h * va;
            if (EqualWithin(lLow, a0 + l * va, tol)) {
                outPointValid = true;
                outPoint = lLow;
            }
        }
        outT = h;
        return true;
    }
    const Vec2d dA = va * (1.0 / lLengthA);
    const Vec2d dB = vb * (1.0 / lLengthB);
    const double cz = dA.x * dB.y - dA.y * dB.x;
    if (cz * cz < kGeometryTolerance.angularSinSquared)
        return false; // parallel lines
    // The plane through A's line that holds the common perpendicular, met by B's line.
    Vec2d n(-cz * dA.y, cz * dA.x);
    Normalize(n);
    const double c = Dot(dB, n);
    Vec2d X = b0;
    if (!(std::fabs(c) < kGeometryTolerance.angularSinSquared))
        X = b0 + (-(Dot(n, b0) - Dot(n, a0)) / c) * dB;
    // Set before the range checks, so the crossing of the two lines is reported even if the
    // segments stop short of it and the result is false.
    outPointValid = true;
    outPoint = X;
    const double h = Dot(X - a0, va) / lDenominatorA;
    const double m = Dot(X - b0, vb) / (lLengthB * lLengthB);
    // A crossing just past an end still counts if it lies within the tolerance of that end, so
    // outT may be slightly below 0 or above 1.
    const bool lOnA = (0.0 <= h && h <= 1.0) || (h < 0.0 && EqualWithin(outPoint, a0, tol)) ||
                      (h > 1.0 && EqualWithin(outPoint, a1, tol));
    const bool lOnB = (0.0 <= m && m <= 1.0) || (m < 0.0 && EqualWithin(outPoint, b0, tol)) ||
                      (m > 1.0 && EqualWithin(outPoint, b1, tol));
    if (lOnA && lOnB) {
        outT = h;
        return true;
    }
    return false;
}

bool IntersectLines2d(const Segment2d &a, const Segment2d &b, double &outS, double &outT, bool &outWithinBoth)
{
    // The determinant scales with both vector lengths, so very short segments can fall under the
    // bound even when they are not parallel.
    const double e = a.vector.x * b.vector.y - b.vector.x * a.vector.y;
    if (std::fabs(e) < kGeometryTolerance.epsilon) {
        outS = outT = 0.0;
        outWithinBoth = false;
        return false;
    }
    const Vec2d w = a.origin - b.origin;
    outS = (b.vector.x * w.y - b.vector.y * w.x) / e;
    outT = (a.vector.x * w.y - a.vector.y * w.x) / e;
    // The parameters count in each segment's own length, so 0 to 1 covers it, ends included.
    outWithinBoth = 0.0 <= outS && outS <= 1.0 && 0.0 <= outT && outT <= 1.0;
    return true;
}

bool IntersectRaySegment2d(const Vec2d &r, const Vec2d &d, const Vec2d &s0, const Vec2d &s1, double &outS, double &outT,
                           bool &outUnique)
{
    outUnique = false;
    const double lEpsilon = kGeometryTolerance.epsilon;
    if (Length(d) < lEpsilon || EqualWithin(s0, s1, lEpsilon))
        return false;
    const Vec2d e = s1 - s0;
    const Vec2d w = r - s0;
    // Solves r + s d = s0 + t e by cross products. For r = (0, 0), d = (1, 0) and a segment from
    // (2, -1) to (2, 1), o = 2 and k = 4, so s = 2 and t = 0.5.
    const double o = d.x * e.y - d.y * e.x;
    const double k = e.x * w.y - e.y * w.x;
    if (!(std::fabs(o) < lEpsilon)) {
        outS = k / o;
        outT = (d.x * w.y - d.y * w.x) / o;
        outUnique = true;
        return outS >= 0.0 && 0.0 <= outT && outT <= 1.0;
    }
    // Parallel but on separate lines. outUnique is true although there is no meeting, so it means
    // something only together with the return value.
    if (!(std::fabs(k) < lEpsilon)) {
        outUnique = true;
        outS = outT = 0.0;
        return false;
    }
    const double p0 = ProjectionFactor(s0 - r, d);
    const double p1 = ProjectionFactor(s1 - r, d);
    // On one line, with the ray starting at one end and the segment lying behind it, they share
    // just that end.
    if (std::fabs(p0) < lEpsilon && p1 < 0.0) {
        outUnique = true;
        outS = outT = 0.0;
        return true;
    }
    if (std::fabs(p1) < lEpsilon && p0 < 0.0) {
        outUnique = true;
        outS = 0.0;
        outT = 1.0;
        return true;
    }
    if (p0 < 0.0 && p1 < 0.0) {
        outUnique = true;
        return false;
    }
    // The ray runs along part of the segment: outUnique stays false and outS and outT are not
    // written.
    return true;
}

Interval ClipLineToBox(const Segment3d &line, const Box3d &box)
{
    const Plane lFaces[6] = {{box.minimum, AxisZ}, {box.maximum, AxisZ}, {box.minimum, AxisX},
                             {box.maximum, AxisX}, {box.minimum, AxisY}, {box.maximum, AxisY}};
    const Line3d lUnit(line);
    double lParameters[6];
    int lCount = 0;
    for (const Plane &lFace : lFaces) {
        bool lFound = false;
        // A unit direction makes the parallel test independent of the segment's length; the
        // parameter is then taken on the original segment, so 0 to 1 still covers it and values
        // outside that range remain.
        const Vec3d X = IntersectLinePlane(lUnit, lFace, lFound, kGeometryTolerance.angularSinSquared);
        if (lFound && box.Contains(X, kGeometryTolerance.epsilon))
            lParameters[lCount++] = line.ParameterOf(X);
    }
    // Passing through an edge hits two faces at the same point, so an interval of length 0 is
    // possible; fewer than two hits give a default Interval.
    if (lCount < 2)
        return {};
    Interval lResult(lParameters[0]);
    for (int i = 1; i < lCount; ++i)
        lResult.Extend(lParameters[i]);
    return lResult;
}

int SolveQuadratic(double a, double b, double c, double outRoots[2])
{
    const double lEpsilon = kGeometryTolerance.epsilon;
    if (std::fabs(a) < lEpsilon) {
        if (std::fabs(b) < lEpsilon)
            return 0;
        outRoots[0] = -c / b;
        return 1;
    }
    const double bh = b / (2.0 * a);
    const double q = a * bh * bh;
    if (std::fabs(q) < lEpsilon) {
        if (std::fabs(c) < lEpsilon) {
            outRoots[0] = outRoots[1] = 0.0;
            return 2;
        }
        if (c > 0.0)
            return 0;
        const double r = std::sqrt(-c / a);
        outRoots[0] = -r;
        outRoots[1] = r;
        return 2;
    }
    const double ch = c / q;
    // ch equals 4ac / b², so 1 - ch has the sign of the discriminant when a and b are not near 0.
    if (1.0 - ch < 0.0)
        return 0;
    const double f = std::sqrt(1.0 - ch);
    // Both terms in -1 - f have the same sign, so nothing cancels, and the other root follows from
    // the product c / a. For x² - 5x + 6, bh = -2.5, ch = 0.96 and f = 0.2, giving 3 and then 2,
    // which are sorted below.
    const double r0 = (-1.0 - f) * bh;
    const double r1 = ch * bh / (-1.0 - f);
    outRoots[0] = r0 < r1 ? r0 : r1;
    outRoots[1] = r0 < r1 ? r1 : r0;
    return 2;
}

int IntersectLineCylinder(const Line3d &line, const Line3d &axis, double radius, double outT[2])
{
    Transform3x4 M;
    M.RotateFromTo(axis.direction, AxisZ);
    M.Translate(-axis.origin);
    const Vec3d o = M.ApplyToPoint(line.origin);
    const Vec3d d = M.ApplyToVector(line.direction);
    double lRoots[2];
    // With the axis turned onto Z only x and y matter. A line parallel to the axis leaves almost
    // no quadratic term, yields fewer than two roots and counts as no hit, even on the surface.
    // For radius 2, o = (-5, 0) and d = (1, 0), t² - 10t + 21 = 0 gives 3 and 7.
    if (SolveQuadratic(d.x * d.x + d.y * d.y, 2.0 * (o.y * d.y + o.x * d.x), o.x * o.x + o.y * o.y - radius * radius,
                       lRoots) != 2)
        return 0;
    outT[0] = lRoots[0];
    // Roots this close are a tangent touch, counted once, with outT[1] left unwritten.
    if (lRoots[1] - lRoots[0] < kGeometryTolerance.epsilon)
        return 1;
    outT[1] = lRoots[1];
    return 2;
}

} // namespace pqxsdk_2012_0
