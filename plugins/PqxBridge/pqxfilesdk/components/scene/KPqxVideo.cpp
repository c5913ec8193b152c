#include "scene/KPqxVideo.h"

namespace pqxsdk_2012_0 {

bool KPqxVideo::ConstructProperties(bool pForceSet)
{
    KPqxObject::ConstructProperties(pForceSet);
    Path.DefineWithDefault(this, DTKString, "Path", pForceSet, KString());
    RelPath.DefineWithDefault(this, DTKString, "RelPath", pForceSet, KString());
    return true;
}

bool KPqxVideo::SetFileName(const char *pName)
{
    if (!pName || !*pName)
        return false;
    return Path.Set(KString(pName));
}

void KPqxVideo::SetRelativeFileName(const char *pName)
{
    RelPath.Set(KString(pName ? pName : ""));
}

} // namespace pqxsdk_2012_0
