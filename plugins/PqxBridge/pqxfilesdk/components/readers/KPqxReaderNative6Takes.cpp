// The version-6 reader's takes: the header's list of takes at the read options, the main
// section's list of the takes a read reads, and the start of reading one take.
#include "readers/KPqxReaderNative6.h"

#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "readers/KPqxTakeInfo.h"
#include "readers/KPqxTakesSection.h"

namespace pqxsdk_2012_0 {

void KPqxReaderNative6::ReadTakeInfoList()
{
    KPqxTakesSection::ReadReaderTakeInfoList(*this);
}

bool KPqxReaderNative6::ReadTakes(KPqxDocument *pDocument)
{
    KPqxScene *lScene = KPqxCast<KPqxScene>(pDocument);
    if (!lScene || !mFile)
        return true;
    return KPqxTakesSection::ReadMainTakes(*mFile, *lScene, mTakeInfo, mIOSettings,
                                           [&](KPqxTakeInfo &pInfo) { return ReadTake(lScene, pInfo); });
}

bool KPqxReaderNative6::ReadTake(KPqxScene *pScene, KPqxTakeInfo &pInfo)
{
    if (!pScene)
        return false;
    auto *lStack = static_cast<KPqxAnimStack *>(
        pScene->RootProperty.FindSrcObjectOfClass(KPqxAnimStack::ClassId, pInfo.name.BufferConst(), 0));
    if (!lStack)
        lStack = KPqxAnimStack::Create(pScene, pInfo.name.BufferConst());
    if (!lStack)
        return false;
    lStack->ApplyTakeInfo(&pInfo);
    mAnimLayer = nullptr;
    for (int i = 0; i < lStack->GetMemberCount() && !mAnimLayer; ++i)
        mAnimLayer = KPqxCast<KPqxAnimLayer>(lStack->GetMember(i));
    if (!mAnimLayer) {
        mAnimLayer = KPqxAnimLayer::Create(pScene, "Layer0");
        if (!mAnimLayer)
            return false;
        lStack->AddMember(mAnimLayer);
    }
    return true;
}

} // namespace pqxsdk_2012_0
