#pragma once
/// \file KPqxRotationOrder.h
/// Rotation orders: the twelve ordered axis sequences (index 0 to 11) and the spherical order
/// (index 12). Angles come and go in X, Y, Z slots whatever the order. Rotation order values
/// 0 "Euler XYZ", 1 "Euler XZY", 2 "Euler YZX", 3 "Euler YXZ", 4 "Euler ZXY", 5 "Euler ZYX"
/// and 6 "Spheric XYZ" are the indices 0, 2, …, 12.

#include "core/math/KPqxAffineMatrix.h"

namespace pqxsdk_2012_0 {

class KPqxRotationOrder
{
public:
    enum : int
    {
        eSpheric = 12
    };
    explicit KPqxRotationOrder(int pIndex = 0)
        : mIndex(pIndex)
    {
    }
    int GetIndex() const { return mIndex; }
    void SetIndex(int pIndex) { mIndex = pIndex; }

    /// Angles in X, Y, Z slots to the 3×3 part of the matrix.
    void EulerToMatrix(const double pAngles[3], KPqxMatrix &pMatrix) const;
    /// The 3×3 part of the matrix to angles in X, Y, Z slots.
    void MatrixToEuler(const KPqxMatrix &pMatrix, double pAngles[3]) const;

private:
    int mIndex;
};

/// A matrix, the identity but for its 3×3 part, of angles in X, Y, Z slots in the rotation
/// order (0 to 6; other values act as 0).
KPqxMatrix KPqxEulerToMatrixByOrder(int pRotationOrder, const double pAngles[3]);
/// The angles in X, Y, Z slots, in the rotation order, of the matrix's rotation without its
/// scaling.
void KPqxMatrixToEulerByOrder(int pRotationOrder, const KPqxAffineMatrix &pMatrix, double pAngles[3]);

} // namespace pqxsdk_2012_0
