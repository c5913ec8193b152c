// The rotation about an axis against Eigen's, for row vectors.
#include "system/KPqxAxisAngleMatrix.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <cmath>

using namespace pqxsdk_2012_0;

namespace pqx_axis_angle_matrix_test {

// Multiplies one point by the matrix built for four angle and axis pairs and compares the result
// with Eigen's AngleAxisd within 1e-12. The fourth row and column are held to exact values.
TEST(PqxAxisAngleMatrix, TurnsPointsAsEigensRotationAboutTheNormalisedAxis)
{
    struct Case
    {
        double mDegrees;
        KPqxVector4 mAxis;
    };
    // Three of the axes test different lengths or signs: (0, 2, 0) and (1, -2, 3) are not of unit
    // length, so a matrix that failed to divide the length out would miss Eigen's result.
    const Case lCases[] = {{90.0, KPqxVector4(0, 0, 1)}, {-30.0, KPqxVector4(0, 2, 0)},
                           {123.0, KPqxVector4(1, -2, 3)}, {180.0, KPqxVector4(-1, 0, 0)}};
    const Eigen::Vector3d lPoint(0.3, -1.7, 2.2);
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mDegrees);
        const KPqxMatrix m = KPqxAxisAngleMatrix(lCase.mDegrees, lCase.mAxis);
        const Eigen::Vector3d lAxis = Eigen::Vector3d(lCase.mAxis[0], lCase.mAxis[1], lCase.mAxis[2]).normalized();
        const Eigen::Vector3d lExpected = Eigen::AngleAxisd(lCase.mDegrees * M_PI / 180.0, lAxis) * lPoint;
        for (int c = 0; c < 3; ++c) {
            // Row-vector product: coordinate r of the point multiplies row r, summed down column
            // c.
            const double lTurned = lPoint[0] * m.Get(0, c) + lPoint[1] * m.Get(1, c) + lPoint[2] * m.Get(2, c);
            EXPECT_NEAR(lTurned, lExpected[c], 1e-12);
            EXPECT_EQ(m.Get(3, c), 0.0);
            EXPECT_EQ(m.Get(c, 3), 0.0);
        }
        EXPECT_EQ(m.Get(3, 3), 1.0);
    }
    // A zero axis has no direction to normalise; the result must equal a default-constructed
    // matrix.
    EXPECT_TRUE(KPqxAxisAngleMatrix(45.0, KPqxVector4(0, 0, 0)).IsEqualTo(KPqxMatrix()));
}

} // namespace pqx_axis_angle_matrix_test
