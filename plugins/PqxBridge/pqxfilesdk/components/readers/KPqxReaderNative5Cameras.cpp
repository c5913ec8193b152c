// Version-5 camera records, in the later layout and as the whole legacy camera record.
#include "readers/KPqxReaderNative5.h"

#include "readers/KPqxCameraFields.h"
#include "scene/KPqxCamera.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative5::ReadCamera(KPqxCamera *pCamera)
{
    if (pCamera && mFile)
        KPqxCameraFields::ReadVersion5Camera(*mFile, *pCamera, mBackgroundNames);
    return true;
}

} // namespace pqxsdk_2012_0
