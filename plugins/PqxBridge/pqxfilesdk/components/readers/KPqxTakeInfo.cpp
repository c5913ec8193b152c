#include "readers/KPqxTakeInfo.h"

#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

KPqxTakeInfo::KPqxTakeInfo(const KPqxTakeInfo &pOther)
{
    *this = pOther;
}

KPqxTakeInfo &KPqxTakeInfo::operator=(const KPqxTakeInfo &pOther)
{
    if (&pOther == this)
        return *this;
    mName = pOther.mName;
    mImportName = pOther.mImportName;
    mDescription = pOther.mDescription;
    mSelect = pOther.mSelect;
    mLocalTimeSpan = pOther.mLocalTimeSpan;
    mReferenceTimeSpan = pOther.mReferenceTimeSpan;
    mImportOffset = pOther.mImportOffset;
    mImportOffsetType = pOther.mImportOffsetType;
    mTakeThumbnail = pOther.mTakeThumbnail;
    CopyLayerInfo(pOther);
    return *this;
}

KPqxTakeInfo::~KPqxTakeInfo()
{
    ClearLayerInfo();
}

void KPqxTakeInfo::ClearLayerInfo()
{
    mLayerInfoList.DeleteAndClear();
}

void KPqxTakeInfo::CopyLayerInfo(const KPqxTakeInfo &pOther)
{
    if (&pOther == this)
        return;
    ClearLayerInfo();
    for (int i = 0; i < pOther.mLayerInfoList.GetCount(); ++i)
        if (const KPqxLayerInfo *lSource = pOther.mLayerInfoList[i])
            mLayerInfoList.AddNewCopy(*lSource);
    mCurrentLayer = pOther.mCurrentLayer;
}

} // namespace pqxsdk_2012_0
