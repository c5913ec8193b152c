// The matrix and angle helpers against hand values and against Eigen's products of axis
// rotations (row-vector matrices are the transposes of Eigen's column-vector ones).
#include "geometryconversion/KPqxMatrixHelpers.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

using namespace pqxsdk_2012_0;

namespace pqx_matrix_helpers_test {

using HelperMatrix = std::array<double, 16>;

// Returns the matrix by value so that it can be used inside an expression. The array is not
// initialised, so the helper under test has to write all 16 entries.
HelperMatrix HelperEuler(double pX, double pY, double pZ)
{
    HelperMatrix lMatrix;
    const double lAngles[3] = {pX, pY, pZ};
    EulerDegreesToMatrix(lMatrix.data(), lAngles);
    return lMatrix;
}

/// The rotation part of the Eigen matrix as rows of a helper matrix.
HelperMatrix HelperFromEigen(const Eigen::Matrix3d &pColumnVector)
{
    // Zeroed first, because the loops fill just the upper 3 by 3 block; the corner entry 15 is set
    // separately to complete a matrix without translation.
    HelperMatrix lMatrix{};
    // Entry 4 * r + c is row r, column c. Reading Eigen's matrix with the indices swapped performs
    // the transposition.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            lMatrix[size_t(4 * r + c)] = pColumnVector(c, r);
    lMatrix[15] = 1.0;
    return lMatrix;
}

void ExpectMatrixNear(const HelperMatrix &pActual, const HelperMatrix &pExpected, double pTolerance)
{
    // The entry number in a message splits into row and column: entry 6 is row 1, column 2.
    for (size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(pActual[i], pExpected[i], pTolerance) << "entry " << i;
}

TEST(PqxMatrixHelpers, EulerAnglesGoToMatricesAndBack)
{
    HelperMatrix lIdentity;
    SetIdentityMatrix(lIdentity.data());
    // The tolerance of 0 demands exact entries, which zero angles allow because their sines and
    // cosines are exactly 0 and 1.
    ExpectMatrixNear(HelperEuler(0, 0, 0), lIdentity, 0.0);

    struct Case
    {
        double mX, mY, mZ;
        double mBackX, mBackY, mBackZ;
    };
    // Away from the poles the angles come back; at y = +-90 the whole turn goes to x.
    const Case lCases[] = {{30, 20, 10, 30, 20, 10}, {-120, 45, 170, -120, 45, 170}, {0, 90, 0, 0, 90, 0},
                           {25, 90, 5, 20, 90, 0},  {25, -90, 5, 30, -90, 0}};
    // At a pole x and z turn about the same line and just their combination can be recovered. With
    // y = 90 it is the difference, 25 - 5 = 20, and with y = -90 the sum, 25 + 5 = 30; z comes
    // back as 0.
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mX);
        const HelperMatrix lMatrix = HelperEuler(lCase.mX, lCase.mY, lCase.mZ);
        double lBack[3];
        MatrixToEulerDegrees(lBack, lMatrix.data());
        EXPECT_NEAR(lBack[0], lCase.mBackX, 1e-9);
        EXPECT_NEAR(lBack[1], lCase.mBackY, 1e-9);
        EXPECT_NEAR(lBack[2], lCase.mBackZ, 1e-9);
    }
    // A matrix with m[2] = 1 exactly takes the first pole's branch.
    HelperMatrix lPole{};
    // Entry 2 is minus the sine of the y angle, so 1 means y = -90 and not +90.
    lPole[2] = 1.0;
    lPole[8] = -1.0;
    double lAngles[3];
    MatrixToEulerDegrees(lAngles, lPole.data());
    EXPECT_EQ(lAngles[1], -90.0);
    EXPECT_EQ(lAngles[2], 0.0);
    EXPECT_NEAR(lAngles[0], 0.0, 1e-12);
}

TEST(PqxMatrixHelpers, RandomAnglesMatchEigenAndProductsMayOverwriteAnInput)
{
    std::mt19937_64 lRandom(122);
    // The range covers two full turns, so negative angles and angles beyond 180 degrees are
    // included.
    std::uniform_real_distribution<double> lAngle(-360.0, 360.0);
    const double lToRadians = M_PI / 180.0;
    for (int lRound = 0; lRound < 200; ++lRound) {
        const double x = lAngle(lRandom), y = lAngle(lRandom), z = lAngle(lRandom);
        // On column vectors the rightmost factor acts first: x, then y, then z.
        const Eigen::Matrix3d lEigen = (Eigen::AngleAxisd(z * lToRadians, Eigen::Vector3d::UnitZ()) *
                                        Eigen::AngleAxisd(y * lToRadians, Eigen::Vector3d::UnitY()) *
                                        Eigen::AngleAxisd(x * lToRadians, Eigen::Vector3d::UnitX()))
                                           .toRotationMatrix();
        const HelperMatrix lMatrix = HelperEuler(x, y, z);
        ExpectMatrixNear(lMatrix, HelperFromEigen(lEigen), 1e-12);

        // B . A in rows is (A^T B^T)^T in columns: A applied after B.
        const HelperMatrix lOther = HelperEuler(y, z, x);
        HelperMatrix lFresh;
        MultiplyRotations(lFresh.data(), lMatrix.data(), lOther.data());
        const Eigen::Matrix3d lOtherEigen = (Eigen::AngleAxisd(x * lToRadians, Eigen::Vector3d::UnitZ()) *
                                             Eigen::AngleAxisd(z * lToRadians, Eigen::Vector3d::UnitY()) *
                                             Eigen::AngleAxisd(y * lToRadians, Eigen::Vector3d::UnitX()))
                                                .toRotationMatrix();
        ExpectMatrixNear(lFresh, HelperFromEigen(lEigen * lOtherEigen), 1e-12);
        // Both inputs are tried as the destination. A product that wrote entries while still
        // reading them would spoil its later sums, and the tolerance of 0 demands the very same
        // numbers as the separate result.
        HelperMatrix lIntoA = lMatrix;
        MultiplyRotations(lIntoA.data(), lIntoA.data(), lOther.data());
        HelperMatrix lIntoB = lOther;
        MultiplyRotations(lIntoB.data(), lMatrix.data(), lIntoB.data());
        ExpectMatrixNear(lIntoA, lFresh, 0.0);
        ExpectMatrixNear(lIntoB, lFresh, 0.0);
    }
}

TEST(PqxMatrixHelpers, LookAtBuildsTheViewerFrameAndReadsItBack)
{
    const double lOrigin[3] = {0, 0, 0}, lAlongX[3] = {1, 0, 0}, lUp[3] = {0, 1, 0};
    HelperMatrix lMatrix;
    // The viewing direction becomes the x axis, row 0. Looking along +x with y up is therefore the
    // unrotated frame.
    LookAtMatrix(lMatrix.data(), lOrigin, lAlongX, 0.0, lUp);
    HelperMatrix lIdentity;
    SetIdentityMatrix(lIdentity.data());
    ExpectMatrixNear(lMatrix, lIdentity, 1e-15);

    // From (1, 2, 3) towards (1, 2, -7), rolled by 30 degrees: the x axis points along -z.
    const double lEye[3] = {1, 2, 3}, lTarget[3] = {1, 2, -7};
    LookAtMatrix(lMatrix.data(), lEye, lTarget, 30.0, lUp);
    // The direction (0, 0, -10) is normalised to (0, 0, -1) and fills entries 0 to 2.
    EXPECT_NEAR(lMatrix[0], 0.0, 1e-15);
    EXPECT_NEAR(lMatrix[2], -1.0, 1e-15);
    EXPECT_NEAR(lMatrix[5], std::cos(30.0 * M_PI / 180.0), 1e-15);
    // The eye position goes into entries 12 to 14 unchanged, so it is compared exactly.
    EXPECT_EQ(lMatrix[12], 1.0);
    EXPECT_EQ(lMatrix[14], 3.0);
    double lBackTarget[3], lRoll = 0.0, lPosition[3];
    LookAtFromMatrix(lBackTarget, &lRoll, lPosition, lMatrix.data());
    // The matrix does not keep the distance to the target, so the point read back lies one unit
    // ahead of the eye: 3 - 1 = 2 and not -7.
    EXPECT_NEAR(lBackTarget[2], 2.0, 1e-12);
    EXPECT_EQ(lPosition[1], 2.0);
    // Looking along -z puts the matrix at a pole: the whole roll is read as the x angle.
    EXPECT_NEAR(lRoll, 30.0, 1e-12);
}

TEST(PqxMatrixHelpers, RectanglesFitOrCoverTheFrameAndVectorsNormalise)
{
    struct Case
    {
        bool mCentre, mScale, mKeepAspect, mFill;
        double mX, mY, mWidth, mHeight;
    };
    // 200 x 100 at (10, 20) into a 100 x 100 frame.
    const Case lCases[] = {{true, true, true, false, 10, 45, 100, 50},  {true, true, true, true, -40, 20, 200, 100},
                           {false, true, false, false, 10, 20, 100, 100}, {false, false, true, true, 10, 20, 200, 100},
                           {true, false, false, false, -40, 20, 200, 100}};
    for (const Case &lCase : lCases) {
        double x = 0, y = 0, w = 0, h = 0;
        FitRectangle(200, 100, 10, 20, 100, 100, lCase.mCentre, lCase.mScale, lCase.mKeepAspect, lCase.mFill, 0, x, y,
                     w, h);
        EXPECT_EQ(x, lCase.mX);
        EXPECT_EQ(y, lCase.mY);
        EXPECT_EQ(w, lCase.mWidth);
        EXPECT_EQ(h, lCase.mHeight);
    }

    double lZero[3] = {0, 0, 0}, lOut[3] = {7, 7, 7};
    NormalizeVector(lOut, lZero, 3);
    // A vector of length zero has no direction, so the output must keep its old contents; the
    // sevens make that visible.
    EXPECT_EQ(lOut[0], 7.0);
    double lVector[4] = {3, 0, 4, 0};
    // Input and output are the same array. The length over four components is 5, so 3 and 4 become
    // 0.6 and 0.8.
    NormalizeVector(lVector, lVector, 4);
    EXPECT_EQ(lVector[0], 0.6);
    EXPECT_EQ(lVector[2], 0.8);

    double lPoint[2];
    SetPoint2(lPoint, 1, 2);
    const double lStep[2] = {0.5, -1};
    AddPoint2(lPoint, lStep);
    // (1, 2) plus (0.5, -1) is (1.5, 1), and doubled (3, 2).
    ScalePoint2(lPoint, 2);
    EXPECT_EQ(GetPointCoordinate(lPoint, 0), 3.0);
    EXPECT_EQ(GetPointCoordinate(lPoint, 1), 2.0);
    double lPoint3[3], lCopy3[3];
    SetPoint3(lPoint3, 4, 5, 6);
    CopyPoint3(lCopy3, lPoint3);
    // Takes the first two of the three coordinates, which leaves (4, 5) in lPoint.
    CopyPoint2(lPoint, lCopy3);
    EXPECT_EQ(lCopy3[2], 6.0);
    EXPECT_EQ(lPoint[1], 5.0);
}

} // namespace pqx_matrix_helpers_test
