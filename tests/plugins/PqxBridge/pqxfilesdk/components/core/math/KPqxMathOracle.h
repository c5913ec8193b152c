#pragma once
// Eigen as the oracle of the SDK's matrices. Eigen multiplies column vectors and the SDK row
// vectors, so each of Eigen's rotations is transposed into the SDK's convention; products of
// those are then compared with the SDK's matrices element by element.
#include "core/math/KPqxMathFunctions.h"
#include "core/math/KPqxMatrix.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

namespace pqxsdk_2012_0::test {

/// The elementary rotations in the row-vector convention.
inline Eigen::Matrix3d RowRotation(int pAxis, double pDegrees)
{
    return Eigen::AngleAxisd(pDegrees * kPqxDegreesToRadians, Eigen::Vector3d::Unit(pAxis)).toRotationMatrix().transpose();
}
inline Eigen::Matrix3d Rx(double pDegrees)
{
    return RowRotation(0, pDegrees);
}
inline Eigen::Matrix3d Ry(double pDegrees)
{
    return RowRotation(1, pDegrees);
}
inline Eigen::Matrix3d Rz(double pDegrees)
{
    return RowRotation(2, pDegrees);
}

/// The 3×3 part as it is stored.
inline Eigen::Matrix3d Part3(const KPqxMatrix &m)
{
    Eigen::Matrix3d e;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            e(r, c) = m.Get(r, c);
    return e;
}

inline ::testing::AssertionResult Near(const Eigen::Matrix3d &pActual, const Eigen::Matrix3d &pExpected,
                                       double pTolerance = 1e-12)
{
    if ((pActual - pExpected).cwiseAbs().maxCoeff() <= pTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected\n" << pExpected << "\nactual\n" << pActual;
}

inline ::testing::AssertionResult Near(const KPqxMatrix &pActual, const Eigen::Matrix3d &pExpected,
                                       double pTolerance = 1e-12)
{
    return Near(Part3(pActual), pExpected, pTolerance);
}

} // namespace pqxsdk_2012_0::test
