// The texture coordinate under a picked point: corners, centroid and edges of a triangle, a
// degenerate triangle, and the two halves of a quad whose coordinates are not affine.
#include "gui/brushes/colour/ColourPickTexCoord.h"

#include <gtest/gtest.h>

#include <cmath>

using kalvex::TC;
using kalvex::Vector;
using kalvex::colour::QuadTexCoord;
using kalvex::colour::TriangleTexCoord;

namespace {

void ExpectTC(const TC &c, float u, float v, const char *pWhat)
{
    EXPECT_TRUE(std::isfinite(c.u) && std::isfinite(c.v)) << pWhat;
    EXPECT_NEAR(c.u, u, 1e-5f) << pWhat;
    EXPECT_NEAR(c.v, v, 1e-5f) << pWhat;
}

} // namespace

TEST(ColourPickDecision, TriangleWeightsAreExactAtCornersAndMeanAtTheCentroid)
{
    const std::array<Vector, 3> aCorners = {Vector(0, 0, 0), Vector(2, 0, 1), Vector(0, 2, 1)};
    const std::array<TC, 3> aTC = {TC(0.1f, 0.2f), TC(0.9f, 0.3f), TC(0.4f, 0.8f)};
    struct Case
    {
        Vector p;
        float u, v;
        const char *pWhat;
    };
    const Case aCases[] = {
        {aCorners[0], 0.1f, 0.2f, "corner 0"},
        {aCorners[1], 0.9f, 0.3f, "corner 1"},
        {aCorners[2], 0.4f, 0.8f, "corner 2"},
        {(aCorners[0] + aCorners[1] + aCorners[2]) / 3.f, (0.1f + 0.9f + 0.4f) / 3.f, (0.2f + 0.3f + 0.8f) / 3.f,
         "centroid"},
        // On an edge one area is zero; rounding there must not give a negative radicand.
        {(aCorners[1] + aCorners[2]) * 0.5f, 0.65f, 0.55f, "middle of the edge 1-2"},
    };
    for (const Case &c : aCases)
        ExpectTC(TriangleTexCoord(aCorners, aTC, c.p), c.u, c.v, c.pWhat);
}

TEST(ColourPickDecision, DegenerateTriangleGivesCornerZero)
{
    const std::array<TC, 3> aTC = {TC(0.3f, 0.7f), TC(1, 1), TC(0, 0)};
    const std::array<Vector, 3> aLine = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(2, 0, 0)};
    const std::array<Vector, 3> aPoint = {Vector(1, 1, 1), Vector(1, 1, 1), Vector(1, 1, 1)};
    ExpectTC(TriangleTexCoord(aLine, aTC, Vector(0.5f, 0, 0)), 0.3f, 0.7f, "collinear corners");
    ExpectTC(TriangleTexCoord(aPoint, aTC, Vector(1, 1, 1)), 0.3f, 0.7f, "one point");
}

TEST(ColourPickDecision, QuadUsesTheHalfThatHoldsThePoint)
{
    // Coordinates that are not affine over the quad, so each half gives its own answer.
    const std::array<Vector, 4> aCorners = {Vector(0, 0, 0), Vector(2, 0, 0), Vector(2, 2, 0), Vector(0, 2, 0)};
    const std::array<TC, 4> aTC = {TC(0, 0), TC(1, 0), TC(1, 1), TC(0, 0.5f)};
    ExpectTC(QuadTexCoord(aCorners, aTC, Vector(1.5f, 0.5f, 0)), 0.75f, 0.25f, "in (0, 1, 2)");
    ExpectTC(QuadTexCoord(aCorners, aTC, Vector(0.5f, 1.5f, 0)), 0.25f, 0.5f, "in (0, 2, 3)");
    ExpectTC(QuadTexCoord(aCorners, aTC, aCorners[3]), 0.f, 0.5f, "corner 3");

    // Just outside the quad the nearer half answers.
    const Vector cOutside(2.05f, 0.5f, 0);
    const TC cNear = TriangleTexCoord({aCorners[0], aCorners[1], aCorners[2]}, {aTC[0], aTC[1], aTC[2]}, cOutside);
    ExpectTC(QuadTexCoord(aCorners, aTC, cOutside), cNear.u, cNear.v, "outside beside (0, 1, 2)");
}
