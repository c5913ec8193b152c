#pragma once
/// \file KPqxFileTexture.h
/// A texture read from an image file: its absolute and relative file names and the name of the
/// media (the video) that holds the picture.

#include "core/objects/KPqxObjectOf.h"
#include "geometry/KPqxTexture.h"

namespace pqxsdk_2012_0 {

class KPqxFileTexture : public KPqxObjectOf<KPqxFileTexture, KPqxTexture>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    const char *GetFileName() const { return mFileName.BufferConst(); }
    void SetFileName(const char *pName) { mFileName = pName ? pName : ""; }
    const char *GetRelativeFileName() const { return mRelativeFileName.BufferConst(); }
    void SetRelativeFileName(const char *pName) { mRelativeFileName = pName ? pName : ""; }
    const char *GetMediaName() const { return mMediaName.BufferConst(); }
    void SetMediaName(const char *pName) { mMediaName = pName ? pName : ""; }

private:
    KString mFileName;
    KString mRelativeFileName;
    KString mMediaName;
};

} // namespace pqxsdk_2012_0
