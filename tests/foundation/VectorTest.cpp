#include "DblVector.h"
#include "Vector.h"
#include "Vector4.h"

#include "foundation/GeometryExpect.h"

#include <CGAL/Simple_cartesian.h>
#include <CGAL/squared_distance_3.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kalvex;
using kalvex::test::RandomGeometry;
using kalvex::test::VectorNear;

namespace {

const float s_fNaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

TEST(Vector, ZeroVectorNormalisesToUnitY)
{
    Vector cZero;
    EXPECT_EQ(Vector(cZero).Normalize(), Vector(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(Vector(cZero).NormalizeApprox(), Vector(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(cZero.Normalized(), Vector(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(cZero, Vector()); // Normalized leaves the original alone
    EXPECT_EQ(Vector(cZero).SetLength(2.0f), Vector(0.0f, 2.0f, 0.0f));
    // Both operands of AngleCos normalise the same way: (0, 1, 0)·(0, 1, 0) = 1.
    EXPECT_FLOAT_EQ(cZero.AngleCos(Vector(0.0f, 5.0f, 0.0f)), 1.0f);
    EXPECT_FLOAT_EQ(Vector(0.0f, 0.0f, 3.0f).AngleCos(cZero), 0.0f);
    // (−0, 0, 0) has length exactly 0 too.
    EXPECT_EQ(Vector(-0.0f, 0.0f, 0.0f).Normalize(), Vector(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(DblVector().Normalize(), DblVector(0.0, 1.0, 0.0));
}

TEST(Vector, NormaliseScalesToUnitLengthAndKeepsNaN)
{
    EXPECT_TRUE(VectorNear(Vector(3.0f, 4.0f, 0.0f).Normalize(), Vector(0.6f, 0.8f, 0.0f), 1e-7f));
    // The estimate is good to about 12 bits: 1.5·2^−12 relative.
    const Vector cApprox = Vector(3.0f, 4.0f, 0.0f).NormalizeApprox();
    EXPECT_NEAR(cApprox.Length(), 1.0f, 1.5f / 4096.0f);
    EXPECT_TRUE(VectorNear(cApprox, Vector(0.6f, 0.8f, 0.0f), 1e-3f));
    // A NaN length is not zero: the NaN spreads instead of turning into (0, 1, 0).
    EXPECT_TRUE(std::isnan(Vector(s_fNaN, 0.0f, 0.0f).Normalize().y));
    EXPECT_NEAR(DblVector(1.0, 2.0, 2.0).Normalize().x, 1.0 / 3.0, 1e-15);
}

TEST(Vector, TruthValueIsFalseOnlyForExactZero)
{
    struct Case
    {
        Vector cV;
        bool bTrue;
    };
    const Case aCases[] = {
        {Vector(0.0f, 0.0f, 0.0f), false},
        {Vector(-0.0f, 0.0f, -0.0f), false},
        {Vector(0.0f, 0.0f, 1e-45f), true},
        {Vector(s_fNaN, 0.0f, 0.0f), true},
        {Vector(0.0f, -2.0f, 0.0f), true},
    };
    for (const Case &cCase : aCases)
    {
        EXPECT_EQ(bool(cCase.cV), cCase.bTrue) << cCase.cV.x << " " << cCase.cV.y << " " << cCase.cV.z;
        EXPECT_EQ(!cCase.cV, !cCase.bTrue);
        EXPECT_EQ(bool(DblVector(cCase.cV)), cCase.bTrue);
    }
    // NaN never compares equal, not even to itself.
    const Vector cNaN(s_fNaN, 0.0f, 0.0f);
    EXPECT_FALSE(cNaN == cNaN);
    EXPECT_TRUE(cNaN != cNaN);
}

TEST(Vector, PackedNormalsScaleToUnitRange)
{
    const char aChars[3] = {127, -127, 0};
    EXPECT_EQ(Vector(aChars), Vector(1.0f, -1.0f, 0.0f));
    const short aShorts[3] = {32767, 0, -32767};
    EXPECT_EQ(Vector(aShorts), Vector(1.0f, 0.0f, -1.0f));
    EXPECT_EQ(DblVector(aChars), DblVector(1.0, -1.0, 0.0));
    EXPECT_EQ(DblVector(aShorts), DblVector(1.0, 0.0, -1.0));
    const char aHalf[3] = {64, -1, 1};
    EXPECT_FLOAT_EQ(Vector(aHalf).x, 64.0f / 127.0f);
    EXPECT_DOUBLE_EQ(DblVector(aHalf).y, -1.0 / 127.0);
}

TEST(Vector, MinimumAndMaximumTakeTheArgumentOnTiesAndNaN)
{
    const Vector cThis(1.0f, 0.0f, s_fNaN);
    const Vector cOther(2.0f, -0.0f, 5.0f);
    const Vector cMin = cThis.Minimum(cOther);
    const Vector cMax = cThis.Maximum(cOther);
    EXPECT_EQ(cMin.x, 1.0f);
    EXPECT_EQ(cMax.x, 2.0f);
    // 0 and −0 tie: the argument's −0 is taken by both.
    EXPECT_TRUE(std::signbit(cMin.y));
    EXPECT_TRUE(std::signbit(cMax.y));
    // This is NaN: comparisons fail, so the argument's 5 wins.
    EXPECT_EQ(cMin.z, 5.0f);
    EXPECT_EQ(cMax.z, 5.0f);
    // The argument is NaN: it is taken as well.
    EXPECT_TRUE(std::isnan(cOther.Minimum(cThis).z));
    EXPECT_TRUE(std::isnan(DblVector(cOther).Maximum(DblVector(cThis)).z));
}

TEST(Vector, ArithmeticOperators)
{
    const Vector cA(1.0f, 2.0f, 3.0f), cB(4.0f, -5.0f, 6.0f);
    EXPECT_EQ(cA & cB, Vector(2.0f * 6.0f + 3.0f * 5.0f, 3.0f * 4.0f - 1.0f * 6.0f, -1.0f * 5.0f - 2.0f * 4.0f));
    EXPECT_EQ(cA | cB, 4.0f - 10.0f + 18.0f);
    EXPECT_EQ(cA * cB, Vector(4.0f, -10.0f, 18.0f));
    EXPECT_EQ(cB / cA, Vector(4.0f, -2.5f, 2.0f));
    EXPECT_EQ(cA + 1.0f, Vector(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(2 * cA, Vector(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(-cA, Vector(-1.0f, -2.0f, -3.0f));
    EXPECT_EQ(cA.Length2D(), std::sqrt(5.0f));
    EXPECT_EQ(Vector(3.0f, 4.0f, 12.0f).Length(), 13.0f);
    Vector cC;
    cC << cA;
    EXPECT_EQ(cC, cA);
    cC[2u] = 7.0f;
    EXPECT_EQ(cC[2], 7.0f);
    EXPECT_EQ(static_cast<const float *>(cC)[1], 2.0f);
}

TEST(Vector, DivisionByScalarMultipliesByTheReciprocal)
{
    // 10 / 3 and 10 · (1/3) round differently in single precision; the reciprocal form is
    // the specified one (one division per vector).
    const float fReciprocal = 1.0f / 3.0f;
    ASSERT_NE(10.0f / 3.0f, 10.0f * fReciprocal);
    const Vector cV(10.0f, 10.0f, 10.0f);
    const Vector cExpected(10.0f * fReciprocal, 10.0f * fReciprocal, 10.0f * fReciprocal);
    EXPECT_EQ(cV / 3.0f, cExpected);
    EXPECT_EQ(cV / 3, cExpected);
    EXPECT_EQ(cV / 3u, cExpected);
    Vector cInPlace = cV;
    cInPlace /= 3.0f;
    EXPECT_EQ(cInPlace, cExpected);
    // Division by zero is not an error: it gives infinities.
    EXPECT_TRUE(std::isinf((cV / 0.0f).x));
    EXPECT_TRUE(std::isinf((DblVector(cV) / 0).z));
}

TEST(Vector, SegmentDistanceClampsAndLineDistanceDoesNot)
{
    const Vector cA(0.0f, 0.0f, 0.0f), cB(2.0f, 0.0f, 0.0f);
    struct Case
    {
        Vector cP;
        float fSegment, fLine;
    };
    const Case aCases[] = {
        {Vector(1.0f, 3.0f, 0.0f), 3.0f, 3.0f},                // beside the segment
        {Vector(-3.0f, 4.0f, 0.0f), 5.0f, 4.0f},               // before a: distance to a
        {Vector(5.0f, 0.0f, 4.0f), 5.0f, 4.0f},                // beyond b: distance to b
        {Vector(7.0f, 0.0f, 0.0f), 5.0f, 0.0f},                // on the line, beyond b
    };
    for (const Case &cCase : aCases)
    {
        EXPECT_FLOAT_EQ(cCase.cP.DistanceFromSegment(cA, cB), cCase.fSegment);
        EXPECT_FLOAT_EQ(cCase.cP.DistanceFromLine(cA, cB), cCase.fLine);
        EXPECT_DOUBLE_EQ(DblVector(cCase.cP).DistanceFromSegment(cA, cB), cCase.fSegment);
        EXPECT_DOUBLE_EQ(DblVector(cCase.cP).DistanceFromLine(cA, cB), cCase.fLine);
    }
    EXPECT_FLOAT_EQ(Vector(5.0f, 4.0f, 0.0f).DistanceFrom(cB), 5.0f);
    // A zero-length line is not reported: the result is NaN.
    EXPECT_TRUE(std::isnan(Vector(1.0f, 1.0f, 1.0f).DistanceFromLine(cA, cA)));
}

TEST(Vector, OrthogonalisationRemovesTheParallelPart)
{
    RandomGeometry cRandom(7);
    for (int i = 0; i < 50; ++i)
    {
        const Vector cV = cRandom.InCube(3.0f);
        const Vector cN = cRandom.Direction();
        // v × (this × v) = this·|v|² − v·(v·this).
        const Vector cMade = Vector(cV).MakeOrthogonal(cN);
        EXPECT_TRUE(VectorNear(cMade, cV * cN.LengthSquare() - cN * (cN | cV), 1e-5f));
        EXPECT_NEAR(cMade | cN, 0.0f, 1e-5f);
        const Vector cTurned = Vector(cV).RotateOrthogonal(cN);
        EXPECT_NEAR(cTurned.Length(), cV.Length(), 1e-5f);
        EXPECT_NEAR(cTurned | cN, 0.0f, 1e-5f);
        EXPECT_TRUE(VectorNear(DblVector(cV).MakeOrthogonal(cN).Vec(), cMade, 1e-5f));
    }
}

TEST(Vector, TriangleDistanceInsideIsZeroWithWeightsSummingToOne)
{
    const Vector cA(0.0f, 0.0f, 0.0f), cB(1.0f, 0.0f, 0.0f), cC(0.0f, 1.0f, 0.0f);
    float aWeights[3];
    const float fD2 = Vector(0.2f, 0.3f, 0.0f).DistanceFromTriangleSquared(cA, cB, cC, aWeights);
    EXPECT_GE(fD2, 0.0f);
    EXPECT_NEAR(fD2, 0.0f, 1e-7f);
    EXPECT_NEAR(aWeights[0] + aWeights[1] + aWeights[2], 1.0f, 1e-6f);
    EXPECT_NEAR(aWeights[1], 0.2f, 1e-6f);
    EXPECT_NEAR(aWeights[2], 0.3f, 1e-6f);

    // Beyond vertex b the closest point is b itself.
    const Vector cBeyond(2.0f, -1.0f, 0.5f);
    EXPECT_FLOAT_EQ(cBeyond.DistanceFromTriangleSquared(cA, cB, cC, aWeights), (cBeyond - cB).LengthSquare());
    EXPECT_EQ(aWeights[0], 0.0f);
    EXPECT_EQ(aWeights[1], 1.0f);
    EXPECT_EQ(aWeights[2], 0.0f);

    // The weights pointer is optional.
    EXPECT_FLOAT_EQ(Vector(0.2f, 0.3f, 2.0f).DistanceFromTriangleSquared(cA, cB, cC, nullptr), 4.0f);
}

TEST(Vector, TriangleDistanceMatchesCgal)
{
    using Kernel = CGAL::Simple_cartesian<double>;
    RandomGeometry cRandom(11);
    auto ToCgal = [](const Vector &cV) { return Kernel::Point_3(cV.x, cV.y, cV.z); };
    for (int i = 0; i < 2000; ++i)
    {
        const Vector cA = cRandom.InCube(1.0f), cB = cRandom.InCube(1.0f), cC = cRandom.InCube(1.0f);
        // Skip slivers: their closest point is ill-conditioned in any precision.
        if (((cB - cA) & (cC - cA)).Length() < 0.05f)
            continue;
        // Points around the triangle, so that every region of the (s, t) plane is hit.
        const Vector cP = cRandom.InCube(2.0f);
        float aWeights[3];
        const float fD2 = cP.DistanceFromTriangleSquared(cA, cB, cC, aWeights);
        const double fReference =
            CGAL::squared_distance(ToCgal(cP), Kernel::Triangle_3(ToCgal(cA), ToCgal(cB), ToCgal(cC)));
        const double fTolerance = 1e-5 * (1.0 + fReference);
        EXPECT_NEAR(fD2, fReference, fTolerance) << "case " << i;
        // The weights rebuild the closest point: it lies at the same distance.
        const Vector cClosest = cA * aWeights[0] + cB * aWeights[1] + cC * aWeights[2];
        EXPECT_NEAR((cP - cClosest).LengthSquare(), fReference, fTolerance) << "case " << i;
        EXPECT_NEAR(aWeights[0] + aWeights[1] + aWeights[2], 1.0f, 1e-5f);
        for (float fWeight : aWeights)
        {
            EXPECT_GE(fWeight, -1e-5f);
            EXPECT_LE(fWeight, 1.0f + 1e-5f);
        }
    }
}

TEST(Vector, Relocate2DSolvesInTheBestProjectedPlane)
{
    // The documented case: in the x-y basis, (2, 3, 0) has coordinates 2 and 3, z kept.
    Vector cP(2.0f, 3.0f, 0.0f);
    cP.Relocate2D(Vector(1.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(cP.x, 2.0f);
    EXPECT_EQ(cP.y, 3.0f);
    EXPECT_EQ(cP.z, 0.0f);

    // Planes seen best along each axis: p = s·a + t·b is solved back to (s, t).
    struct Case
    {
        Vector cA, cB;
    };
    const Case aCases[] = {
        {Vector(0.0f, 1.0f, 0.2f), Vector(0.1f, 0.3f, 1.0f)},  // normal along x: drops x
        {Vector(1.0f, 0.1f, 0.2f), Vector(0.3f, 0.2f, 1.0f)},  // normal along y: drops y
        {Vector(1.0f, 0.2f, 0.1f), Vector(0.4f, 1.0f, 0.3f)},  // normal along z: drops z
        {Vector(0.0f, 1.0f, 0.0f), Vector(1.0f, 0.0f, 0.0f)},  // a has no x: the pivot moves to b
    };
    for (const Case &cCase : aCases)
    {
        const float fS = 0.3f, fT = -1.7f;
        Vector cPoint = cCase.cA * fS + cCase.cB * fT;
        cPoint.Relocate2D(cCase.cA, cCase.cB);
        EXPECT_NEAR(cPoint.x, fS, 1e-5f);
        EXPECT_NEAR(cPoint.y, fT, 1e-5f);
    }
}

TEST(Vector, Relocate2DQuadInvertsTheBilinearMap)
{
    const Vector cA(0.0f, 0.0f, 0.0f), cB(1.0f, 0.0f, 0.0f), cC(0.0f, 1.0f, 0.0f), cD(1.0f, 1.0f, 0.0f);
    Vector cCorner(1.0f, 1.0f, 9.0f);
    EXPECT_TRUE(cCorner.Relocate2DQuad(cA, cB, cC, cD));
    EXPECT_TRUE(VectorNear(cCorner, Vector(1.0f, 1.0f, 9.0f), 1e-6f)); // z untouched
    Vector cCentre(0.5f, 0.5f, 0.0f);
    cCentre.Relocate2DQuad(cA, cB, cC, cD);
    EXPECT_TRUE(VectorNear(cCentre, Vector(0.5f, 0.5f, 0.0f), 1e-6f));

    // Non-parallelogram quads in both orientations of the edges (the solver swaps its roles).
    struct Quad
    {
        Vector cA, cB, cC, cD;
    };
    const Quad aQuads[] = {
        {Vector(0.0f, 0.0f, 0.0f), Vector(2.0f, 0.1f, 0.0f), Vector(0.2f, 1.0f, 0.0f), Vector(1.5f, 1.8f, 0.0f)},
        {Vector(1.0f, 1.0f, 0.0f), Vector(1.2f, 3.0f, 0.0f), Vector(3.0f, 0.8f, 0.0f), Vector(4.0f, 3.5f, 0.0f)},
    };
    for (const Quad &cQuad : aQuads)
        for (float fU : {0.1f, 0.5f, 0.9f})
            for (float fV : {0.2f, 0.7f})
            {
                const Vector cP0 = cQuad.cA + (cQuad.cB - cQuad.cA) * fU;
                const Vector cP1 = cQuad.cC + (cQuad.cD - cQuad.cC) * fU;
                Vector cPoint = cP0 + (cP1 - cP0) * fV;
                cPoint.Relocate2DQuad(cQuad.cA, cQuad.cB, cQuad.cC, cQuad.cD);
                EXPECT_NEAR(cPoint.x, fU, 1e-4f);
                EXPECT_NEAR(cPoint.y, fV, 1e-4f);
            }
}

TEST(Vector, RelocateQuadWorksInSpace)
{
    // A bent quad in space: corners a (0,0), b (1,0), c (0,1), d (1,1) of its own frame.
    const Vector cA(0.0f, 0.0f, 1.0f), cB(1.0f, 0.5f, 1.0f), cC(-0.5f, 1.0f, 1.5f), cD(0.8f, 1.6f, 1.2f);
    const float fU = 0.3f, fV = 0.6f;
    const Vector cP0 = cA + (cB - cA) * fU;
    const Vector cP1 = cC + (cD - cC) * fU;
    Vector cPoint = cP0 + (cP1 - cP0) * fV;
    EXPECT_TRUE(cPoint.RelocateQuad(cA, cB, cC, cD));
    EXPECT_TRUE(VectorNear(cPoint, Vector(fU, fV, 0.0f), 1e-4f));
}

TEST(Vector, RelocateLeavesTheVectorUnchanged)
{
    Vector cV(1.0f, 2.0f, 3.0f);
    cV.Relocate(Vector(1.0f, 0.0f, 0.0f), Vector(0.0f, 2.0f, 0.0f), Vector(0.0f, 0.0f, 3.0f));
    EXPECT_EQ(cV, Vector(1.0f, 2.0f, 3.0f));
}

TEST(DblVector, WidensAndRoundsBack)
{
    const Vector cV(0.1f, -2.5f, 1e30f);
    const DblVector cD(cV);
    EXPECT_EQ(cD.x, double(0.1f));
    EXPECT_EQ(cD.Vec(), cV);
    EXPECT_EQ(DblVector(1.0 / 3.0, 0.0, 0.0).Vec().x, float(1.0 / 3.0));
    // The double keeps digits the float loses.
    const DblVector cSum = DblVector(1.0, 0.0, 0.0) + DblVector(1e-10, 0.0, 0.0);
    EXPECT_NE(cSum.x, 1.0);
    EXPECT_EQ(cSum.Vec().x, 1.0f);
    EXPECT_EQ((DblVector(1.0, 2.0, 3.0) & DblVector(0.0, 0.0, 1.0)), DblVector(2.0, -1.0, 0.0));
    EXPECT_EQ(2.0 * DblVector(1.0, 2.0, 3.0), DblVector(2.0, 4.0, 6.0));
}

TEST(Vector4, EqualityIgnoresW)
{
    EXPECT_TRUE(Vector4(1.0f, 2.0f, 3.0f, 4.0f) == Vector4(1.0f, 2.0f, 3.0f, 5.0f));
    EXPECT_FALSE(Vector4(1.0f, 2.0f, 3.0f, 4.0f) != Vector4(1.0f, 2.0f, 3.0f, 5.0f));
    EXPECT_TRUE(Vector4(1.0f, 2.0f, 3.0f, 4.0f) != Vector4(1.0f, 2.0f, 3.5f, 4.0f));
    const Vector4 cDefault;
    EXPECT_EQ(cDefault.w, 0.0f);
    EXPECT_EQ(cDefault, Vector4(0.0f, 0.0f, 0.0f, 0.0f));
}
