#pragma once
/// \file KPqxFileTexture.h
/// A texture read from an image file: its absolute and relative file names and the name of the
/// media (the video clip) that holds the picture. A new name set on the texture passes on to its
/// first source clip when that clip holds another one.

#include "core/objects/KPqxObjectOf.h"
#include "geometry/KPqxTexture.h"

namespace pqxsdk_2012_0 {

class KPqxFileTexture : public KPqxObjectOf<KPqxFileTexture, KPqxTexture>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    const char *GetFileName() const { return mFileName.BufferConst(); }
    /// False, with nothing changed, for a null or empty name.
    bool SetFileName(const char *pName);
    const char *GetRelativeFileName() const { return mRelativeFileName.BufferConst(); }
    /// False, with nothing changed, for a null or empty name.
    bool SetRelativeFileName(const char *pName);
    const char *GetMediaName() const { return mMediaName.BufferConst(); }
    /// Null stores the empty text.
    void SetMediaName(const char *pName) { mMediaName = pName ? pName : ""; }

private:
    KString mFileName;
    KString mRelativeFileName;
    KString mMediaName;
};

} // namespace pqxsdk_2012_0
