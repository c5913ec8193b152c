#include "geometry/KPqxFileTexture.h"

#include "scene/KPqxVideo.h"

#include <cstring>

namespace pqxsdk_2012_0 {

bool KPqxFileTexture::SetFileName(const char *pName)
{
    if (!pName || !*pName)
        return false;
    mFileName = pName;
    // The clip passes its new name back to its first texture, which then finds it stored here.
    KPqxVideo *lClip = RootProperty.GetSrcObject<KPqxVideo>(0);
    if (lClip && std::strcmp(lClip->GetFileName().BufferConst(), pName) != 0)
        lClip->SetFileName(pName);
    return true;
}

bool KPqxFileTexture::SetRelativeFileName(const char *pName)
{
    if (!pName || !*pName)
        return false;
    mRelativeFileName = pName;
    KPqxVideo *lClip = RootProperty.GetSrcObject<KPqxVideo>(0);
    if (lClip && std::strcmp(lClip->GetRelativeFileName(), pName) != 0)
        lClip->SetRelativeFileName(pName);
    return true;
}

} // namespace pqxsdk_2012_0
