// Ordered Euler conversions for the twelve axis sequences and the spherical order.
#include "core/math/KPqxRotationOrder.h"

#include "KPqxMathOracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_rotation_order_test {

// Turns angles in degrees into matrices and reads the angles back, using rotation products from
// the oracle header as an independent reference. The first test covers the twelve axis sequences
// by index, the second the spherical order, and the third the free functions that take a rotation
// order value. Since one rotation can have several angle triples, most round trips rebuild a
// matrix from the angles read and compare the matrices. The random cases use fixed seeds, so a
// failing case comes back on the next run.
TEST(KPqxRotationOrder, OrderedAnglesAgainstEigen)
{
    KPqxMatrix lOrdered, lXyz;
    lOrdered.SetEulerOrdered(10, 20, 30, 0);
    lXyz.SetEulerXYZ(KPqxVector4(10, 20, 30, 0));
    EXPECT_TRUE(Near(lOrdered, Part3(lXyz)));

    // Index 10 takes the X angle from slot 0 and the Z angle from slot 2. Index 1 turns about X
    // twice, so slots 0 and 2 both belong to X.
    const double lSlots[3] = {10, 20, 30};
    KPqxMatrix lZyx;
    KPqxRotationOrder(10).EulerToMatrix(lSlots, lZyx);
    EXPECT_TRUE(Near(lZyx, Rz(30) * Ry(20) * Rx(10)));
    KPqxMatrix lXyx;
    lXyx.SetEulerOrdered(10, 20, 30, 1);
    EXPECT_TRUE(Near(lXyx, Rx(10) * Ry(20) * Rx(30)));

    // Indices outside 0 to 11 act as XYZ, both when building and when reading.
    for (int lIndex : {12, 13, 99, -1}) {
        KPqxMatrix m;
        m.SetEulerOrdered(10, 20, 30, lIndex);
        EXPECT_TRUE(Near(m, Part3(lXyz))) << lIndex;
        const KPqxVector4 a = lXyz.GetEulerOrdered(lIndex);
        EXPECT_NEAR(a[0], 10, 1e-9);
        EXPECT_NEAR(a[2], 30, 1e-9);
    }

    std::mt19937 lRandom(1209);
    std::uniform_real_distribution<double> lAngle(-180.0, 180.0);
    for (int lIndex = 0; lIndex < 12; ++lIndex)
        for (int i = 0; i < 500; ++i) {
            KPqxMatrix m;
            m.SetEulerOrdered(lAngle(lRandom), lAngle(lRandom), lAngle(lRandom), lIndex);
            KPqxMatrix lBack;
            // The angles may differ from those put in: for XYZ, (10, 20, 30) and (190, 160, 210)
            // are the same rotation.
            lBack.SetEulerOrdered(m.GetEulerOrdered(lIndex), lIndex);
            ASSERT_TRUE(Near(lBack, Part3(m), 1e-9)) << "index " << lIndex;
        }

    KPqxMatrix lGimbal;
    // At a middle angle of 90 the outer two turns share one axis, so 10 and 30 can't be told
    // apart. Only the rebuilt matrix can be compared.
    lGimbal.SetEulerOrdered(10, 90, 30, 0);
    const KPqxVector4 lGimbalAngles = lGimbal.GetEulerOrdered(0);
    EXPECT_EQ(lGimbalAngles[2], 0.0) << "the second branch puts the turn on a1";
    KPqxMatrix lGimbalBack;
    lGimbalBack.SetEulerOrdered(lGimbalAngles, 0);
    EXPECT_TRUE(Near(lGimbalBack, Part3(lGimbal), 1e-9));
}

TEST(KPqxRotationOrder, TheSphericalOrder)
{
    const KPqxRotationOrder lSpheric(KPqxRotationOrder::eSpheric);
    const double lZero[3] = {0, 0, 0};
    KPqxMatrix m;
    lSpheric.EulerToMatrix(lZero, m);
    EXPECT_TRUE(Near(m, Eigen::Matrix3d::Identity()));
    // Starting from ones shows that the zeros below were really written.
    double a[3] = {1, 1, 1};
    lSpheric.MatrixToEuler(m, a);
    EXPECT_EQ(a[0], 0.0);
    EXPECT_EQ(a[1], 0.0);
    EXPECT_EQ(a[2], 0.0);

    const double lGiven[3] = {13.2, 24.35, 7.57};
    lSpheric.EulerToMatrix(lGiven, m);
    lSpheric.MatrixToEuler(m, a);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(a[k], lGiven[k], 1e-9) << k;

    KPqxMatrix lBackwards;
    // This diagonal is a half turn about Z, and it reads as exactly 180 in all three slots.
    lBackwards.SetDiagonal(KPqxVector3(-1, -1, 1));
    lSpheric.MatrixToEuler(lBackwards, a);
    EXPECT_EQ(a[0], 180.0);
    EXPECT_EQ(a[1], 180.0);
    EXPECT_EQ(a[2], 180.0);

    // Rotations of swings near the edge of the formula's range never give NaN.
    std::mt19937 lRandom(7);
    std::uniform_real_distribution<double> lAngle(-179.0, 179.0);
    for (int i = 0; i < 20000; ++i) {
        const double lIn[3] = {lAngle(lRandom), lAngle(lRandom), lAngle(lRandom)};
        lSpheric.EulerToMatrix(lIn, m);
        lSpheric.MatrixToEuler(m, a);
        ASSERT_TRUE(std::isfinite(a[0]) && std::isfinite(a[1]) && std::isfinite(a[2])) << i;
    }
    // The values sit on 45 degrees and just to either side of it. Only finiteness is asked for,
    // not the original angles.
    for (double y : {45.0, 45.0000001, 44.9999999})
        for (double z : {45.0, -45.0}) {
            const double lIn[3] = {0, y, z};
            lSpheric.EulerToMatrix(lIn, m);
            lSpheric.MatrixToEuler(m, a);
            EXPECT_TRUE(std::isfinite(a[1]) && std::isfinite(a[2])) << y << " " << z;
        }
}

TEST(KPqxRotationOrder, ByRotationOrderValues)
{
    const double lSlots[3] = {10, 20, 30};
    for (int lOrder = 0; lOrder <= 6; ++lOrder) {
        KPqxMatrix lDirect;
        // An order value maps to the index twice as large: order 5 gives index 10, the ZYX case
        // above.
        KPqxRotationOrder(2 * lOrder).EulerToMatrix(lSlots, lDirect);
        const KPqxMatrix lByOrder = KPqxEulerToMatrixByOrder(lOrder, lSlots);
        EXPECT_TRUE(Near(lByOrder, Part3(lDirect))) << lOrder;
        EXPECT_EQ(lByOrder.GetRow(3), KPqxVector4(0, 0, 0, 1));

        // Back from an affine matrix with scaling.
        KPqxAffineMatrix lScaled;
        // Rows scaled by 2, 3 and 4 must still yield the angles of the unscaled rotation, so the
        // reading has to take the scale out.
        lScaled.ScaleRows(lByOrder, KPqxVector3(2, 3, 4));
        double a[3];
        KPqxMatrixToEulerByOrder(lOrder, lScaled, a);
        KPqxMatrix lAgain = KPqxEulerToMatrixByOrder(lOrder, a);
        EXPECT_TRUE(Near(lAgain, Part3(lByOrder), 1e-9)) << lOrder;
    }
    const KPqxMatrix lOther = KPqxEulerToMatrixByOrder(9, lSlots);
    EXPECT_TRUE(Near(lOther, Part3(KPqxEulerToMatrixByOrder(0, lSlots)))) << "other values act as Euler XYZ";
}

} // namespace pqx_rotation_order_test
