#include "fileio/KPqxFileHeaderInfo.h"

namespace pqxsdk_2012_0 {

void KPqxFileHeaderInfo::Reset()
{
    mDefaultRenderResolution = KPqxDefaultRenderResolution();
    mFileVersion = 0;
    mCreationTimeStampPresent = false;
    mCreationTimeStamp = KPqxFileTimeStamp();
    mCreator = "";
    mIOPlugin = false;
    mPLE = false;
}

bool KPqxFileHeaderInfo::IsValid(KPqxFile *)
{
    return true;
}

} // namespace pqxsdk_2012_0
