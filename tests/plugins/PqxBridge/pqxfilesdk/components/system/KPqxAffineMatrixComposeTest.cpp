// An affine matrix from its translation, rotation and scale, and back, against Eigen.
#include "system/KPqxAffineMatrixCompose.h"

#include "../core/math/KPqxMathOracle.h"

#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_affine_matrix_compose_test {

KPqxMatrix RotationOf(const Eigen::Matrix3d &pRows)
{
    KPqxMatrix lMatrix;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            lMatrix.At(r, c) = pRows(r, c);
    return lMatrix;
}

TEST(KPqxAffineMatrixCompose, PartsMakeTheMatrixThatTransformsAPointAndComeBackOut)
{
    const Eigen::Matrix3d lRotation = Rx(30) * Ry(-50) * Rz(110);
    const KPqxVector4 lTranslation(1.5, -2, 7, 1), lScale(2, 0.5, 3, 1);
    KPqxMatrix lWithTranslation = RotationOf(lRotation);
    lWithTranslation.At(3, 0) = 99; // not part of the rotation, so not read
    const KPqxAffineMatrix lMatrix = KPqxAffineMatrixCompose(lTranslation, lWithTranslation, lScale);

    // A point is scaled, turned, then moved: p · diag(s) · R + t in the row convention.
    const Eigen::RowVector3d lPoint(0.3, -1.2, 2.5);
    const Eigen::RowVector3d lExpected =
        lPoint * Eigen::Vector3d(2, 0.5, 3).asDiagonal() * lRotation + Eigen::RowVector3d(1.5, -2, 7);
    const KPqxVector4 lMoved = lMatrix.MultNormalize(KPqxVector4(0.3, -1.2, 2.5, 1));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(lMoved[i], lExpected[i], 1e-12) << i;
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(lMatrix.Get(r, 3), r == 3 ? 1.0 : 0.0) << r;

    KPqxVector4 lT, lS;
    KPqxMatrix lR;
    KPqxAffineMatrixDecompose(lMatrix, lT, lR, lS);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(lT[i], lTranslation[i], 1e-12) << i;
        EXPECT_NEAR(lS[i], lScale[i], 1e-12) << i;
    }
    EXPECT_TRUE(Near(lR, lRotation));
    EXPECT_EQ(lR.Get(3, 0), 0.0);

    // A flattened axis keeps a zero row and a zero scale.
    KPqxAffineMatrixDecompose(KPqxAffineMatrixCompose(lTranslation, RotationOf(lRotation), KPqxVector4(1, 0, 1, 1)),
                              lT, lR, lS);
    EXPECT_EQ(lS[1], 0.0);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(lR.Get(1, c), 0.0) << c;
}

} // namespace pqx_affine_matrix_compose_test
