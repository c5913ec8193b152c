#pragma once
/// \file KPqxNodeTransformData.h
/// The private transform record a node owns: its two pivot sets with their states, the cache
/// the evaluator reads, the names read for the node's children, the target rotations, shading
/// and take modes, the transform limits, the character links that point at the node and the
/// result the evaluator keeps for it.
///
/// A set stays untouched, without a record, while only default values are written into it; it
/// then reads the shared default record and its state from `mPivotState`, so a scene whose
/// nodes use no pivots keeps no pivot records.

#include "core/math/KPqxVector.h"
#include "core/memory/KPqxArray.h"
#include "core/string/KString.h"
#include "scene/KPqxLimits.h"
#include "scene/KPqxNodePivot.h"
#include "scene/KPqxNodeTransformCache.h"
#include "scene/KPqxTransformParts.h"

namespace pqxsdk_2012_0 {

class KPqxNode;
class KPqxObject;

/// 0 none, 1 to 5 the shading letters 'W', 'F', 'Y', 'T', 'U'.
using EPqxShadingMode = int;

/// A back-reference a character object keeps on a node it links: kind 0 character node,
/// 1 control-set link, 2 effector, 3 auxiliary effector.
struct KPqxCharacterLinkEntry
{
    KPqxObject *mObject;
    int mLinkKind;
    int mNodeId;
    int mSubId;

    bool operator==(const KPqxCharacterLinkEntry &pOther) const
    {
        return mObject == pOther.mObject && mLinkKind == pOther.mLinkKind && mNodeId == pOther.mNodeId &&
               mSubId == pOther.mSubId;
    }
};

struct KPqxNodeTransformData
{
    explicit KPqxNodeTransformData(KPqxNode *pOwner);
    KPqxNodeTransformData(const KPqxNodeTransformData &) = delete;
    KPqxNodeTransformData &operator=(const KPqxNodeTransformData &) = delete;
    /// Ends both records and the names the list owns.
    ~KPqxNodeTransformData();

    /// The set's record, or the shared default record while it has none (the set is 0 or 1).
    const KPqxNodePivot &GetPivot(int pPivotSet) const
    {
        return mPivots[pPivotSet] ? *mPivots[pPivotSet] : KPqxNodePivot::GetDefault();
    }
    /// The set's record, made when missing; null when it cannot be made.
    KPqxNodePivot *MakePivot(int pPivotSet);
    /// Both sets untouched and in the reference state, their records reset (not freed), the
    /// cache at set 0's defaults again.
    void Reset();

    /// Per set, null while untouched.
    KPqxNodePivot *mPivots[2] = {nullptr, nullptr};
    EPqxPivotState mPivotState[2] = {ePqxPivotReference, ePqxPivotReference};
    /// True while nothing but default values was written into the set since the last reset.
    bool mUntouched[2] = {true, true};
    KPqxNode *mOwner;
    /// Each made with `KPqxNew`. Beside the records above and the limits: the end of the
    /// record reads these alone, from its first two lines.
    KPqxArray<KString *> mNames;
    KPqxArray<KPqxCharacterLinkEntry> mCharacterLinks;
    /// Beside the cache's flags: an evaluation reads both first.
    KPqxNodeLimits mLimits;
    KPqxNodeTransformCache mCache;
    KPqxVector4 mPostTargetRotation{0.0, 0.0, 0.0, 0.0};
    KPqxVector4 mUpTargetRotation{0.0, 0.0, 0.0, 0.0};
    EPqxShadingMode mShadingMode = 0;
    bool mMultiLayer = false;
    int mMultiTake = 1;

    // What the evaluator computes from the cache (set 0, or set 1 while it evaluates in it).
    bool HasPivotFlag(uint32_t pBit) const { return mCache.mFlags & pBit; }
    bool HasRotationFlag(uint32_t pBit) const { return mCache.mRotationFlags & pBit; }
    /// The rotation order and pre/post rotations take part while the rotation limits are active.
    bool IsPivotActive() const;
    /// The local rotation Rl of the angles: Post⁻¹·R(order)·Pre while the set is active and the
    /// rotation space is not for the limits only (or forced), else the plain XYZ rotation.
    KPqxMatrix3x3 RotationToMatrix(const KPqxVector4 &pAngles, bool pForce) const;
    /// The angles of Rl under the same condition (w 0).
    KPqxVector4 MatrixToRotation(const KPqxMatrix3x3 &pRotation, bool pForce) const;
    /// What the pivots and offsets add to the translation for the rotation and scaling.
    KPqxVector4 ComputePivotOffset(const KPqxMatrix3x3 &pRotation, const KPqxVector4 &pScaling) const;
    /// The translation plus the pivot offset (w 1).
    KPqxVector4 ComputeTranslation(const KPqxVector4 &pTranslation, const KPqxMatrix3x3 &pRotation,
                                   const KPqxVector4 &pScaling) const;
    /// The global scale part by the inherit type: "RrSs" S·Mps, "RSrs" S·Rl·Mps·Rlᵀ, "Rrs" S.
    KPqxMatrix3x3 ComputeScaleMatrix(const KPqxMatrix3x3 &pParentScale, const KPqxMatrix3x3 &pScaling,
                                     const KPqxMatrix3x3 &pRotation) const;
    /// The transform that scales by the scale part, rotates by R, then translates by t: every
    /// inherit type composes the parts in this order once they are global.
    static KPqxAffineMatrix ComposeTransform(const KPqxVector4 &t, const KPqxMatrix3x3 &pRotation,
                                             const KPqxMatrix3x3 &pScale);
};

// In line with the parts they compose (see `KPqxMatrix3x3`).
inline KPqxMatrix3x3 KPqxNodeTransformData::ComputeScaleMatrix(const KPqxMatrix3x3 &pParentScale,
                                                               const KPqxMatrix3x3 &pScaling,
                                                               const KPqxMatrix3x3 &pRotation) const
{
    switch (mCache.mInheritType) {
    case ePqxInheritRSrs:
        return KPqxMatrix3x3::ProductTransposed(
            KPqxMatrix3x3::Product(KPqxMatrix3x3::Product(pScaling, pRotation), pParentScale), pRotation);
    case ePqxInheritRrs:
        return pScaling;
    default:
        return KPqxMatrix3x3::Product(pScaling, pParentScale);
    }
}

inline KPqxAffineMatrix KPqxNodeTransformData::ComposeTransform(const KPqxVector4 &t, const KPqxMatrix3x3 &pRotation,
                                                                const KPqxMatrix3x3 &pScale)
{
    return KPqxMatrix3x3::Product(pScale, pRotation).WithTranslation(t);
}

} // namespace pqxsdk_2012_0
