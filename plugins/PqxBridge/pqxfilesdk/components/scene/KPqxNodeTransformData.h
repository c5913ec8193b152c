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

#include "animation/KPqxAnimNodeResult.h"
#include "core/math/KPqxVector.h"
#include "core/memory/KPqxArray.h"
#include "core/string/KString.h"
#include "scene/KPqxLimits.h"
#include "scene/KPqxNodePivot.h"
#include "scene/KPqxNodeTransformCache.h"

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
    KPqxNodeTransformCache mCache;
    /// Each made with `KPqxNew`.
    KPqxArray<KString *> mNames;
    KPqxVector4 mPostTargetRotation{0.0, 0.0, 0.0, 0.0};
    KPqxVector4 mUpTargetRotation{0.0, 0.0, 0.0, 0.0};
    EPqxShadingMode mShadingMode = 0;
    bool mMultiLayer = false;
    int mMultiTake = 1;
    KPqxNodeLimits mLimits;
    KPqxArray<KPqxCharacterLinkEntry> mCharacterLinks;
    /// The node's evaluated transforms, for the evaluator whose tag it carries.
    KPqxAnimNodeResult mResult;
};

} // namespace pqxsdk_2012_0
