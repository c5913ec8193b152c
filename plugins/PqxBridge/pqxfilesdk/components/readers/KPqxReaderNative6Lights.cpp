// Version-6 light fields of a model record.
#include "readers/KPqxReaderNative6.h"

#include "readers/KPqxLightFields.h"
#include "scene/KPqxLight.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative6::ReadLight(KPqxLight *pLight)
{
    if (pLight && mFile)
        KPqxLightFields::ReadLight(*mFile, *pLight);
    return true;
}

} // namespace pqxsdk_2012_0
