// The version-6 reader's takes: the header's list of takes at the read options, the main
// section's list of the takes a read reads.
#include "readers/KPqxReaderNative6.h"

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

} // namespace pqxsdk_2012_0
