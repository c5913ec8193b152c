#pragma once
/// \file KPqxNodeTransformCache.h
/// What the evaluator reads of a node's pivot set when it computes the node's local transform:
/// the four offset and pivot vectors with a bit each that says whether it is non-zero, the
/// pre- and post-rotation as ready matrices with their bits, the rotation order as the code the
/// rotation-order conversions take, the limit-space flag, the inherit type and the rotation
/// limits. The bits let the evaluator skip the terms that are zero; the matrices and the code
/// spare it an Euler conversion per evaluation. It describes pivot set 0, except while the
/// evaluator evaluates with set 1.

#include "core/math/KPqxMatrix.h"
#include "scene/KPqxLimits.h"
#include "scene/KPqxNodePivot.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

struct KPqxNodeTransformCache
{
    /// Bits of `mFlags`.
    enum : uint32_t
    {
        eRotationOffsetBit = 0x1,
        eRotationPivotBit = 0x2,
        eScalingOffsetBit = 0x4,
        eScalingPivotBit = 0x8
    };
    /// Bits of `mRotationFlags`.
    enum : uint32_t
    {
        ePreRotationBit = 0x1,
        ePostRotationBit = 0x2
    };

    /// Any of x, y, z other than 0 (a NaN counts).
    static bool IsNonZero(const KPqxVector4 &v) { return !(v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0); }

    // Each copies x, y, z (w stays 1) and sets or clears the vector's bit.
    void SetRotationOffset(const KPqxVector4 &v) { SetVector(mRotationOffset, eRotationOffsetBit, v); }
    void SetRotationPivot(const KPqxVector4 &v) { SetVector(mRotationPivot, eRotationPivotBit, v); }
    void SetScalingOffset(const KPqxVector4 &v) { SetVector(mScalingOffset, eScalingOffsetBit, v); }
    void SetScalingPivot(const KPqxVector4 &v) { SetVector(mScalingPivot, eScalingPivotBit, v); }
    // Each sets or clears its bit and rebuilds its matrix from the angles (Euler XYZ, degrees).
    void SetPreRotation(const KPqxVector4 &pAngles) { SetRotation(mPreRotation, ePreRotationBit, pAngles); }
    void SetPostRotation(const KPqxVector4 &pAngles) { SetRotation(mPostRotation, ePostRotationBit, pAngles); }
    void SetRotationOrder(EPqxRotationOrder pOrder) { mRotationOrderCode = 2 * int(pOrder); }
    /// Every value of the record but the inherit type and the limits.
    void SetFromPivot(const KPqxNodePivot &pPivot);

    // What every evaluation reads comes first, in one line: the flags, the inherit type, the
    // rotation order and the limits; the vectors and matrices are read only when flagged.
    uint32_t mFlags = 0;
    /// Written by the evaluator from "InheritType" before each local evaluation.
    EPqxInheritType mInheritType = ePqxInheritRrSs;
    uint32_t mRotationFlags = 0;
    bool mRotationSpaceForLimitOnly = false;
    /// 2 x the rotation order: 0, 2, ... 12.
    int mRotationOrderCode = 0;
    /// The node's rotation limits, for the evaluator's test of their active bit.
    const KPqxLimits *mRotationLimits = nullptr;
    KPqxVector4 mRotationOffset{0.0, 0.0, 0.0, 1.0};
    KPqxVector4 mRotationPivot{0.0, 0.0, 0.0, 1.0};
    KPqxVector4 mScalingOffset{0.0, 0.0, 0.0, 1.0};
    KPqxVector4 mScalingPivot{0.0, 0.0, 0.0, 1.0};
    KPqxMatrix mPreRotation;
    KPqxMatrix mPostRotation;

private:
    void SetVector(KPqxVector4 &pTo, uint32_t pBit, const KPqxVector4 &v);
    void SetRotation(KPqxMatrix &pTo, uint32_t pBit, const KPqxVector4 &pAngles);
};

} // namespace pqxsdk_2012_0
