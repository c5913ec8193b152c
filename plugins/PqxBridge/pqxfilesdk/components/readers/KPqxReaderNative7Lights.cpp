// Version-7 light attribute records: the fields read before the record's property block.
#include "readers/KPqxReaderNative7.h"

#include "readers/KPqxLightFields.h"
#include "readers/KPqxReaderNative7Data.h"
#include "scene/KPqxLight.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative7::ReadLight(KPqxLight *pLight)
{
    if (pLight && mData->mFile)
        KPqxLightFields::ReadLight(*mData->mFile, *pLight);
    return true;
}

} // namespace pqxsdk_2012_0
