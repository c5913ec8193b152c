// Version-7 camera attribute records: the fields read before the record's property block.
#include "readers/KPqxReaderNative7.h"

#include "readers/KPqxCameraFields.h"
#include "readers/KPqxReaderNative7Data.h"
#include "scene/KPqxCamera.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative7::ReadCamera(KPqxCamera *pCamera)
{
    if (pCamera && mData->mFile)
        KPqxCameraFields::ReadCamera(*mData->mFile, *pCamera);
    return true;
}

} // namespace pqxsdk_2012_0
