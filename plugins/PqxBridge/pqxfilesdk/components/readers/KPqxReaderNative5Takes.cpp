// The version-5 reader's takes: the header's list of takes at the read options, the main
// section's list of the takes a read reads.
#include "readers/KPqxReaderNative5.h"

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

} // namespace pqxsdk_2012_0
