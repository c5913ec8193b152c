/*
 * Checks rigid motions stored as a pair of quaternions, a real part for the rotation and a dual
 * part that also carries the translation. The tests build a motion from a translation, a pivot, a
 * matrix or screw parameters, then compare it by its effect on points or by its eight components.
 * Powers and interpolation are checked against the screw form, in which a motion is a turn about
 * an axis plus a shift along it.
 */
#include "DualQuaternion.h"

#include "foundation/GeometryExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kalvex;
using kalvex::test::RandomGeometry;
using kalvex::test::VectorNear;
using kalvex::test::s_fPi;

namespace {


// Compares component by component, 0 to 3 in the real part and 4 to 7 in the dual part, and names
// the first that differs. The negated <= makes a NaN fail, which a plain > would let through. A
// tolerance of 0 asks for equal values. The sign counts: q and −q describe the same motion but do
// not match here.
testing::AssertionResult DualNear(const DualQuaternion &cActual, const DualQuaternion &cExpected, float fTolerance)
{
    for (int i = 0; i < 8; ++i)
        if (!(std::fabs(cActual[i] - cExpected[i]) <= fTolerance))
            return testing::AssertionFailure() << "component " << i << " is " << cActual[i] << ", expected "
                                               << cExpected[i];
    return testing::AssertionSuccess();
}

} // namespace

TEST(DualQuaternion, RotationThenTranslation)
{
    const Vector cT(1.0f, -2.0f, 3.0f);
    const Quaternion cR(Vector(0.3f, 1.0f, -0.5f), 1.2f);
    const DualQuaternion cQ(cT, cR);
    EXPECT_TRUE(VectorNear(cQ.Translation(), cT, 1e-6f));
    const Vector cP(0.5f, 4.0f, -1.0f);
    EXPECT_TRUE(VectorNear(cQ.Transform(cP), cR.Transform(cP) + cT, 1e-5f));
    // The matrix works on row vectors, so the translation sits in row 3. It cannot tell q from −q;
    // the way back yields the form with the positive real part, here cos(0.6) ≈ 0.83, which is why
    // the components can be compared directly.
    const Matrix cM = cQ.ToMatrix();
    EXPECT_TRUE(VectorNear(Vector(cM(3, 0), cM(3, 1), cM(3, 2)), cT, 1e-6f));
    EXPECT_EQ(cM(3, 3), 1.0f);
    EXPECT_TRUE(VectorNear(cP * cM, cQ.Transform(cP), 1e-5f));
    // And back from the matrix.
    EXPECT_TRUE(DualNear(DualQuaternion(cM), cQ, 1e-6f));
}

TEST(DualQuaternion, RotationAboutAPivotKeepsThePivot)
{
    const Vector cPivot(2.0f, 1.0f, -3.0f);
    // The first argument is a fixed point, not a translation. Turning (2, 1, −3) by 90° about z
    // gives (−1, 2, −3), so the motion has to add (3, −1, 0) to bring the pivot back.
    const DualQuaternion cQ(cPivot, Vector(0.0f, 0.0f, 1.0f), s_fPi / 2.0f);
    EXPECT_TRUE(VectorNear(cQ.Transform(cPivot), cPivot, 1e-5f));
    // A point one unit along x from the pivot turns to one unit along y.
    EXPECT_TRUE(VectorNear(cQ.Transform(cPivot + Vector(1.0f, 0.0f, 0.0f)), cPivot + Vector(0.0f, 1.0f, 0.0f), 1e-5f));
}

TEST(DualQuaternion, ScrewOfATranslation)
{
    const DualQuaternion cQ(Vector(2.0f, 0.0f, 0.0f), Quaternion());
    // Preset to values that no expectation below accepts, so an output that ToScrew failed to
    // write would show up.
    float fAngle = -1.0f, fDisplacement = -1.0f;
    Vector cDirection, cMoment(9.0f, 9.0f, 9.0f);
    cQ.ToScrew(fAngle, fDisplacement, cDirection, cMoment);
    EXPECT_EQ(fAngle, 0.0f);
    EXPECT_FLOAT_EQ(fDisplacement, 2.0f);
    EXPECT_EQ(cDirection, Vector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(cMoment, Vector());
    DualQuaternion cHalf = cQ;
    // Changes the object in place and scales the screw: half of the displacement 2 along the same
    // direction is 1.
    cHalf.Power(0.5f);
    EXPECT_TRUE(DualNear(cHalf, DualQuaternion(Vector(1.0f, 0.0f, 0.0f), Quaternion()), 1e-6f));
}

TEST(DualQuaternion, ScrewDegenerateCases)
{
    float fAngle, fDisplacement;
    Vector cDirection, cMoment;
    // The identity: no rotation and a translation too short to have a direction.
    DualQuaternion().ToScrew(fAngle, fDisplacement, cDirection, cMoment);
    EXPECT_EQ(fAngle, 0.0f);
    EXPECT_EQ(fDisplacement, 0.0f);
    EXPECT_EQ(cDirection, Vector());
    // A turn by 2π (real part −1): the vector part is zero, so there is no axis.
    const DualQuaternion cFullTurn(Quaternion(-1.0f, 0.0f, 0.0f, 0.0f), Quaternion(0.0f, 0.0f, 0.0f, 0.0f));
    cFullTurn.ToScrew(fAngle, fDisplacement, cDirection, cMoment);
    // The angle is still 2·acos(−1) = 2π although no axis can be given, so a nonzero angle does
    // not guarantee a direction of unit length.
    EXPECT_FLOAT_EQ(fAngle, 2.0f * s_fPi);
    EXPECT_EQ(fDisplacement, 0.0f);
    EXPECT_EQ(cDirection, Vector());
    EXPECT_EQ(cMoment, Vector());
}

TEST(DualQuaternion, ScrewParametersRoundTrip)
{
    RandomGeometry cRandom(23);
    for (int i = 0; i < 100; ++i)
    {
        // Angles from 0.1 to 3 keep away from 0, where the axis is lost in rounding, and below π,
        // so the real part cos(angle / 2) stays positive.
        const DualQuaternion cQ(cRandom.InCube(5.0f), Quaternion(cRandom.Direction(), cRandom.Uniform(0.1f, 3.0f)));
        float fAngle, fDisplacement;
        Vector cDirection, cMoment;
        cQ.ToScrew(fAngle, fDisplacement, cDirection, cMoment);
        EXPECT_NEAR(cDirection.Length(), 1.0f, 1e-5f);
        EXPECT_NEAR(cDirection | cMoment, 0.0f, 1e-4f); // Plücker coordinates of the axis
        EXPECT_TRUE(DualNear(DualQuaternion(fAngle, fDisplacement, cDirection, cMoment), cQ, 2e-5f)) << "case " << i;
        DualQuaternion cPowered = cQ;
        EXPECT_TRUE(DualNear(cPowered.Power(1.0f), cQ, 2e-5f));
        // Two half steps make the whole motion.
        DualQuaternion cHalf = cQ;
        cHalf.Power(0.5f);
        // The tolerance is wider than above because the rounding errors of both factors add up in
        // the product.
        EXPECT_TRUE(DualNear(cHalf * cHalf, cQ, 5e-5f)) << "case " << i;
    }
}

TEST(DualQuaternion, SlerpFollowsTheScrew)
{
    const DualQuaternion cIdentity;
    const DualQuaternion cQuarter(Vector(), Quaternion(Vector(0.0f, 0.0f, 1.0f), s_fPi / 2.0f));
    const DualQuaternion cEighth(Vector(), Quaternion(Vector(0.0f, 0.0f, 1.0f), s_fPi / 4.0f));
    EXPECT_TRUE(DualNear(cIdentity.Slerp(cQuarter, 0.5f), cEighth, 1e-6f));

    const DualQuaternion cA(Vector(1.0f, 2.0f, 0.0f), Quaternion(Vector(1.0f, 0.0f, 0.0f), 0.4f));
    const DualQuaternion cB(Vector(-1.0f, 0.5f, 3.0f), Quaternion(Vector(0.2f, 1.0f, 0.0f), 1.4f));
    // The factor weighs the argument: 0 gives this motion and 1 gives the other.
    EXPECT_TRUE(DualNear(cA.Slerp(cB, 0.0f), cA, 1e-5f));
    EXPECT_TRUE(DualNear(cA.Slerp(cB, 1.0f), cB, 1e-5f));
    const DualQuaternion cCopy = cA;
    cA.Slerp(cB, 0.3f);
    // The result of the call above is dropped deliberately; tolerance 0 shows that interpolating
    // leaves its operand unchanged.
    EXPECT_TRUE(DualNear(cA, cCopy, 0.0f));
}

TEST(DualQuaternion, NormaliseRestoresTheUnitForm)
{
    const DualQuaternion cUnit(Vector(3.0f, -1.0f, 2.0f), Quaternion(Vector(1.0f, 1.0f, 0.0f), 0.7f));
    DualQuaternion cScaled = cUnit * 3.0f;
    EXPECT_TRUE(DualNear(cScaled.Normalize(), cUnit, 1e-6f));
    // A dual part with a component along the real part loses it.
    DualQuaternion cSkewed(cUnit.real, cUnit.dual + cUnit.real * 0.25f);
    // A unit dual quaternion needs a real part of length 1 and a dual part perpendicular to it.
    // Here real·dual is 0.25, so taking 0.25·real off the dual part restores the original.
    cSkewed.Normalize();
    EXPECT_NEAR(cSkewed.real | cSkewed.dual, 0.0f, 1e-6f);
    EXPECT_TRUE(DualNear(cSkewed, cUnit, 1e-6f));
}

TEST(DualQuaternion, ConjugatesIndexingAndProducts)
{
    const DualQuaternion cQ(Quaternion(1.0f, 2.0f, 3.0f, 4.0f), Quaternion(5.0f, 6.0f, 7.0f, 8.0f));
    DualQuaternion cC = cQ;
    cC.Conjugate();
    EXPECT_TRUE(DualNear(cC, DualQuaternion(Quaternion(1, -2, -3, -4), Quaternion(5, -6, -7, -8)), 0.0f));
    // The conjugates work in place, so each check starts again from cQ.
    cC = cQ;
    cC.DualConjugate();
    EXPECT_TRUE(DualNear(cC, DualQuaternion(Quaternion(1, 2, 3, 4), Quaternion(-5, -6, -7, -8)), 0.0f));
    cC = cQ;
    cC.DoubleConjugate();
    EXPECT_TRUE(DualNear(cC, DualQuaternion(Quaternion(1, -2, -3, -4), Quaternion(-5, 6, 7, 8)), 0.0f));
    EXPECT_EQ(cQ[7], 8.0f);
    // An index outside 0 to 7 reads as 0 and raises no error.
    EXPECT_EQ(cQ[8], 0.0f);
    EXPECT_EQ(cQ[-1], 0.0f);
    // The product applies the right operand first.
    const DualQuaternion cRotate(Vector(), Quaternion(Vector(0.0f, 0.0f, 1.0f), s_fPi / 2.0f));
    const DualQuaternion cShift(Vector(1.0f, 0.0f, 0.0f), Quaternion());
    // The origin is shifted to (1, 0, 0) first and then turned by 90° to (0, 1, 0); the other
    // order would leave it at (1, 0, 0).
    EXPECT_TRUE(VectorNear((cRotate * cShift).Transform(Vector()), Vector(0.0f, 1.0f, 0.0f), 1e-6f));
    // The inverse of a unit dual quaternion undoes it.
    const DualQuaternion cMotion(Vector(1.0f, 2.0f, 3.0f), Quaternion(Vector(0.0f, 1.0f, 1.0f), 0.5f));
    DualQuaternion cInverse = cMotion;
    cInverse.Invert();
    EXPECT_TRUE(DualNear(cMotion * cInverse, DualQuaternion(), 1e-6f));
    EXPECT_TRUE(DualNear(cMotion + cMotion - cMotion, cMotion, 1e-6f));
}
