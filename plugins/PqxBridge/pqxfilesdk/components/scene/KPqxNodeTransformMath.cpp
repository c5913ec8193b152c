// The computations of a node's transform from its pivot data.
#include "core/math/KPqxRotationOrder.h"
#include "scene/KPqxNodeTransformData.h"

namespace pqxsdk_2012_0 {

// Null limits count as inactive, and the null test has to come first because the flag is read
// through the pointer.
bool KPqxNodeTransformData::IsPivotActive() const
{
    return mCache.mRotationLimits && (mCache.mRotationLimits->GetData()->mFlags & KPqxLimits::eActive);
}

// An inactive pivot gives plain Euler XYZ whatever pForce says; pForce only overrides
// mRotationSpaceForLimitOnly. Otherwise the angles are converted in the node's own order, then the
// post-rotation is multiplied in on the left and the pre-rotation on the right. MatrixToRotation
// takes both off from the same sides, so the two methods have to change together.
KPqxMatrix3x3 KPqxNodeTransformData::RotationToMatrix(const KPqxVector4 &pAngles, bool pForce) const
{
    if (!IsPivotActive() || (!pForce && mCache.mRotationSpaceForLimitOnly))
        return KPqxMatrix3x3::EulerXYZ(pAngles);
    // Euler XYZ, the order of code 0, goes straight into the 3 x 3 block the ordered
    // conversion would fill in a whole matrix.
    KPqxMatrix3x3 r;
    if (mCache.mRotationOrderCode == 0) {
        r = KPqxMatrix3x3::EulerXYZ(pAngles);
    } else {
        KPqxMatrix lOrdered;
        KPqxRotationOrder(mCache.mRotationOrderCode).EulerToMatrix(pAngles.Buffer(), lOrdered);
        r = KPqxMatrix3x3::Of(lOrdered);
    }
    if (HasRotationFlag(KPqxNodeTransformCache::ePostRotationBit))
        r = KPqxMatrix3x3::Product(KPqxMatrix3x3::Of(mCache.mPostRotation, true), r);
    if (HasRotationFlag(KPqxNodeTransformCache::ePreRotationBit))
        r = KPqxMatrix3x3::Product(r, KPqxMatrix3x3::Of(mCache.mPreRotation));
    return r;
}

KPqxVector4 KPqxNodeTransformData::MatrixToRotation(const KPqxMatrix3x3 &pRotation, bool pForce) const
{
    KPqxMatrix lMatrix;
    // This is the same test as in RotationToMatrix, so a matrix made with a given pForce has to be
    // read back with the same value.
    if (!IsPivotActive() || (!pForce && mCache.mRotationSpaceForLimitOnly)) {
        lMatrix = pRotation.WithTranslation(KPqxVector4(0.0, 0.0, 0.0));
        KPqxVector4 lAngles = lMatrix.GetEulerAngles();
        lAngles[3] = 0.0;
        return lAngles;
    }
    KPqxMatrix3x3 r = pRotation;
    if (HasRotationFlag(KPqxNodeTransformCache::ePostRotationBit))
        r = KPqxMatrix3x3::Product(KPqxMatrix3x3::Of(mCache.mPostRotation), r);
    if (HasRotationFlag(KPqxNodeTransformCache::ePreRotationBit))
        r = KPqxMatrix3x3::ProductTransposed(r, KPqxMatrix3x3::Of(mCache.mPreRotation));
    lMatrix = r.WithTranslation(KPqxVector4(0.0, 0.0, 0.0));
    double lAngles[3];
    KPqxRotationOrder(mCache.mRotationOrderCode).MatrixToEuler(lMatrix, lAngles);
    return KPqxVector4(lAngles[0], lAngles[1], lAngles[2], 0.0);
}

// Gives the translation that the pivots and offsets add for this rotation and the scaling s. The
// rotation acts on the scaling part, while the rotation offset is added last and stays unrotated.
KPqxVector4 KPqxNodeTransformData::ComputePivotOffset(const KPqxMatrix3x3 &pRotation, const KPqxVector4 &s) const
{
    KPqxVector4 o(0.0, 0.0, 0.0, 1.0);
    const bool lScalingPivot = HasPivotFlag(KPqxNodeTransformCache::eScalingPivotBit);
    const bool lScalingOffset = HasPivotFlag(KPqxNodeTransformCache::eScalingOffsetBit);
    if (lScalingPivot)
        for (int i = 0; i < 3; ++i)
            o[i] = (1.0 - s[i]) * mCache.mScalingPivot[i];
    if (lScalingOffset)
        for (int i = 0; i < 3; ++i)
            o[i] += mCache.mScalingOffset[i];
    if (HasPivotFlag(KPqxNodeTransformCache::eRotationPivotBit)) {
        // Subtracting the pivot before the rotation and adding it after keeps it fixed. With pivot
        // (1, 0, 0), no scaling part and a half turn about Z, -1 becomes 1 and then 2, which
        // brings the turned pivot from -1 back to 1.
        for (int i = 0; i < 3; ++i)
            o[i] -= mCache.mRotationPivot[i];
        o = pRotation.Apply(o);
        for (int i = 0; i < 3; ++i)
            o[i] += mCache.mRotationPivot[i];
    } else if (lScalingOffset || lScalingPivot) {
        o = pRotation.Apply(o);
    }
    if (HasPivotFlag(KPqxNodeTransformCache::eRotationOffsetBit))
        for (int i = 0; i < 3; ++i)
            o[i] += mCache.mRotationOffset[i];
    return o;
}

KPqxVector4 KPqxNodeTransformData::ComputeTranslation(const KPqxVector4 &t, const KPqxMatrix3x3 &pRotation,
                                                      const KPqxVector4 &s) const
{
    const KPqxVector4 o = ComputePivotOffset(pRotation, s);
    return KPqxVector4(t[0] + o[0], t[1] + o[1], t[2] + o[2], 1.0);
}

} // namespace pqxsdk_2012_0
