// Vectors and quaternions: tolerant and exact equality, normalisation, products, the clearing
// of non-finite values, and quaternion products against Eigen's.
#include "core/math/KPqxQuaternion.h"

#include "core/math/KPqxMathFunctions.h"
#include "core/math/KPqxMatrix.h"
#include "core/memory/KPqxArray.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace pqxsdk_2012_0;

namespace pqx_vector_test {

// Checks vector and quaternion arithmetic with small hand-worked values, and quaternion products
// against Eigen on random input. ExpectVector compares all four components, because the operations
// differ in how they treat w: some ignore it, some keep it, some set it to 1 and some compute with
// it. Zero, NaN and infinite inputs pin down the edge cases. The quaternion test also goes through
// KPqxMatrix and Euler angles and back, which ties the conventions of these types together.
void ExpectVector(const KPqxVector4 &v, double x, double y, double z, double w)
{
    EXPECT_DOUBLE_EQ(v[0], x);
    EXPECT_DOUBLE_EQ(v[1], y);
    EXPECT_DOUBLE_EQ(v[2], z);
    EXPECT_DOUBLE_EQ(v[3], w);
}

TEST(KPqxVector, FourVectors)
{
    // The tolerance is one millionth, inclusive: a z difference of 0.000001 still counts as equal,
    // 0.0000011 does not.
    EXPECT_TRUE(KPqxVector4(1, 2, 0, 0) == KPqxVector4(1, 2, 0.000001, 9)) << "w is not compared";
    EXPECT_TRUE(KPqxVector4(1, 2, 0, 0) != KPqxVector4(1, 2, 0.0000011, 0));
    const double lNaN = std::numeric_limits<double>::quiet_NaN();
    // Every ordered comparison with NaN is false, so the equality has to look for a difference
    // beyond the tolerance rather than one within it to give this result.
    EXPECT_TRUE(KPqxVector4(1, 2, lNaN, 0) == KPqxVector4(1, 2, 5, 0)) << "a difference that is no number";

    // A zero length leaves the vector as it is instead of dividing by it.
    KPqxVector4 lZero(0, 0, 0, 7);
    lZero.Normalize();
    ExpectVector(lZero, 0, 0, 0, 7);
    // The length is 5, from x, y and z alone; w is neither counted nor scaled.
    KPqxVector4 lSome(3, 0, 4, 2);
    lSome.Normalize();
    ExpectVector(lSome, 0.6, 0, 0.8, 2);
    KPqxVector4 lTarget(9, 9, 9, 5);
    // The target keeps its own w of 5 and does not take the 1 of the argument.
    lTarget.SetNormalized(KPqxVector4(0, 3, 4, 1));
    ExpectVector(lTarget, 0, 0.6, 0.8, 5);

    // The cross product sets w to 1 whatever the operands hold, while division, scaling and
    // negation below work on all four components.
    ExpectVector(KPqxVector4(1, 0, 0, 5).CrossProduct(KPqxVector4(0, 1, 0, 5)), 0, 0, 1, 1);
    ExpectVector(KPqxVector4(2, 4, 8, 16) / KPqxVector4(1, 2, 4, 8), 2, 2, 2, 2);
    ExpectVector(KPqxVector4(1, 2, 3, 4) * 2.0, 2, 4, 6, 8);
    ExpectVector(-KPqxVector4(1, 2, 3, 4), -1, -2, -3, -4);
    // A w of 100 adds nothing: the root of 1 + 4 + 4 is 3.
    EXPECT_DOUBLE_EQ(KPqxVector4(1, 2, 2, 100).Length(), 3.0);
    EXPECT_DOUBLE_EQ(KPqxVector4(1, 2, 2, 100).Distance(KPqxVector4(1, 2, 0, 0)), 2.0);
    ExpectVector(KPqxVector4::Origin(), 0, 0, 0, 1);
    const double lXyz[3] = {4, 5, 6};
    ExpectVector(KPqxVector4::KPqxVector4Double3(lXyz), 4, 5, 6, 1);

    KPqxVector4 lWild(lNaN, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), lNaN);
    lWild.ZeroNonFinite();
    EXPECT_EQ(lWild[0], 0.0);
    EXPECT_EQ(lWild[1], 0.0);
    EXPECT_EQ(lWild[2], 0.0);
    // NaN is the one value unequal to itself, so this shows w was left alone.
    EXPECT_NE(lWild[3], lWild[3]) << "w stays";
    // The largest finite doubles must pass through, so the limit itself does not count as
    // infinite.
    EXPECT_EQ(KPqxZeroNonFinite(1.7976931348623157e308), 1.7976931348623157e308);
    EXPECT_EQ(KPqxZeroNonFinite(-1.7976931348623157e308), -1.7976931348623157e308);

    // Arrays search with the tolerant equality.
    KPqxArray<KPqxVector4> lArray;
    lArray.Add(KPqxVector4(1, 1, 1, 1));
    lArray.Add(KPqxVector4(2, 3, 4, 1));
    // Each offset of 1e-7 is within the tolerance and w is ignored, so the second item matches;
    // 4.1 in the next search is too far off.
    EXPECT_EQ(lArray.Find(KPqxVector4(2 + 1e-7, 3 - 1e-7, 4 + 1e-7, -50)), 1);
    EXPECT_EQ(lArray.Find(KPqxVector4(2, 3, 4.1, 1)), -1);
}

TEST(KPqxVector, TwoAndThreeVectors)
{
    EXPECT_TRUE(KPqxVector2(1, 2) != KPqxVector2(1, 2 + 1e-12)) << "exact equality";
    KPqxVector2 lTwo(3, 4);
    // Normalize returns the length from before the division.
    EXPECT_DOUBLE_EQ(lTwo.Normalize(), 5.0);
    EXPECT_DOUBLE_EQ(lTwo[0], 0.6);
    EXPECT_DOUBLE_EQ(lTwo[1], 0.8);
    KPqxVector2 lNothing;
    lNothing.Normalize();
    // Unlike the four-vector above, a pair of zero length becomes NaN.
    EXPECT_NE(lNothing[0], lNothing[0]) << "no zero test";

    const KPqxVector3 a(1, 2, 3), b(1, 2, 3.5);
    // The z values differ by 0.5: a threshold of 1.0 calls the vectors equal with 0, a threshold
    // of 0.1 does not.
    EXPECT_EQ(a.Compare(b, 1.0), 0);
    EXPECT_EQ(a.Compare(b, 0.1), 1);
    EXPECT_NE(a.Compare(b, 0.0), 0);
    EXPECT_EQ(a.Compare(KPqxVector3(1, 2, 3), 0.0), 0);
    EXPECT_DOUBLE_EQ(a.SquareDistance(b), 0.25);
    EXPECT_DOUBLE_EQ(KPqxVector3::NeutralScaling()[2], 1.0);
}

Eigen::Quaterniond AsEigen(const KPqxQuaternion &q)
{
    // Eigen's constructor takes w first, whereas KPqxQuaternion keeps it at index 3.
    return Eigen::Quaterniond(q[3], q[0], q[1], q[2]);
}

TEST(KPqxQuaternion, HamiltonProductsAndConversions)
{
    std::mt19937 lRandom(209);
    std::uniform_real_distribution<double> lUnit(-1.0, 1.0);
    const auto lRandomQuaternion = [&] {
        return KPqxQuaternion(lUnit(lRandom), lUnit(lRandom), lUnit(lRandom), lUnit(lRandom));
    };
    const KPqxQuaternion lIdentity(0, 0, 0, 1);
    for (int i = 0; i < 1000; ++i) {
        const KPqxQuaternion p = lRandomQuaternion(), q = lRandomQuaternion();
        KPqxQuaternion lResult;
        KPqxQuaternion::Product(lResult, p, q);
        const Eigen::Quaterniond lExpected = AsEigen(p) * AsEigen(q);
        ASSERT_NEAR(lResult[0], lExpected.x(), 1e-14);
        ASSERT_NEAR(lResult[1], lExpected.y(), 1e-14);
        ASSERT_NEAR(lResult[2], lExpected.z(), 1e-14);
        ASSERT_NEAR(lResult[3], lExpected.w(), 1e-14);
        // The result may be one of the operands, so Product must not overwrite a component it
        // still has to read.
        KPqxQuaternion lLeft = p, lRight = q, lSame;
        KPqxQuaternion::Product(lLeft, lLeft, q);
        KPqxQuaternion::Product(lRight, p, lRight);
        EXPECT_EQ(lLeft, lResult) << "into the left operand";
        EXPECT_EQ(lRight, lResult) << "into the right operand";
        KPqxQuaternion::Product(lSame, lIdentity, q);
        EXPECT_EQ(lSame, q);

        // From a rotation matrix and back, and the rotated Y axis.
        const KPqxQuaternion lUnitQ = p.Normalized();
        KPqxMatrix lMatrix;
        lMatrix.SetQuaternion(lUnitQ);
        KPqxQuaternion lBack;
        lBack.SetFromMatrix(lMatrix);
        // A quaternion and its negative are the same rotation, so the sign is aligned on w before
        // comparing.
        const double lSign = lBack[3] * lUnitQ[3] < 0 ? -1.0 : 1.0;
        for (int k = 0; k < 4; ++k)
            ASSERT_NEAR(lBack[k] * lSign, lUnitQ[k], 1e-12) << i;
        const KPqxVector4 lY = lUnitQ.RotatedYAxis();
        // Row 1 of the matrix holds the image of the Y axis.
        for (int k = 0; k < 3; ++k)
            ASSERT_NEAR(lY[k], lMatrix.Get(1, k), 1e-12);
    }
    const KPqxQuaternion lConjugate = KPqxQuaternion(1, 2, 3, 4).Conjugate();
    EXPECT_EQ(lConjugate, KPqxQuaternion(-1, -2, -3, 4));
    EXPECT_DOUBLE_EQ(KPqxQuaternion(1, 1, 1, 1).Length(), 2.0);

    KPqxQuaternion lArc;
    // The cross product gives (0, 0, 2), and w is the dot product plus the product of the lengths,
    // 0 + 1 * 2. Dividing by the length is left to the caller.
    lArc.SetShortestArc(KPqxVector4(1, 0, 0, 1), KPqxVector4(0, 2, 0, 1));
    EXPECT_EQ(lArc, KPqxQuaternion(0, 0, 2, 2)) << "not normalised";
    KPqxQuaternion lFromAngles;
    lFromAngles.SetEulerXYZ(10, 20, 30);
    const KPqxVector4 lAngles = lFromAngles.GetEulerXYZ();
    EXPECT_NEAR(lAngles[0], 10, 1e-10);
    EXPECT_NEAR(lAngles[1], 20, 1e-10);
    EXPECT_NEAR(lAngles[2], 30, 1e-10);
}

} // namespace pqx_vector_test
