/*
 * Checks the box's emptiness rule, growth, measures, containment, overlap, segment test and
 * transform. Most tests compare against a shared unit box and copy it before changing it. The
 * segment test is checked twice: first against a table of worked cases, then against a plain
 * face-by-face reference over many generated segments, where result and parameter must match
 * exactly.
 */
#include "AxisAlignedBoundingBox.h"
#include "Matrix.h"

#include "foundation/GeometryExpect.h"

#include <gtest/gtest.h>

using namespace kalvex;
using kalvex::test::RandomGeometry;
using kalvex::test::VectorNear;

namespace {

const AxisAlignedBoundingBox s_cUnit(Vector(0.0f, 0.0f, 0.0f), Vector(1.0f, 1.0f, 1.0f));

// The segment test written plainly, face by face, as the reference for the vectorised one.
bool ReferenceSegmentTest(const AxisAlignedBoundingBox &cBox, const Vector &cP0, const Vector &cP1, float &outT)
{
    // Containment includes the boundary, so a start on a face or corner already counts as a hit at
    // 0.
    if (cBox.IsContaining(cP0))
    {
        outT = 0.0f;
        return true;
    }
    // 1 stands for no hit and is also the value a miss reports.
    outT = 1.0f;
    // Two faces per axis: even f is the high face, odd f the low one.
    const int aFaceAxis[6] = {0, 0, 1, 1, 2, 2};
    for (int f = 0; f < 6; ++f)
    {
        // i and j are the two axes lying in the face; for k = 2 they are 0 and 1.
        const int k = aFaceAxis[f], i = (k + 1) % 3, j = (k + 2) % 3;
        const float fC = (f % 2 == 0) ? cBox.high[k] : cBox.low[k];
        // Strict on both ends, so a segment that merely ends on the plane does not cross it. It
        // also skips segments parallel to the plane, which would divide by zero below.
        if (!((cP0[k] < fC && fC < cP1[k]) || (cP0[k] > fC && fC > cP1[k])))
            continue;
        // Fraction of the way from cP0 to the plane: from x = -1 to 2 against x = 0 it is -1 / -3
        // = 1/3.
        const float fS = (cP0[k] - fC) / (cP0[k] - cP1[k]);
        const float fI = cP0[i] + fS * (cP1[i] - cP0[i]);
        const float fJ = cP0[j] + fS * (cP1[j] - cP0[j]);
        // Inclusive bounds let a crossing through an edge count; the smallest fraction wins, which
        // is the entry point.
        if (fI >= cBox.low[i] && fI <= cBox.high[i] && fJ >= cBox.low[j] && fJ <= cBox.high[j] && fS < outT)
            outT = fS;
    }
    return outT < 1.0f;
}

} // namespace

TEST(AxisAlignedBoundingBox, DefaultBoxIsEmpty)
{
    const AxisAlignedBoundingBox cBox;
    EXPECT_TRUE(cBox.IsEmpty());
    EXPECT_EQ(cBox.low, Vector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(cBox.high, Vector(-1.0f, -1.0f, -1.0f));
    EXPECT_FALSE(cBox.IsContaining(Vector()));
    // This point lies between the stored corners -1 and 0, yet an empty box contains nothing.
    EXPECT_FALSE(cBox.IsContaining(Vector(-0.5f, -0.5f, -0.5f)));
    // Each edge measures -1 - 0 = -1, so the product and the longest edge are both -1.
    EXPECT_EQ(cBox.Volume(), -1.0f);
    EXPECT_EQ(cBox.Size(), -1.0f);
    // Only x decides emptiness.
    EXPECT_FALSE(AxisAlignedBoundingBox(Vector(0.0f, 5.0f, 5.0f), Vector(1.0f, 0.0f, 0.0f)).IsEmpty());
    AxisAlignedBoundingBox cReset = s_cUnit;
    cReset.Reset();
    EXPECT_EQ(cReset, cBox);
}

TEST(AxisAlignedBoundingBox, ExtendByPointsAndBoxes)
{
    AxisAlignedBoundingBox cBox;
    // The first point replaces both corners; merging with the stored ones would wrongly pull in
    // the origin.
    cBox.Extend(Vector(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(cBox.IsEmpty());
    EXPECT_EQ(cBox.low, Vector(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(cBox.high, Vector(1.0f, 2.0f, 3.0f));
    cBox.Extend(Vector(0.0f, 5.0f, 3.0f));
    EXPECT_EQ(cBox.low, Vector(0.0f, 2.0f, 3.0f));
    EXPECT_EQ(cBox.high, Vector(1.0f, 5.0f, 3.0f));

    // Extend ignores an empty box; += takes its stored corners as points.
    const AxisAlignedBoundingBox cBefore = cBox;
    cBox.Extend(AxisAlignedBoundingBox());
    EXPECT_EQ(cBox, cBefore);
    // The empty box's corners (0, 0, 0) and (-1, -1, -1) go in as points, so low drops to -1 on
    // each axis while high stays.
    cBox += AxisAlignedBoundingBox();
    EXPECT_EQ(cBox.low, Vector(-1.0f, -1.0f, -1.0f));
    EXPECT_EQ(cBox.high, Vector(1.0f, 5.0f, 3.0f));

    AxisAlignedBoundingBox cEmpty;
    cEmpty.Extend(s_cUnit);
    EXPECT_EQ(cEmpty, s_cUnit);
    AxisAlignedBoundingBox cSelf = s_cUnit;
    // Source and destination are the same object, so the corners must survive being read while
    // written.
    cSelf += cSelf;
    EXPECT_EQ(cSelf, s_cUnit);
}

TEST(AxisAlignedBoundingBox, MeasuresAndCorners)
{
    const AxisAlignedBoundingBox cBox(Vector(1.0f, 2.0f, 3.0f), Vector(4.0f, 4.0f, 8.0f));
    EXPECT_EQ(cBox.XSize(), 3.0f);
    // The longest edge: of 3, 2 and 5 it is 5.
    EXPECT_EQ(cBox.Size(), 5.0f);
    EXPECT_EQ(cBox.Volume(), 3.0f * 2.0f * 5.0f);
    EXPECT_EQ(cBox.Center(), Vector(2.5f, 3.0f, 5.5f));
    EXPECT_EQ(cBox[0], cBox.low);
    // The corner index is a bit mask: bit 0 picks high x, bit 1 high y, bit 2 high z. Index 6 is
    // binary 110, giving low x with high y and z.
    EXPECT_EQ(cBox[1], Vector(4.0f, 2.0f, 3.0f));
    EXPECT_EQ(cBox[6], Vector(1.0f, 4.0f, 8.0f));
    EXPECT_EQ(cBox[7], cBox.high);
    // Scaling multiplies the corners themselves, so the box also moves away from the origin.
    const AxisAlignedBoundingBox cScaled = cBox * 2.0f;
    EXPECT_EQ(cScaled.high, Vector(8.0f, 8.0f, 16.0f));
    // The number is half the edge length: 1 ± 0.5 gives 0.5 to 1.5.
    const AxisAlignedBoundingBox cCube(Vector(1.0f, 1.0f, 1.0f), 0.5f);
    EXPECT_EQ(cCube, AxisAlignedBoundingBox(Vector(0.5f, 0.5f, 0.5f), Vector(1.5f, 1.5f, 1.5f)));
}

TEST(AxisAlignedBoundingBox, ContainmentIncludesBoundariesAndTouchingIsStrict)
{
    EXPECT_TRUE(s_cUnit.IsContaining(Vector(1.0f, 0.0f, 0.5f)));
    EXPECT_FALSE(s_cUnit.IsContaining(Vector(1.0f, 0.0f, 1.001f)));
    // The inner box is flat in z and shares faces with the outer one; neither prevents
    // containment.
    EXPECT_TRUE(s_cUnit.IsContaining(AxisAlignedBoundingBox(Vector(0.0f, 0.5f, 0.5f), Vector(1.0f, 1.0f, 0.5f))));
    EXPECT_TRUE(s_cUnit.IsPartOf(s_cUnit));
    EXPECT_FALSE(s_cUnit.IsPartOf(AxisAlignedBoundingBox(Vector(), Vector(1.0f, 1.0f, 0.9f))));

    const AxisAlignedBoundingBox cNeighbour(Vector(1.0f, 0.0f, 0.0f), Vector(2.0f, 1.0f, 1.0f));
    // The two boxes share just the plane x = 1, with no common volume.
    EXPECT_FALSE(s_cUnit.IsTouching(cNeighbour));
    EXPECT_FALSE(cNeighbour.IsTouching(s_cUnit));
    const AxisAlignedBoundingBox cOverlapping(Vector(0.999f, 0.0f, 0.0f), Vector(1.999f, 1.0f, 1.0f));
    EXPECT_TRUE(s_cUnit.IsTouching(cOverlapping));
    EXPECT_TRUE(cOverlapping.IsTouching(s_cUnit));
    // Sharing only an edge does not count either.
    EXPECT_FALSE(s_cUnit.IsTouching(AxisAlignedBoundingBox(Vector(1.0f, 1.0f, 0.0f), Vector(2.0f, 2.0f, 1.0f))));
}

TEST(AxisAlignedBoundingBox, SegmentTest)
{
    struct Case
    {
        Vector cP0, cP1;
        bool bTouching;
        float fT;
    };
    const Case aCases[] = {
        {Vector(-1.0f, 0.5f, 0.5f), Vector(2.0f, 0.5f, 0.5f), true, 1.0f / 3.0f},
        {Vector(2.0f, 0.5f, 0.5f), Vector(-1.0f, 0.5f, 0.5f), true, 1.0f / 3.0f},  // enters through x = 1
        {Vector(0.5f, 0.5f, 0.5f), Vector(5.0f, 5.0f, 5.0f), true, 0.0f},         // starts inside
        {Vector(1.0f, 1.0f, 1.0f), Vector(5.0f, 5.0f, 5.0f), true, 0.0f},         // starts on a corner
        {Vector(-1.0f, 0.5f, 0.5f), Vector(0.0f, 0.5f, 0.5f), false, 1.0f},       // ends exactly on x = 0
        {Vector(0.5f, 0.5f, 3.0f), Vector(0.5f, 0.5f, -1.0f), true, 0.5f},        // through z = 1, then z = 0
        {Vector(-1.0f, 2.0f, 0.5f), Vector(2.0f, 2.0f, 0.5f), false, 1.0f},       // passes above the box
        {Vector(-1.0f, -1.0f, 0.5f), Vector(1.0f, 1.0f, 0.5f), true, 0.5f},       // through the edge x = 0, y = 0
        {Vector(3.0f, 3.0f, 3.0f), Vector(3.0f, 3.0f, 3.0f), false, 1.0f},        // a point outside
    };
    for (const Case &cCase : aCases)
    {
        // No valid result is negative, so this shows that fT is written on a miss too.
        float fT = -5.0f;
        EXPECT_EQ(s_cUnit.IsTouching(cCase.cP0, cCase.cP1, fT), cCase.bTouching)
            << cCase.cP0.x << " " << cCase.cP0.y << " " << cCase.cP0.z;
        EXPECT_FLOAT_EQ(fT, cCase.fT);
    }
}

TEST(AxisAlignedBoundingBox, SegmentTestMatchesThePlainFaceByFaceTest)
{
    // End points on a coarse grid hit the boundary cases (on a face, an edge, a corner,
    // grazing); random ones and a far-away box cover the general and the rejected cases.
    RandomGeometry cRandom(47);
    // Near 1000 floats are coarse, which makes rounding differences show; in the single-point box
    // every grid point is the box itself.
    const AxisAlignedBoundingBox aBoxes[] = {
        s_cUnit,
        AxisAlignedBoundingBox(Vector(-2.0f, 3.0f, 1000.0f), Vector(-1.5f, 4.0f, 1000.25f)),
        AxisAlignedBoundingBox(Vector(1.0f, 1.0f, 1.0f), Vector(1.0f, 1.0f, 1.0f)), // a single point
    };
    // Yields multiples of half the box's edge. The int cast truncates toward zero: on the unit box
    // a draw of -1.5 gives -0.5, 0.7 gives 0 and 4.2 gives 2.
    auto OnGrid = [&](const AxisAlignedBoundingBox &cBox) {
        Vector cV;
        for (int a = 0; a < 3; ++a)
            cV[a] = cBox.low[a] + (cBox.high[a] - cBox.low[a]) * 0.5f * float(int(cRandom.Uniform(-2.0f, 5.0f)));
        return cV;
    };
    int iTouching = 0;
    for (const AxisAlignedBoundingBox &cBox : aBoxes)
        for (int i = 0; i < 20000; ++i)
        {
            const Vector cCentre = cBox.Center();
            // The remainders by 2 and 3 together produce all four pairings of grid and random ends
            // within six steps.
            const Vector cP0 = (i % 2) ? OnGrid(cBox) : cCentre + cRandom.InCube(3.0f);
            const Vector cP1 = (i % 3) ? OnGrid(cBox) : cCentre + cRandom.InCube(3.0f);
            // Different start values, so the comparison fails if neither test writes its result.
            float fT = -1.0f, fExpectedT = -2.0f;
            const bool bExpected = ReferenceSegmentTest(cBox, cP0, cP1, fExpectedT);
            ASSERT_EQ(cBox.IsTouching(cP0, cP1, fT), bExpected)
                << cP0.x << " " << cP0.y << " " << cP0.z << " to " << cP1.x << " " << cP1.y << " " << cP1.z;
            // Exact equality: both versions must round alike, so reordering the arithmetic in
            // either can break this.
            ASSERT_EQ(fT, fExpectedT);
            iTouching += bExpected;
        }
    // Guards against a run in which nearly all of the 60000 segments miss and the comparison
    // proves little.
    EXPECT_GT(iTouching, 1000);
}

TEST(AxisAlignedBoundingBox, TransformBoundsTheMovedCorners)
{
    Matrix cTurn;
    cTurn.FromEuler(Vector(0.0f, 0.0f, 3.14159265f / 2.0f)); // (x, y, z) goes to (y, −x, z)
    AxisAlignedBoundingBox cBox = s_cUnit;
    cBox.Transform(cTurn);
    // The corners must be sorted again after the turn: y runs from 0 to -1, so low y becomes -1.
    // The tolerance covers the rounded angle.
    EXPECT_TRUE(VectorNear(cBox.low, Vector(0.0f, -1.0f, 0.0f), 1e-6f));
    EXPECT_TRUE(VectorNear(cBox.high, Vector(1.0f, 0.0f, 1.0f), 1e-6f));

    Matrix cMove;
    cMove.SetIdentity();
    // Row 3 holds the translation.
    cMove.SetRow(3, Vector(10.0f, 0.0f, -2.0f));
    cBox = s_cUnit;
    // Corner (1, 1, 1) moves to (11, 1, -1) and doubles to (22, 2, -2); dividing by w would undo
    // the doubling.
    cBox.Transform(cMove * 2.0f); // w = 2 is kept, not divided by: a pure scaling of the matrix
    EXPECT_EQ(cBox.low, Vector(20.0f, 0.0f, -4.0f));
    EXPECT_EQ(cBox.high, Vector(22.0f, 2.0f, -2.0f));
}
