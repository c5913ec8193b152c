// The version-5 reader's takes: the header's list of takes at the read options, the main
// section's list of the takes a read reads, and the start of reading one take.
#include "readers/KPqxReaderNative5.h"

#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "readers/KPqxTakeInfo.h"
#include "readers/KPqxTakesSection.h"

namespace pqxsdk_2012_0 {

void KPqxReaderNative5::ReadTakeInfoList()
{
    KPqxTakesSection::ReadReaderTakeInfoList(*this);
}

bool KPqxReaderNative5::ReadTakes(KPqxScene *pScene)
{
    if (!pScene || !mFile)
        return true;
    return KPqxTakesSection::ReadMainTakes(*mFile, *pScene, mTakeInfo, mIOSettings,
                                           [&](KPqxTakeInfo &pInfo) { return ReadTake(pScene, pInfo); });
}

bool KPqxReaderNative5::ReadTake(KPqxScene *pScene, KPqxTakeInfo &pInfo)
{
    // Every take read makes its own stack, with a new first layer.
    KPqxAnimStack *lStack = pScene ? KPqxAnimStack::Create(pScene, pInfo.name.BufferConst()) : nullptr;
    if (!lStack)
        return false;
    lStack->ApplyTakeInfo(&pInfo);
    mAnimLayer = KPqxAnimLayer::Create(pScene, "Layer0");
    if (!mAnimLayer)
        return false;
    lStack->AddMember(mAnimLayer);
    return true;
}

} // namespace pqxsdk_2012_0
