/*
 * Fills the cache from a pivot record through two helpers that store a term and update its flag
 * bit in the same call.
 */
#include "scene/KPqxNodeTransformCache.h"

namespace pqxsdk_2012_0 {

void KPqxNodeTransformCache::SetVector(KPqxVector4 &pTo, uint32_t pBit, const KPqxVector4 &v)
{
    pTo.Set(v[0], v[1], v[2], 1.0);
    // The bit is cleared as well as set, and the others are kept: with flags 0x3, writing (0, 0,
    // 0) for bit 0x2 leaves 0x1, while (0, 5, 0) leaves 0x3.
    mFlags = IsNonZero(v) ? (mFlags | pBit) : (mFlags & ~pBit);
}

void KPqxNodeTransformCache::SetRotation(KPqxMatrix &pTo, uint32_t pBit, const KPqxVector4 &pAngles)
{
    pTo.SetIdentity();
    pTo.SetEulerXYZ(pAngles);
    mRotationFlags = IsNonZero(pAngles) ? (mRotationFlags | pBit) : (mRotationFlags & ~pBit);
}

void KPqxNodeTransformCache::SetFromPivot(const KPqxNodePivot &pPivot)
{
    SetRotationOrder(pPivot.mRotationOrder);
    mRotationSpaceForLimitOnly = pPivot.mRotationSpaceForLimitOnly;
    SetRotationOffset(pPivot.GetVector(KPqxNodePivot::eRotationOffset));
    SetRotationPivot(pPivot.GetVector(KPqxNodePivot::eRotationPivot));
    SetScalingOffset(pPivot.GetVector(KPqxNodePivot::eScalingOffset));
    SetScalingPivot(pPivot.GetVector(KPqxNodePivot::eScalingPivot));
    SetPreRotation(pPivot.GetVector(KPqxNodePivot::ePreRotation));
    SetPostRotation(pPivot.GetVector(KPqxNodePivot::ePostRotation));
}

} // namespace pqxsdk_2012_0
