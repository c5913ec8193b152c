/*
 * Registers a file texture's properties, copies and compares its state, and keeps its file names
 * in step with its first source clip. Construction, reset and the first part of copying and
 * comparing go to the base texture. The two name setters store the name here before they touch the
 * clip.
 */
#include "geometry/KPqxFileTexture.h"

#include "core/values/KPqxDataType.h"
#include "scene/KPqxPropertyRows.h"
#include "scene/KPqxVideo.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

const KPqxPropertyRow s_oFileTextureUseMaterialRow = {"UseMaterial", &DTBool, {0}, 0, nullptr};
const KPqxPropertyRow s_oFileTextureUseMipMapRow = {"UseMipMap", &DTBool, {0}, 0, nullptr};

} // namespace

bool KPqxFileTexture::ConstructProperties(bool pForceSet)
{
    KPqxTexture::ConstructProperties(pForceSet);
    // Found again: its value changes only when forced, and no entry is listed twice.
    KPqxDefinePropertyRow(this, TextureTypeUse, GetTextureUseRow(), pForceSet);
    KPqxDefinePropertyRow(this, UseMaterial, s_oFileTextureUseMaterialRow, pForceSet);
    KPqxDefinePropertyRow(this, UseMipMap, s_oFileTextureUseMipMapRow, pForceSet);
    return true;
}

bool KPqxFileTexture::Construct(const KPqxObject *pFrom)
{
    // The cast selects the typed overload; passing `pFrom` as it stands would call this method
    // again without end.
    return Construct(KPqxCast<KPqxFileTexture>(pFrom));
}

bool KPqxFileTexture::Construct(const KPqxFileTexture *pFrom)
{
    // The texture's step ends in this class's `Reset`.
    return KPqxTexture::Construct(pFrom);
}

void KPqxFileTexture::Reset()
{
    KPqxTexture::Reset();
}

KPqxObject &KPqxFileTexture::Copy(const KPqxObject &pOther)
{
    // Must come before the `static_cast` below; a refused source leaves this texture unchanged.
    if (!IsCopyableFrom(pOther))
        return *this;
    KPqxTexture::Copy(pOther);
    const KPqxFileTexture &lOther = static_cast<const KPqxFileTexture &>(pOther);
    // Assigned directly: the setters would skip an empty name, leaving the old one, and would
    // rename the clip.
    mFileName = lOther.mFileName;
    mRelativeFileName = lOther.mRelativeFileName;
    mMediaName = lOther.mMediaName;
    return *this;
}

bool KPqxFileTexture::IsEqual(const KPqxFileTexture &pOther) const
{
    return KPqxTexture::IsEqual(pOther) && UseMaterial.Get() == pOther.UseMaterial.Get() &&
           mFileName == pOther.mFileName && mMediaName == pOther.mMediaName;
}

bool KPqxFileTexture::SetFileName(const char *pName)
{
    if (!pName || !*pName)
        return false;
    mFileName = pName;
    // The clip passes its new name back to its first texture, which then finds it stored here.
    KPqxVideo *lClip = RootProperty.GetSrcObject<KPqxVideo>(0);
    // Case counts: a clip holding "A.png" is renamed when given "a.png".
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
    // With no clip, or one already holding this name, only the texture's own copy is written and
    // the result is still true.
    if (lClip && std::strcmp(lClip->GetRelativeFileName(), pName) != 0)
        lClip->SetRelativeFileName(pName);
    return true;
}

} // namespace pqxsdk_2012_0
