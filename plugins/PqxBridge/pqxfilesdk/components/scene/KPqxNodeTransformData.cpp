/*
 * Makes a node's pivot records on first demand, keeps them through a reset and frees them with the
 * names at the end.
 */
#include "scene/KPqxNodeTransformData.h"

#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

KPqxNodeTransformData::KPqxNodeTransformData(KPqxNode *pOwner)
    : mOwner(pOwner)
    , mLimits(pOwner)
{
    // A member-wise copy would still point at the source's limits; the deleted copy operations
    // rule that out.
    mCache.mRotationLimits = &mLimits.GetRotationLimits();
}

KPqxNodeTransformData::~KPqxNodeTransformData()
{
    for (KPqxNodePivot *&lPivot : mPivots) {
        KPqxDelete(lPivot);
        lPivot = nullptr;
    }
    for (int i = 0; i < mNames.GetCount(); ++i)
        KPqxDelete(mNames[i]);
}

KPqxNodePivot *KPqxNodeTransformData::MakePivot(int pPivotSet)
{
    if (!mPivots[pPivotSet])
        mPivots[pPivotSet] = KPqxNew<KPqxNodePivot>();
    return mPivots[pPivotSet];
}

void KPqxNodeTransformData::Reset()
{
    for (int i = 0; i < 2; ++i) {
        mUntouched[i] = true;
        mPivotState[i] = ePqxPivotReference;
        if (mPivots[i])
            mPivots[i]->Reset();
    }
    // Must follow the loop, so that a kept record is read with its values already reset.
    mCache.SetFromPivot(GetPivot(ePqxSourcePivot));
}

} // namespace pqxsdk_2012_0
