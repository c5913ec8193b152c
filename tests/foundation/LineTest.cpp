/*
 * Checks distance and planar intersection on lines simple enough to work out by hand. Intersection
 * cases start from a marker vector, so that a result code and the exact components written can be
 * checked together.
 */
#include "Line.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kalvex;

TEST(Line, RangeFromIsTheDistanceToTheSegment)
{
    const Line cLine(Vector(0.0f, 0.0f, 0.0f), Vector(2.0f, 0.0f, 0.0f));
    struct Case
    {
        Vector cP;
        float fRange;
    };
    const Case aCases[] = {
        {Vector(3.0f, 4.0f, 0.0f), std::sqrt(17.0f)}, // beyond the end: distance to (2, 0, 0)
        {Vector(-3.0f, 0.0f, 4.0f), 5.0f},            // before the start
        {Vector(1.0f, 0.0f, 2.0f), 2.0f},             // beside it
        {Vector(2.0f, 0.0f, 0.0f), 0.0f},
    };
    // RangeFrom clamps to the end points: for (−3, 0, 4) the nearest point is the start, giving
    // the root of 9 + 16, which is 5.
    for (const Case &cCase : aCases)
        EXPECT_FLOAT_EQ(cLine.RangeFrom(cCase.cP), cCase.fRange);
}

TEST(Line, Intersection2D)
{
    const Line cHorizontal(Vector(0.0f, 0.0f, 0.0f), Vector(1.0f, 0.0f, 0.0f));
    const Line cVertical(Vector(2.0f, -1.0f, 0.0f), Vector(2.0f, 1.0f, 0.0f));
    const Vector cUntouched(7.0f, 8.0f, 9.0f);

    Vector cOut = cUntouched;
    // The lines cross at (2, 0), beyond the first segment's end at x = 1. With true the crossing
    // has to lie within the segments; with false they count as endless.
    EXPECT_EQ(cHorizontal.Intersection2D(cVertical, cOut, true), Line::eOutsideSegments);
    EXPECT_EQ(cOut, cUntouched);
    EXPECT_EQ(cHorizontal.Intersection2D(cVertical, cOut, false), Line::eIntersecting);
    EXPECT_EQ(cOut, Vector(2.0f, 0.0f, 9.0f)); // z is never written

    const Line cCrossing(Vector(0.5f, -1.0f, 5.0f), Vector(0.5f, 1.0f, -5.0f));
    EXPECT_EQ(cHorizontal.Intersection2D(cCrossing, cOut, true), Line::eIntersecting);
    EXPECT_EQ(cOut, Vector(0.5f, 0.0f, 9.0f));

    struct Case
    {
        Line cOther;
        Line::IntersectionResult eResult;
    };
    const Case aCases[] = {
        {Line(Vector(0.5f, 0.0f, 0.0f), Vector(3.0f, 0.0f, 0.0f)), Line::eCoincident},  // overlapping, collinear
        {Line(Vector(5.0f, 0.0f, 0.0f), Vector(6.0f, 0.0f, 0.0f)), Line::eCoincident},  // collinear, apart
        {Line(Vector(0.0f, 1.0f, 0.0f), Vector(1.0f, 1.0f, 0.0f)), Line::eParallel},
        // Only x and y count: a line that is parallel in the plane but not in space.
        {Line(Vector(0.0f, 1.0f, 0.0f), Vector(1.0f, 1.0f, 3.0f)), Line::eParallel},
    };
    // Without a single crossing point the flag makes no difference and the output stays unwritten.
    for (const Case &cCase : aCases)
    {
        cOut = cUntouched;
        EXPECT_EQ(cHorizontal.Intersection2D(cCase.cOther, cOut, true), cCase.eResult);
        EXPECT_EQ(cHorizontal.Intersection2D(cCase.cOther, cOut, false), cCase.eResult);
        EXPECT_EQ(cOut, cUntouched);
    }
    // The numeric values are pinned as well, so reordering the enumerators fails here.
    EXPECT_EQ(int(Line::eParallel), 0);
    EXPECT_EQ(int(Line::eCoincident), 1);
    EXPECT_EQ(int(Line::eOutsideSegments), 2);
    EXPECT_EQ(int(Line::eIntersecting), 3);
}
