// The document's animation stacks and the take information it keeps for them.
#include "core/documents/KPqxDocument.h"

#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "readers/KPqxTakeInfo.h"

namespace pqxsdk_2012_0 {

bool KPqxDocument::CreateAnimStack(const char *pName)
{
    const char *lName = pName ? pName : "";
    if (RootProperty.FindSrcObjectOfClass(KPqxAnimStack::ClassId, lName, 0)) {
        mError.SetLastErrorWithText(eTakeError,
                                    (KString("An AnimStack with this name already exists: ") + lName).BufferConst());
        return false;
    }
    if (KPqxAnimStack *lStack = KPqxAnimStack::Create(this, lName))
        if (KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(this, "Layer0")) {
            lStack->AddMember(lLayer);
            return true;
        }
    mError.SetLastErrorWithText(eTakeError,
                                (KString("Unable to create the the animation stack: ") + lName).BufferConst());
    return false;
}

bool KPqxDocument::DestroyAnimStack(const char *pName)
{
    KPqxObject *lStack = RootProperty.FindSrcObjectOfClass(KPqxAnimStack::ClassId, pName ? pName : "", 0);
    if (!lStack)
        return false;
    lStack->Destroy(false, false);
    return true;
}

void KPqxDocument::FillAnimStackNameArray(KPqxArray<KString *> &pNames) const
{
    pNames.DeleteAndClear();
    const int lCount = RootProperty.GetSrcObjectCountOfClass(KPqxAnimStack::ClassId);
    for (int i = 0; i < lCount; ++i)
        pNames.AddNewCopy(RootProperty.GetSrcObjectOfClass(KPqxAnimStack::ClassId, i)->GetNameString());
}

bool KPqxDocument::HasAnimStack(const KString &pName) const
{
    KPqxArray<KString *> lNames;
    FillAnimStackNameArray(lNames);
    bool lFound = false;
    for (int i = 0; i < lNames.GetCount() && !lFound; ++i)
        lFound = *lNames[i] == pName;
    lNames.DeleteAndClear();
    return lFound;
}

KPqxTakeInfo *KPqxDocument::GetTakeInfo(const KString &pName) const
{
    for (int i = 0; i < mTakeInfos.GetCount(); ++i)
        if (mTakeInfos[i]->name == pName)
            return mTakeInfos[i];
    return nullptr;
}

bool KPqxDocument::SetTakeInfo(const KPqxTakeInfo &pInfo)
{
    if (!HasAnimStack(pInfo.name))
        return false;
    KPqxTakeInfo *lRecord = GetTakeInfo(pInfo.name);
    if (lRecord)
        *lRecord = pInfo;
    else if (mTakeInfos.AddNewCopy(pInfo))
        lRecord = mTakeInfos.GetLast();
    else
        return false;
    if (auto *lStack = static_cast<KPqxAnimStack *>(
            RootProperty.FindSrcObjectOfClass(KPqxAnimStack::ClassId, lRecord->name.BufferConst(), 0)))
        lStack->ResetFromTakeInfo(lRecord);
    return true;
}

} // namespace pqxsdk_2012_0
