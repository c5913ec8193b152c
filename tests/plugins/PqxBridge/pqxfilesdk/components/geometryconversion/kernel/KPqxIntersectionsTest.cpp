/*
 * Checks segment, line, plane, cylinder and box intersections, first on cases small enough to work
 * out by hand and then on random segment pairs against CGAL. Many of the functions return a flag
 * as well as a value, and the cases pin down both, including what is written when nothing is hit.
 * Parallel, collinear and degenerate input gets its own cases because the flags differ there. The
 * random test leaves out near-touching pairs, where a tolerance and an exact answer may rightly
 * disagree.
 */
#include "geometryconversion/kernel/Intersections.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Exact_rational.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Segment_2.h>
#include <CGAL/intersections.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace pqxsdk_2012_0;

namespace {

// One pair of segments, a0 to a1 and b0 to b1, with the expected outputs. The result and
// pointValid are independent: a collinear overlap is a hit without a single point, while the
// "apart" row is a miss whose carrier lines still meet at (3, 0).
struct SegmentPairRow
{
    const char *name;
    Vec2d a0, a1, b0, b1;
    bool result;
    double t;
    bool pointValid;
    Vec2d point;
};

// Clamping the parameter to 0..1 measures to the nearer end when the foot of the perpendicular
// falls outside the segment.
double PointToSegment2d(const Vec2d &p, const Vec2d &a, const Vec2d &b)
{
    return Distance(p, Segment2d::Through(a, b).ClosestPointClamped(p, 0.0, 1.0));
}

} // namespace

TEST(PqxIntersections, SegmentPairsGiveTheirStatedResults)
{
    // t is a fraction of the first segment, and -1 on a miss. For the collinear overlap it marks
    // where the overlap starts: x = 1 on a segment from 0 to 2 gives 0.5. Collinear segments
    // sharing just an end do not count as a hit.
    const SegmentPairRow lRows[] = {
        {"crossing", {0, 0}, {2, 0}, {1, -1}, {1, 1}, true, 0.5, true, {1, 0}},
        {"collinear overlap", {0, 0}, {2, 0}, {1, 0}, {3, 0}, true, 0.5, false, {}},
        {"collinear end to end", {0, 0}, {1, 0}, {1, 0}, {2, 0}, false, -1.0, false, {}},
        {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false, -1.0, false, {}},
        {"degenerate", {0, 0}, {0, 0}, {-1, -1}, {1, 1}, false, -1.0, false, {}},
        {"apart", {0, 0}, {1, 0}, {3, -1}, {3, 1}, false, -1.0, true, {3, 0}},
    };
    for (const SegmentPairRow &lRow : lRows) {
        // No row expects 7, so a call that left t unwritten would fail; the preset true does the
        // same for rows expecting an invalid point.
        double t = 7.0;
        Vec2d lPoint;
        bool lValid = true;
        EXPECT_EQ(IntersectSegments2d(lRow.a0, lRow.a1, lRow.b0, lRow.b1, t, lPoint, lValid, 1e-6), lRow.result) << lRow.name;
        EXPECT_EQ(t, lRow.t) << lRow.name;
        EXPECT_EQ(lValid, lRow.pointValid) << lRow.name;
        if (lRow.pointValid) {
            EXPECT_TRUE(EqualWithin(lPoint, lRow.point, 1e-15)) << lRow.name;
        }
    }
    double t = 0.0;
    Vec2d lPoint;
    bool lValid = false;
    // The crossing lies 5e-7 past the end, within the tolerance of 1e-6, and t is not clamped back
    // to 1. The second call is 2e-6 past and misses.
    EXPECT_TRUE(IntersectSegments2d({0, 0}, {1, 0}, {1.0000005, -1}, {1.0000005, 1}, t, lPoint, lValid, 1e-6));
    EXPECT_GT(t, 1.0);
    EXPECT_TRUE(lValid);
    EXPECT_FALSE(IntersectSegments2d({0, 0}, {1, 0}, {1.000002, -1}, {1.000002, 1}, t, lPoint, lValid, 1e-6));
}

TEST(PqxIntersections, QuadraticRootsAndLineIntersections)
{
    double r[2] = {0.0, 0.0};
    ASSERT_EQ(SolveQuadratic(1.0, -3.0, 2.0, r), 2);
    EXPECT_DOUBLE_EQ(r[0], 1.0);
    EXPECT_DOUBLE_EQ(r[1], 2.0);
    // A zero leading coefficient falls back to the linear equation 2x - 4 = 0 with one root.
    ASSERT_EQ(SolveQuadratic(0.0, 2.0, -4.0, r), 1);
    EXPECT_EQ(r[0], 2.0);
    EXPECT_EQ(SolveQuadratic(1.0, 0.0, 1.0, r), 0);
    ASSERT_EQ(SolveQuadratic(1.0, 0.0, -4.0, r), 2);
    EXPECT_EQ(r[0], -2.0);
    EXPECT_EQ(r[1], 2.0);
    // The roots are near -1e8 and -1e-8. The textbook formula would subtract two nearly equal
    // numbers for the small one and lose most of its digits. The residual is therefore judged
    // relative to the size of its terms.
    ASSERT_EQ(SolveQuadratic(1.0, 1e8, 1.0, r), 2);
    for (double lRoot : r) {
        const long double x = lRoot;
        const long double lValue = x * x + 1e8L * x + 1.0L;
        const long double lScale = x * x + 1e8L * std::fabs(x) + 1.0L;
        EXPECT_LE(std::fabs(lValue) / lScale, 1e-12L) << lRoot;
    }

    const Segment3d lMissing = Segment3d::Through(Vec3d(5.0, 5.0, 5.0), Vec3d(6.0, 7.0, 5.0));
    // A miss is reported as an empty interval, with the minimum above the maximum.
    EXPECT_EQ(ClipLineToBox(lMissing, Box3d(Vec3d(0.0, 0.0, 0.0), Vec3d(1.0, 1.0, 1.0))), Interval(1.0, 0.0));
    const Interval lClipped = ClipLineToBox(Segment3d::Through(Vec3d(-1.0, 0.5, 0.5), Vec3d(3.0, 0.5, 0.5)),
                                            Box3d(Vec3d(0.0, 0.0, 0.0), Vec3d(1.0, 1.0, 1.0)));
    // Parameters are fractions of the span from x = -1 to 3: the box begins at 1/4 and ends at
    // 2/4.
    EXPECT_DOUBLE_EQ(lClipped.minimum, 0.25);
    EXPECT_DOUBLE_EQ(lClipped.maximum, 0.5);

    double t[2] = {0.0, 0.0};
    const Line3d lZAxis(Vec3d(0.0, 0.0, 0.0), AxisZ);
    ASSERT_EQ(IntersectLineCylinder(Line3d(Vec3d(0.0, 0.0, 0.0), AxisX), lZAxis, 2.0, t), 2);
    EXPECT_DOUBLE_EQ(t[0], -2.0);
    EXPECT_DOUBLE_EQ(t[1], 2.0);
    // A line parallel to the cylinder's axis gives no hits even inside it; the tangent on the next
    // line gives one.
    EXPECT_EQ(IntersectLineCylinder(Line3d(Vec3d(1.0, 0.0, 0.0), AxisZ), lZAxis, 2.0, t), 0);
    EXPECT_EQ(IntersectLineCylinder(Line3d(Vec3d(0.0, 2.0, 0.0), AxisX), lZAxis, 2.0, t), 1);
    // The line starts at x = 3 and enters the cylinder at x = -1, hence -4: hits behind the start
    // count, and the smaller comes first.
    ASSERT_EQ(IntersectLineCylinder(Line3d(Vec3d(3.0, 0.0, 5.0), AxisX), Line3d(Vec3d(0.0, 0.0, 5.0), AxisY), 1.0, t), 2);
    EXPECT_NEAR(t[0], -4.0, 1e-12);

    bool lFound = false;
    const Plane lGround(Vec3d(0.0, 0.0, 1.0), AxisZ);
    EXPECT_EQ(IntersectLinePlane(Line3d(Vec3d(2.0, 3.0, 5.0), UnitVec3d(0.0, 0.0, -1.0)), lGround, lFound, 1e-12), Vec3d(2.0, 3.0, 1.0));
    EXPECT_TRUE(lFound);
    // For a parallel line the returned point is the line's own origin, so the flag must be read
    // before the point is used.
    EXPECT_EQ(IntersectLinePlane(Line3d(Vec3d(2.0, 3.0, 5.0), AxisX), lGround, lFound, 1e-12), Vec3d(2.0, 3.0, 5.0));
    EXPECT_FALSE(lFound);
    const Vec3d lNearest = ClosestPointOnLine(Line3d(Vec3d(0.0, 0.0, 0.0), AxisX), Line3d(Vec3d(3.0, -1.0, 2.0), AxisY), lFound,
                                              kGeometryTolerance.angularSinSquared);
    EXPECT_TRUE(lFound);
    // The point lies on the second line, not on the x axis, whose own nearest point would be (3,
    // 0, 0).
    EXPECT_EQ(lNearest, Vec3d(3.0, 0.0, 2.0));
    const Line3d lCommon = IntersectPlanes(lGround, Plane(Vec3d(4.0, 0.0, 0.0), AxisX), lFound);
    EXPECT_TRUE(lFound);
    // A line can be described by many origins and either direction, so the test measures the
    // distance to a known common point.
    EXPECT_NEAR(lCommon.Distance(Vec3d(4.0, 7.0, 1.0)), 0.0, 1e-15);
    IntersectPlanes(lGround, Plane(Vec3d(0.0, 0.0, 3.0), AxisZ), lFound);
    EXPECT_FALSE(lFound);
    Vec3d lCorner(9.0, 9.0, 9.0);
    IntersectThreePlanes(lCorner, lGround, Plane(Vec3d(4.0, 0.0, 0.0), AxisX), Plane(Vec3d(0.0, -2.0, 0.0), AxisY), lFound);
    EXPECT_TRUE(lFound);
    EXPECT_TRUE(EqualWithin(lCorner, Vec3d(4.0, -2.0, 1.0), 1e-15));

    double s = 0.0, u = 0.0;
    bool lWithin = false, lUnique = false;
    // The second argument of this constructor is a direction, not an end point: (1, -1) + 0.25 ·
    // (0, 4) gives (1, 0).
    EXPECT_TRUE(IntersectLines2d(Segment2d({0, 0}, {2, 0}), Segment2d({1, -1}, {0, 4}), s, u, lWithin));
    EXPECT_DOUBLE_EQ(s, 0.5);
    EXPECT_DOUBLE_EQ(u, 0.25);
    EXPECT_TRUE(lWithin);
    EXPECT_FALSE(IntersectLines2d(Segment2d({0, 0}, {2, 0}), Segment2d({1, -1}, {4, 0}), s, u, lWithin));
    EXPECT_TRUE(IntersectRaySegment2d({0, 0}, {1, 0}, {3, -1}, {3, 1}, s, u, lUnique));
    EXPECT_TRUE(lUnique);
    EXPECT_DOUBLE_EQ(s, 3.0);
    EXPECT_DOUBLE_EQ(u, 0.5);
    EXPECT_FALSE(IntersectRaySegment2d({0, 0}, {-1, 0}, {3, -1}, {3, 1}, s, u, lUnique));
    // An overlap along the ray is a hit without a unique point; a collinear segment behind the
    // origin is a miss that leaves the flag true.
    EXPECT_TRUE(IntersectRaySegment2d({0, 0}, {1, 0}, {2, 0}, {5, 0}, s, u, lUnique)) << "collinear overlap";
    EXPECT_FALSE(lUnique);
    EXPECT_FALSE(IntersectRaySegment2d({0, 0}, {1, 0}, {-2, 0}, {-5, 0}, s, u, lUnique)) << "collinear behind";
    EXPECT_TRUE(lUnique);
}

TEST(PqxIntersections, RandomSegmentPairsAgreeWithExactIntersection)
{
    // Exact predicates decide the crossing; rational arithmetic gives the exact point.
    using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
    using Rational = CGAL::Simple_cartesian<CGAL::Exact_rational>;
    std::mt19937_64 lRandom(1531);
    std::uniform_real_distribution<double> lCoordinate(-10.0, 10.0);
    int lChecked = 0;
    int lCrossings = 0;
    for (int i = 0; i < 100000; ++i) {
        const Vec2d a0(lCoordinate(lRandom), lCoordinate(lRandom)), a1(lCoordinate(lRandom), lCoordinate(lRandom));
        const Vec2d b0(lCoordinate(lRandom), lCoordinate(lRandom)), b1(lCoordinate(lRandom), lCoordinate(lRandom));
        // If two segments do not cross, their smallest distance is reached at an end point, so
        // these four distances find every pair close enough for the tolerance to matter.
        if (PointToSegment2d(a0, b0, b1) < 1e-6 || PointToSegment2d(a1, b0, b1) < 1e-6 || PointToSegment2d(b0, a0, a1) < 1e-6 ||
            PointToSegment2d(b1, a0, a1) < 1e-6)
            continue;
        ++lChecked;
        const Kernel::Segment_2 A({a0.x, a0.y}, {a1.x, a1.y});
        const Kernel::Segment_2 B({b0.x, b0.y}, {b1.x, b1.y});
        const bool lExact = CGAL::do_intersect(A, B);
        double t = 0.0;
        Vec2d lPoint;
        bool lValid = false;
        const bool lCross = IntersectSegments2d(a0, a1, b0, b1, t, lPoint, lValid, 1e-6) && lValid;
        ASSERT_EQ(lCross, lExact) << "pair " << i;
        if (!lExact)
            continue;
        ++lCrossings;
        // Doubles convert to rationals without loss, so rounding enters this reference only at
        // to_double. Dereferencing lMeet relies on the skip above, since the result is empty for
        // segments that do not meet.
        const auto lMeet = CGAL::intersection(Rational::Segment_2({a0.x, a0.y}, {a1.x, a1.y}), Rational::Segment_2({b0.x, b0.y}, {b1.x, b1.y}));
        const Rational::Point_2 *lExactPoint = boost::get<Rational::Point_2>(&*lMeet);
        ASSERT_NE(lExactPoint, nullptr);
        ASSERT_NEAR(lPoint.x, CGAL::to_double(lExactPoint->x()), 1e-9);
        ASSERT_NEAR(lPoint.y, CGAL::to_double(lExactPoint->y()), 1e-9);
    }
    // These floors keep the test from passing emptily if the filter or the ranges change and few
    // pairs are compared.
    EXPECT_GT(lChecked, 99000);
    EXPECT_GT(lCrossings, 10000);
}
