#include "scene/KPqxNodeAttributes.h"

namespace pqxsdk_2012_0 {

bool KPqxLight::ConstructProperties(bool pForceSet)
{
    KPqxNodeAttribute::ConstructProperties(pForceSet);
    FileName.DefineWithDefault(this, DTKString, "FileName", pForceSet, KString());
    return true;
}

} // namespace pqxsdk_2012_0
