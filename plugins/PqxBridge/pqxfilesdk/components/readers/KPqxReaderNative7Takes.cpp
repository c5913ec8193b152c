// The version-7 reader's takes: the header's list of takes at the read options, and the main
// section's list, which stores the information of the takes the objects made.
#include "readers/KPqxReaderNative7.h"

#include "core/documents/KPqxScene.h"
#include "readers/KPqxTakesSection.h"

namespace pqxsdk_2012_0 {

void KPqxReaderNative7::ReadTakeInfoList()
{
    if (mData && mData->mFile)
        KPqxTakesSection::ReadTakeInfoList(*mData->mFile, mIOSettings, mData->mTakeInfo,
                                            [this] { return ReadSceneThumbnail(); });
}

bool KPqxReaderNative7::ReadTakes(KPqxDocument *pDocument)
{
    KPqxScene *lScene = KPqxCast<KPqxScene>(pDocument);
    if (lScene && mData && mData->mFile)
        KPqxTakesSection::StoreMainTakeInfo(*mData->mFile, *lScene, mData->mTakeInfo);
    return true;
}

} // namespace pqxsdk_2012_0
