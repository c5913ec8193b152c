/*
 * Checks the box and interval types against hand-worked values, and the triangle overlap test
 * against CGAL. The first test fixes the rules of the unbounded state, which the later tests
 * return to wherever a result is unbounded or an operand is. Tolerances, segment codes and rays
 * follow on small boxes whose answers can be worked out by hand. The last test draws random cases
 * and compares only those whose answer does not hang on rounding.
 */
#include "geometryconversion/kernel/Box2d.h"
#include "geometryconversion/kernel/Box3d.h"
#include "geometryconversion/kernel/Interval.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Iso_rectangle_2.h>
#include <CGAL/Triangle_2.h>
#include <CGAL/intersections.h>
#include <gtest/gtest.h>

#include <random>

using namespace pqxsdk_2012_0;

TEST(PqxIntervalsBoxes, TheUnboundedStateContainsEverythingAndIsNotGrown)
{
    Box2d lDefault;
    EXPECT_TRUE(lDefault.IsUnbounded());
    EXPECT_TRUE(lDefault.Contains(Vec2d(1e300, -1e300), 0.0));
    lDefault.Extend(Vec2d(5.0, 5.0));
    EXPECT_EQ(lDefault, Box2d());
    // Area and Size answer -1 for the unbounded state. It is a marker, so test IsUnbounded before
    // using either as a measure.
    EXPECT_EQ(lDefault.Area(), -1.0);
    EXPECT_EQ(lDefault.Size(), Vec2d(-1.0, -1.0));
    EXPECT_EQ(lDefault.DistanceTo(Vec2d(100.0, 0.0)), 0.0);
    EXPECT_TRUE(lDefault.Overlaps(Box2d(Vec2d(3.0, 3.0)), 0.0));

    Box2d lBounded(Vec2d(0.0, 0.0));
    lBounded.Extend(Vec2d(2.0, 1.0));
    EXPECT_EQ(lBounded.Area(), 2.0);
    // The nearest point of the box is (2, 1), so the offsets are 3 and 4 and the distance is 5.
    EXPECT_EQ(lBounded.DistanceTo(Vec2d(5.0, 5.0)), 5.0);
    EXPECT_FALSE(lBounded.Contains(Box2d(), 0.0));
    Box2d lGrown = lBounded;
    // The union with everything is everything, so one unbounded operand discards the bounds
    // gathered so far.
    lGrown.Extend(Box2d());
    EXPECT_TRUE(lGrown.IsUnbounded());
    Box2d lStill;
    lStill.Extend(lBounded);
    EXPECT_TRUE(lStill.IsUnbounded());
    // Only x decides: a bounded x with an inverted y is a bounded box.
    EXPECT_FALSE(Box2d(Vec2d(0.0, 1.0), Vec2d(1.0, 0.0)).IsUnbounded());

    Box3d lSpace;
    EXPECT_EQ(lSpace.Volume(), -1.0);
    Box3d lCube(Vec3d(0.0, 0.0, 0.0), Vec3d(1.0, 2.0, 3.0));
    EXPECT_EQ(lCube.Volume(), 6.0);
    lCube.Extend(lSpace);
    EXPECT_TRUE(lCube.IsUnbounded());

    Interval lLine;
    lLine.Extend(4.0);
    EXPECT_EQ(lLine, Interval());
    EXPECT_EQ(lLine.Size(), -1.0);
    EXPECT_EQ(Distance(lLine, Interval(5.0, 6.0)), 0.0);
}

TEST(PqxIntervalsBoxes, IntervalToleranceCases)
{
    const Interval lUnit(0.0, 1.0);
    // The gap from 1 to 1.5 is 0.5, within the tolerance of 1, so the result is the gap itself
    // with its ends in ascending order.
    EXPECT_EQ(IntersectWithin(lUnit, Interval(1.5, 2.0), 1.0), Interval(1.0, 1.5));
    // The same gap of 0.5 exceeds 0.25. The miss comes back as [0, 0], not as the unbounded state.
    EXPECT_EQ(IntersectWithin(lUnit, Interval(1.5, 2.0), 0.25), Interval(0.0, 0.0));
    EXPECT_EQ(IntersectWithin(lUnit, Interval(0.5, 2.0), 0.0), Interval(0.5, 1.0));
    EXPECT_EQ(IntersectWithin(Interval(), Interval(0.5, 2.0), 0.0), Interval(0.5, 2.0));
    // Overlap is strict at zero tolerance: sharing only the point 1 does not count. Contains is
    // closed, so 1.0 itself is inside.
    EXPECT_FALSE(lUnit.Overlaps(Interval(1.0, 2.0), 0.0));
    EXPECT_TRUE(lUnit.Overlaps(Interval(0.9, 2.0), 0.0));
    EXPECT_TRUE(lUnit.Contains(1.0, 0.0));
    EXPECT_FALSE(lUnit.Contains(1.0 + 1e-9, 0.0));
    EXPECT_TRUE(lUnit.Contains(Interval(-0.1, 1.0), 0.1));
    EXPECT_EQ(Distance(lUnit, Interval(3.0, 4.0)), 2.0);
    EXPECT_EQ(Distance(Interval(3.0, 4.0), lUnit), 2.0);
    EXPECT_EQ(lUnit.DistanceTo(-2.0), 2.0);

    const Box2d A(Vec2d(0.0, 0.0), Vec2d(1.0, 1.0));
    const Box2d B(Vec2d(2.0, 0.5), Vec2d(3.0, 2.0));
    // Each axis is handled alone: x has a gap of 1, within 1.5, and gives [1, 2], while y really
    // overlaps and gives [0.5, 1].
    EXPECT_EQ(IntersectWithin(A, B, 1.5), Box2d(Vec2d(1.0, 0.5), Vec2d(2.0, 1.0)));
    EXPECT_DOUBLE_EQ(Distance(A, Box2d(Vec2d(4.0, 5.0), Vec2d(6.0, 6.0))), 5.0);
    Box2d lDisjoint = A;
    // The boxes are apart in x, and Intersect then leaves the unbounded state. A caller that needs
    // to tell "nothing" from "everything" has to test the overlap first.
    lDisjoint.Intersect(B);
    EXPECT_TRUE(lDisjoint.IsUnbounded());
}

TEST(PqxIntervalsBoxes, SegmentClassesAgainstTheUnitBox)
{
    const Box2d lBox(Vec2d(0.0, 0.0), Vec2d(1.0, 1.0));
    struct Row
    {
        Vec2d p, q;
        // 0: both ends beyond the same side. 1: both inside, edges included. 2: one inside. 3:
        // straight across between opposite sides. 4: both outside with no common side, but off in
        // both axes, as from (-1, -1) to (2, 2).
        int code;
    };
    const Row lRows[] = {
        {{-1.0, 0.5}, {2.0, 0.5}, 3},  {{0.5, 2.0}, {0.5, -1.0}, 3}, {{-1.0, -1.0}, {2.0, 2.0}, 4},
        {{-1.0, 0.0}, {-2.0, 5.0}, 0}, {{0.5, 0.5}, {0.2, 0.3}, 1},  {{1.0, 1.0}, {0.0, 0.0}, 1},
        {{1.0, 0.5}, {3.0, 0.5}, 2},   {{-1.0, 2.0}, {0.5, 3.0}, 0},
    };
    for (const Row &lRow : lRows)
        EXPECT_EQ(lBox.ClassifySegment(lRow.p, lRow.q), lRow.code) << lRow.p.x << "," << lRow.p.y << " " << lRow.q.x << "," << lRow.q.y;
    // Left and above make 9, right and below make 6. The two share no bit, so the four sides stay
    // distinguishable.
    EXPECT_EQ(lBox.Outcode(Vec2d(-1.0, 2.0)), 9);
    EXPECT_EQ(lBox.Outcode(Vec2d(2.0, -1.0)), 6);
}

TEST(PqxIntervalsBoxes, RaysAgainstABox)
{
    const Box2d lBox(Vec2d(1.0, 1.0), Vec2d(2.0, 2.0));
    EXPECT_TRUE(RayHits(Vec2d(0.0, 1.5), Vec2d(1.0, 0.0), lBox, 0.0, 10.0));
    // The box starts at parameter 1 along this ray, beyond the limit of 0.5.
    EXPECT_FALSE(RayHits(Vec2d(0.0, 1.5), Vec2d(1.0, 0.0), lBox, 0.0, 0.5)) << "ends before the box";
    EXPECT_FALSE(RayHits(Vec2d(0.0, 0.0), Vec2d(1.0, -1.0), lBox, 0.0, 10.0));
    EXPECT_TRUE(RayHits(Vec2d(0.0, 0.0), Vec2d(1.0, 1.0), lBox, 0.0, 10.0));
    EXPECT_TRUE(RayHits(Vec2d(5.0, 5.0), Vec2d(1.0, 1.0), Box2d(), 0.0, 1.0));
    // Without a usable axis the ray is its origin.
    EXPECT_TRUE(RayHits(Vec2d(1.5, 1.5), Vec2d(0.0, 0.0), lBox, 0.0, 1.0));
    EXPECT_FALSE(RayHits(Vec2d(0.0, 0.0), Vec2d(1e-13, 0.0), lBox, 0.0, 1e20));
}

TEST(PqxIntervalsBoxes, TriangleOverlapsAgreesWithExactIntersection)
{
    // The predicates are exact; the rectangles are built from doubles that hold the float sums.
    using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
    std::mt19937 lRandom(273);
    std::uniform_real_distribution<float> lCoordinate(-4.0f, 4.0f);
    std::uniform_real_distribution<float> lHalf(0.05f, 2.0f);
    int lChecked = 0;
    int lHits = 0;
    for (int i = 0; i < 100000; ++i) {
        const Vec2f c(lCoordinate(lRandom), lCoordinate(lRandom));
        const Vec2f h(lHalf(lRandom), lHalf(lRandom));
        const Vec2f a(lCoordinate(lRandom), lCoordinate(lRandom));
        const Vec2f b(lCoordinate(lRandom), lCoordinate(lRandom));
        const Vec2f d(lCoordinate(lRandom), lCoordinate(lRandom));
        const Kernel::Triangle_2 lTriangle({a.x, a.y}, {b.x, b.y}, {d.x, d.y});
        if (lTriangle.is_degenerate())
            continue;
        // Moves every side outwards by pGrow, or inwards if negative. The half sizes are at least
        // 0.05, so shrinking by 1e-5 cannot invert the rectangle.
        auto lRectangle = [&](double pGrow) {
            return Kernel::Iso_rectangle_2(Kernel::Point_2(double(c.x) - h.x - pGrow, double(c.y) - h.y - pGrow),
                                           Kernel::Point_2(double(c.x) + h.x + pGrow, double(c.y) + h.y + pGrow));
        };
        // The shrunk rectangle lies inside the grown one. When both give the same answer, the box
        // between them has it too, and float rounding has no say.
        const bool lInner = CGAL::do_intersect(lTriangle, lRectangle(-1e-5));
        const bool lOuter = CGAL::do_intersect(lTriangle, lRectangle(1e-5));
        if (lInner != lOuter)
            continue; // within 1e-5 of touching
        ++lChecked;
        lHits += lInner ? 1 : 0;
        ASSERT_EQ(TriangleOverlaps(c, h, a, b, d), lInner) << "case " << i;
    }
    // Guards against an empty test: fewer than 1000 of the 100000 cases may be skipped, and real
    // overlaps must be well represented.
    EXPECT_GT(lChecked, 99000);
    EXPECT_GT(lHits, 10000);
}
