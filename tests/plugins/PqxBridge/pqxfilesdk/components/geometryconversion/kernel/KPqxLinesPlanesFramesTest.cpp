/*
 * Checks lines, segments, planes and plane frames on inputs whose results can be worked out by
 * hand. Much of it concerns degenerate input: a vector too short to give a direction, a line along
 * a plane's normal, parallel frame axes. Such input has to yield a defined point or a zero vector,
 * with a flag where the type has one, and not NaN. The frame test ends with the orientation that
 * the triangulation relies on.
 */
#include "geometryconversion/kernel/Line3d.h"
#include "geometryconversion/kernel/Plane.h"
#include "geometryconversion/kernel/PlaneFrame.h"
#include "geometryconversion/kernel/Segment2d.h"
#include "geometryconversion/kernel/Segment3d.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pqxsdk_2012_0;

TEST(PqxLinesPlanesFrames, SegmentsClampAndDegenerateVectorsGiveTheOrigin)
{
    const Segment3d lSegment = Segment3d::Through(Vec3d(0.0, 0.0, 0.0), Vec3d(2.0, 0.0, 0.0));
    // The point projects to parameter 2.5, which is clamped to 1, the far end.
    EXPECT_EQ(lSegment.ClosestPointClamped(Vec3d(5.0, 1.0, 0.0), 0.0, 1.0), Vec3d(2.0, 0.0, 0.0));
    EXPECT_EQ(lSegment.ClosestPointClamped(Vec3d(-5.0, 1.0, 0.0), 0.0, 1.0), Vec3d(0.0, 0.0, 0.0));
    // lo above hi: lo's point below lo, hi's point otherwise.
    EXPECT_EQ(lSegment.ClosestPointClamped(Vec3d(0.2, 0.0, 0.0), 0.75, 0.25), Vec3d(1.5, 0.0, 0.0));
    // Parameter 0.9 is not below 0.75, so the upper limit of 0.25 decides and gives x = 0.5.
    EXPECT_EQ(lSegment.ClosestPointClamped(Vec3d(1.8, 0.0, 0.0), 0.75, 0.25), Vec3d(0.5, 0.0, 0.0));
    double t = -1.0;
    // Without clamping, the parameter may leave [0, 1]: 3 / 2 = 1.5 lies beyond the end.
    EXPECT_EQ(lSegment.ClosestPoint(Vec3d(3.0, 4.0, 0.0), t), Vec3d(3.0, 0.0, 0.0));
    EXPECT_EQ(t, 1.5);

    // The second argument is the vector, not the end point. At 5e-13 it counts as zero; dividing
    // by its squared length would give a parameter of about 1.6e13 for the point below.
    const Segment3d lTiny(Vec3d(1.0, 1.0, 1.0), Vec3d(5e-13, 0.0, 0.0));
    EXPECT_EQ(lTiny.ParameterOf(Vec3d(9.0, 0.0, 0.0)), 0.0);
    EXPECT_EQ(lTiny.ClosestPoint(Vec3d(9.0, 0.0, 0.0), t), lTiny.origin);
    EXPECT_FALSE(lTiny.DirectionOf().valid);
    const Segment2d lFlat = Segment2d::Through(Vec2d(0.0, 0.0), Vec2d(0.0, 4.0));
    EXPECT_EQ(lFlat.ClosestPointClamped(Vec2d(1.0, 9.0), 0.0, 1.0), Vec2d(0.0, 4.0));
}

TEST(PqxLinesPlanesFrames, LinesAndPlanesMeasureAndCompare)
{
    const Vec3d P(1.0, 2.0, 3.0);
    const Line3d lPointLine(P, P);
    EXPECT_FALSE(lPointLine.direction.valid);
    // With no direction, the distance is the one to the origin point: 8 - 3 = 5.
    EXPECT_DOUBLE_EQ(lPointLine.Distance(Vec3d(1.0, 2.0, 8.0)), 5.0);

    const Line3d lXAxis(Vec3d(0.0, 0.0, 0.0), Vec3d(3.0, 0.0, 0.0));
    EXPECT_EQ(lXAxis.Distance(Vec3d(7.0, 3.0, 4.0)), 5.0);
    Line3d lReversed(Vec3d(5.0, 0.0, 0.0), AxisX);
    lReversed.Reverse();
    // Neither the sense of the direction nor the place of the origin along the line matters.
    EXPECT_TRUE(lXAxis.Coincides(lReversed));
    EXPECT_FALSE(lXAxis.Coincides(Line3d(Vec3d(0.0, 1.0, 0.0), AxisX)));

    const Plane lGround(Vec3d(0.0, 0.0, 1.0), AxisZ);
    bool lOk = true;
    // A line along the normal projects to a single point. The flag turns false and the direction
    // is zero, but the origin is still projected, from z = 5 to z = 1.
    const Line3d lUp = lGround.ProjectLine(Line3d(Vec3d(1.0, 1.0, 5.0), AxisZ), lOk);
    EXPECT_FALSE(lOk);
    EXPECT_EQ(Vec3d(lUp.direction), Vec3d(0.0, 0.0, 0.0));
    EXPECT_EQ(lUp.origin, Vec3d(1.0, 1.0, 1.0));
    // Projection removes the z part of the unit direction, and the remainder is brought back to
    // length 1.
    const Line3d lSlant = lGround.ProjectLine(Line3d(Vec3d(0.0, 0.0, 0.0), UnitVec3d(1.0, 0.0, 1.0)), lOk);
    EXPECT_TRUE(lOk);
    EXPECT_EQ(Vec3d(lSlant.direction), Vec3d(1.0, 0.0, 0.0));

    Plane lFlipped = lGround;
    lFlipped.Reverse();
    EXPECT_TRUE(lGround.Coincides(lFlipped));
    EXPECT_FALSE(lGround.Coincides(Plane(Vec3d(0.0, 0.0, 1.5), AxisZ)));
    EXPECT_EQ(lGround.SignedDistance(Vec3d(4.0, 4.0, -1.0)), -2.0);
    // The constant is minus the normal times a point of the plane, so the signed distance above is
    // -1 + (-1) = -2.
    EXPECT_EQ(lGround.Constant(), -1.0);
    EXPECT_TRUE(lGround.IsOnPositiveSide(Vec3d(0.0, 0.0, 0.9), 0.1));
    const Plane lThrough = Plane::ThroughPoints(Vec3d(0.0, 0.0, 0.0), Vec3d(1.0, 0.0, 0.0), Vec3d(0.0, 1.0, 0.0));
    EXPECT_EQ(Vec3d(lThrough.normal), Vec3d(0.0, 0.0, 1.0));
}

TEST(PqxLinesPlanesFrames, FramesMapPointsToLocalCoordinates)
{
    // The second point gives u. The third settles only the plane and the side: v is the normal
    // crossed with u, so it has length 2 although the third point is only 1 away from u.
    const PlaneFrame lFrame = PlaneFrame::ThroughPoints(Vec3d(0.0, 0.0, 0.0), Vec3d(2.0, 0.0, 0.0), Vec3d(1.0, 1.0, 0.0));
    EXPECT_EQ(Vec3d(lFrame.normal), Vec3d(0.0, 0.0, 1.0));
    EXPECT_EQ(lFrame.u, Vec3d(2.0, 0.0, 0.0));
    EXPECT_EQ(lFrame.v, Vec3d(0.0, 2.0, 0.0));
    // Each coordinate is a dot product over the squared axis length, 2 / 4 = 0.5. The height of 5
    // above the plane drops out.
    EXPECT_EQ(lFrame.LocalCoordinates(Vec3d(1.0, 1.0, 5.0)), Vec2d(0.5, 0.5));
    EXPECT_EQ(lFrame.PointAt(0.5, 0.5), Vec3d(1.0, 1.0, 0.0));
    PlaneFrame lReversed = lFrame;
    lReversed.Reverse();
    EXPECT_TRUE(EqualWithin(lFrame, lReversed) == false) << "u turned";

    // Parallel axes leave v zero, without NaN.
    PlaneFrame lFlat(Vec3d(0.0, 0.0, 0.0), UnitVec3d(), Vec3d(1.0, 0.0, 0.0), Vec3d(2.0, 0.0, 0.0), true);
    EXPECT_EQ(lFlat.v, Vec3d(0.0, 0.0, 0.0));
    // The zero v yields a coordinate of 0 instead of 0 / 0.
    EXPECT_EQ(lFlat.LocalCoordinates(Vec3d(1.0, 1.0, 1.0)), Vec2d(1.0, 0.0));

    // The projection the triangulation uses: equal axis lengths and a counter-clockwise turn
    // about the normal staying counter-clockwise.
    const UnitVec3d n(1.0, 2.0, 2.0);
    const Vec3d u = AnyPerpendicular(n);
    // The normal has unit length and is perpendicular to u, so the cross product is as long as u,
    // whatever length u has.
    const PlaneFrame lProjection(Vec3d(0.0, 0.0, 0.0), u, Cross(n, u), false);
    EXPECT_NEAR(Dot(lProjection.normal, n), 1.0, 1e-15);
    EXPECT_NEAR(Length(lProjection.u), Length(lProjection.v), 1e-14);
    const Vec2d a = lProjection.LocalCoordinates(u);
    const Vec2d b = lProjection.LocalCoordinates(Cross(n, u));
    // The axes map to about (1, 0) and (0, 1), a turn of about +1. A negative value would mean
    // that the projection mirrors the polygon.
    EXPECT_GT(a.x * b.y - a.y * b.x, 0.0);
}
