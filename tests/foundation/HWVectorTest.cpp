/*
 * Checks the four-lane vector against hand-worked numbers, and against the scalar Vector and the
 * library floor on seeded random input. Cases go in through one of the constructors and come out
 * through Store, Vector, Vector4 or float, so the lane order settled by the first test underlies
 * the rest. Exact operations are compared exactly; results built on a reciprocal root estimate get
 * a tolerance. HWVectorFallbackTest.cpp includes this source to run the same cases without SSE3,
 * so nothing here may depend on that instruction set.
 */
#include "HWVector.h"

#include "foundation/GeometryExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using kalvex::Vector;
using kalvex::Vector4;
using kalvex::test::RandomGeometry;
using kalvex::test::VectorNear;

namespace {

// The array sits in a struct because a function can return a struct by value but not a bare array.
struct Lanes
{
    float a[4];
};

// Store writes lane 0 to a[0], so the indices are lane numbers and not x, y, z order: the x of a
// Vector is found in a[3].
Lanes LanesOf(const HWVector &cV)
{
    Lanes cLanes;
    cV.Store(cLanes.a);
    return cLanes;
}

} // namespace

// Construction from a Vector or from four floats puts x in lane 3, while the pointer form copies
// memory in order. So (1, 2, 3) is stored as 0, 3, 2, 1, and float(), which reads lane 0, gives w
// for the four-float form.
TEST(HWVector, LaneOrderAgainstVectorIsReversedButPointerFormsAreNot)
{
    const HWVector cFromVector(Vector(1.0f, 2.0f, 3.0f));
    const Lanes cLanes = LanesOf(cFromVector);
    EXPECT_EQ(cLanes.a[0], 0.0f);
    EXPECT_EQ(cLanes.a[1], 3.0f);
    EXPECT_EQ(cLanes.a[2], 2.0f);
    EXPECT_EQ(cLanes.a[3], 1.0f);
    EXPECT_EQ(Vector(cFromVector), Vector(1.0f, 2.0f, 3.0f));

    const HWVector cFour(1.0f, 2.0f, 3.0f, 4.0f);
    const Vector4 cAsVector4 = cFour;
    EXPECT_EQ(cAsVector4.x, 1.0f);
    EXPECT_EQ(cAsVector4.w, 4.0f);
    EXPECT_EQ(float(cFour), 4.0f);

    // Loading starts at the second element, so the lanes become 5, 6, 7, 8. Read as a Vector, x
    // comes from lane 3, hence (8, 7, 6).
    const float aMemory[5] = {9.0f, 5.0f, 6.0f, 7.0f, 8.0f};
    const HWVector cLoaded(aMemory + 1); // unaligned on purpose
    EXPECT_EQ(float(cLoaded), 5.0f);
    EXPECT_EQ(Vector(cLoaded), Vector(8.0f, 7.0f, 6.0f));

    HWVector cFilled;
    cFilled.Fill(Vector(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(Vector(cFilled), Vector(4.0f, 5.0f, 6.0f));
    cFilled.Load(2.5f);
    EXPECT_EQ(Vector4(cFilled), Vector4(2.5f, 2.5f, 2.5f, 2.5f));
    EXPECT_EQ(Vector4(cFilled).w, 2.5f);
    cFilled.setZero();
    EXPECT_EQ(Vector(cFilled), Vector());
    EXPECT_EQ(float(HWVector(7.0f)), 7.0f);
}

TEST(HWVector, LengthHasTheRootInLaneZeroOnly)
{
    // The squared length 9 + 16 = 25 fills all four lanes and the root replaces lane 0 alone, so a
    // reader of any other lane gets the square.
    const HWVector cV(Vector(3.0f, 4.0f, 0.0f));
    const Lanes cLength = LanesOf(cV.Length());
    EXPECT_EQ(cLength.a[0], 5.0f);
    EXPECT_EQ(cLength.a[1], 25.0f);
    EXPECT_EQ(cLength.a[2], 25.0f);
    EXPECT_EQ(cLength.a[3], 25.0f);
    // Squared length and dot products include lane 0 (w).
    const Lanes cSquared = LanesOf(HWVector(1.0f, 2.0f, 3.0f, 4.0f).LengthSquared());
    for (float fLane : cSquared.a)
        EXPECT_EQ(fLane, 30.0f);
    // 1 + 2 + 3 − 4 = 2: the negative last component shows that the fourth product is summed too.
    const Lanes cDot = LanesOf(HWVector(1.0f, 2.0f, 3.0f, 4.0f) | HWVector(1.0f, 1.0f, 1.0f, -1.0f));
    for (float fLane : cDot.a)
        EXPECT_EQ(fLane, 2.0f);
}

TEST(HWVector, FloorRoundsDownInEveryLane)
{
    // 8388609 is 2^23 + 1. From 2^23 on a float has no fraction bits, so such a value must pass
    // through unchanged.
    const float aLanes[4] = {-1.5f, -0.0f, 2.0f, 8388609.0f};
    const Lanes cFloor = LanesOf(HWVector(aLanes).Floor());
    EXPECT_EQ(cFloor.a[0], -2.0f);
    EXPECT_EQ(cFloor.a[1], 0.0f);
    EXPECT_FALSE(std::signbit(cFloor.a[1])); // −0 comes back as +0
    EXPECT_EQ(cFloor.a[2], 2.0f);
    EXPECT_EQ(cFloor.a[3], 8388609.0f);
    // Against the library floor over a spread of values, below and above 2^23.
    RandomGeometry cRandom(31);
    for (int i = 0; i < 1000; ++i)
    {
        // Every third round widens lane 0 to ±1e8 to reach values beyond 2^23. Lanes 2 and 3 walk
        // through halves up to 499.5 and quarters down to −249.75, which hits whole numbers
        // exactly.
        const float fScale = (i % 3 == 0) ? 1e8f : 100.0f;
        const float aIn[4] = {cRandom.Uniform(-fScale, fScale), cRandom.Uniform(-1.0f, 1.0f), float(i) * 0.5f,
                              -float(i) * 0.25f};
        const Lanes cOut = LanesOf(HWVector(aIn).Floor());
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(cOut.a[k], std::floor(aIn[k]) + 0.0f) << aIn[k];
    }
}

TEST(HWVector, NormalizeUsesTheEstimate)
{
    HWVector cV(Vector(3.0f, 4.0f, 0.0f));
    cV.Normalize();
    const Vector cNormal = cV;
    // Within 2^−11 relative, and not necessarily exactly 1.
    EXPECT_NEAR(cNormal.Length(), 1.0f, 1.0f / 2048.0f);
    EXPECT_TRUE(VectorNear(cNormal, Vector(0.6f, 0.8f, 0.0f), 1e-3f));
    // A zero vector has no direction: the result is NaN in all four lanes, not zero and not an
    // error, so a caller has to rule out zero length first.
    HWVector cZero(Vector(0.0f, 0.0f, 0.0f));
    cZero.Normalize();
    for (float fLane : LanesOf(cZero).a)
        EXPECT_TRUE(std::isnan(fLane));
}

TEST(HWVector, CrossAndShiftsMatchVector)
{
    EXPECT_EQ(Vector(HWVector(Vector(1.0f, 0.0f, 0.0f)) & HWVector(Vector(0.0f, 1.0f, 0.0f))), Vector(0.0f, 0.0f, 1.0f));
    // The shifts rotate x, y and z among themselves and leave w in place: left gives (y, z, x, w),
    // right gives (z, x, y, w).
    const HWVector cV(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(Vector4(cV.ShiftLeft()), Vector4(2.0f, 3.0f, 1.0f, 4.0f));
    EXPECT_EQ(Vector4(cV.ShiftLeft()).w, 4.0f);
    EXPECT_EQ(Vector4(cV.ShiftRight()), Vector4(3.0f, 1.0f, 2.0f, 4.0f));
    HWVector cOut;
    cV.ShiftRight(cOut);
    EXPECT_EQ(Vector(cOut), Vector(3.0f, 1.0f, 2.0f));
    cV.ShiftLeft(cOut);
    HWVector cInPlace = cV;
    cInPlace.ShiftLeftInPlace();
    EXPECT_EQ(Vector4(cInPlace), Vector4(cOut));
    // Lane 0 of a cross product is w·w' − w·w' = 0.
    EXPECT_EQ(Vector4(cV & HWVector(5.0f, 6.0f, 7.0f, 8.0f)).w, 0.0f);

    RandomGeometry cRandom(37);
    for (int i = 0; i < 100; ++i)
    {
        const Vector cA = cRandom.InCube(4.0f), cB = cRandom.InCube(4.0f);
        EXPECT_TRUE(VectorNear(Vector(HWVector(cA) & HWVector(cB)), cA & cB, 1e-5f));
        EXPECT_NEAR(float(HWVector(cA) | HWVector(cB)), cA | cB, 1e-5f);
    }
}

TEST(HWVector, LaneArithmeticAndMinimumRule)
{
    const HWVector cA(1.0f, 2.0f, 3.0f, 4.0f), cB(2.0f, 2.0f, 2.0f, 2.0f);
    EXPECT_EQ(Vector4(cA + cB), Vector4(3.0f, 4.0f, 5.0f, 6.0f));
    EXPECT_EQ(Vector4(cA - cB).w, 2.0f);
    EXPECT_EQ(Vector4(cA * cB), Vector4(2.0f, 4.0f, 6.0f, 8.0f));
    EXPECT_EQ(Vector4(cA / cB), Vector4(0.5f, 1.0f, 1.5f, 2.0f));
    EXPECT_EQ(Vector4(cA * 3.0f), Vector4(3.0f, 6.0f, 9.0f, 12.0f));
    HWVector cC = cA;
    // Plus 2, minus 2, times 2 and divided by 2 are exact for these values and cancel out, so the
    // final doubling alone remains.
    cC += cB;
    cC -= cB;
    cC *= cB;
    cC /= cB;
    cC *= 2.0f;
    EXPECT_EQ(Vector4(cC), Vector4(2.0f, 4.0f, 6.0f, 8.0f));
    EXPECT_EQ(Vector4(cC).w, 8.0f);

    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const HWVector cWithNaN(fNaN, 1.0f, 5.0f, 0.0f);
    const HWVector cOther(3.0f, fNaN, 4.0f, 0.0f);
    // With a NaN on either side the argument's lane is taken, so the operands cannot be swapped
    // freely: NaN against 3 gives 3, but 1 against NaN gives NaN.
    const Vector4 cMin = cWithNaN.Minimum(cOther);
    EXPECT_EQ(cMin.x, 3.0f);            // this is NaN: the argument's lane
    EXPECT_TRUE(std::isnan(cMin.y));    // the argument is NaN: its lane as well
    EXPECT_EQ(cMin.z, 4.0f);
    const Vector4 cMax = cWithNaN.Maximum(cOther);
    EXPECT_EQ(cMax.x, 3.0f);
    EXPECT_TRUE(std::isnan(cMax.y));
    EXPECT_EQ(cMax.z, 5.0f);
}

TEST(HWVector, DistanceFromLine)
{
    const HWVector cA(Vector(0.0f, 0.0f, 0.0f)), cB(Vector(1.0f, 0.0f, 0.0f));
    // The estimate's relative error is at most 1.5·2^−12.
    EXPECT_NEAR(HWVector(Vector(0.0f, 5.0f, 0.0f)).DistanceFromLine(cA, cB), 5.0f, 5.0f * 1.5f / 4096.0f);
    // A point on the line itself gives NaN, not 0, so a caller that can meet this case has to
    // handle it.
    EXPECT_TRUE(std::isnan(HWVector(Vector(3.0f, 0.0f, 0.0f)).DistanceFromLine(cA, cB)));
    RandomGeometry cRandom(41);
    for (int i = 0; i < 100; ++i)
    {
        const Vector cP = cRandom.InCube(5.0f), cLineA = cRandom.InCube(5.0f), cLineB = cRandom.InCube(5.0f);
        const float fExact = cP.DistanceFromLine(cLineA, cLineB);
        // The absolute part of the tolerance keeps the bound usable for points close to the line,
        // where the relative part shrinks towards zero.
        EXPECT_NEAR(HWVector(cP).DistanceFromLine(cLineA, cLineB), fExact, 1e-3f * fExact + 1e-4f);
    }
}

TEST(HWVector, IntegerStores)
{
    const float aLanes[4] = {1.0f, -1.0f, 0.5f, 0.0f};
    int aInts[4];
    // The scale is 32740, so 0.5 becomes 16370. The pointer form and the integer store both follow
    // lane order, so aInts[i] belongs to aLanes[i].
    HWVector(aLanes).StoreNormalAsInt(aInts);
    EXPECT_EQ(aInts[0], 32740);
    EXPECT_EQ(aInts[1], -32740);
    EXPECT_EQ(aInts[2], 16370);
    EXPECT_EQ(aInts[3], 0);
    // Round to nearest, ties to even.
    const float aHalves[4] = {0.5f, 1.5f, -2.5f, 2.4f};
    HWVector(aHalves).StoreAsInt(aInts);
    EXPECT_EQ(aInts[0], 0);
    EXPECT_EQ(aInts[1], 2);
    EXPECT_EQ(aInts[2], -2);
    EXPECT_EQ(aInts[3], 2);
}
