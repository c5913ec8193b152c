#pragma once
/// \file KPqxFileTexture.h
/// A texture read from an image file: its absolute and relative file names and the name of the
/// media (the video clip) that holds the picture. A new name set on the texture passes on to its
/// first source clip when that clip holds another one. The names are stored exactly as given:
/// the readers, writers and translator decide which names they store.

#include "core/objects/KPqxObjectOf.h"
#include "core/string/KString.h"
#include "geometry/KPqxTexture.h"

namespace pqxsdk_2012_0 {

class KPqxFileTexture : public KPqxObjectOf<KPqxFileTexture, KPqxTexture>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
    using KPqxTexture::Construct;
    using KPqxTexture::IsEqual;

    /// The texture's properties, "TextureTypeUse" once more, then "UseMaterial" and "UseMipMap".
    bool ConstructProperties(bool pForceSet) override;
    /// From another file texture: the texture's copy, then the three names.
    KPqxObject &Copy(const KPqxObject &pOther) override;
    /// The texture's reset; the names stay.
    void Reset() override;
    /// The allocator's step: the construction from a file texture.
    bool Construct(const KPqxObject *pFrom) override;
    /// The texture's construction from the source, or from none.
    virtual bool Construct(const KPqxFileTexture *pFrom);
    /// The texture's comparison, then "UseMaterial", the file name and the media name (the
    /// relative name and "UseMipMap" are left out).
    bool IsEqual(const KPqxFileTexture &pOther) const;

    /// "UseMaterial" is true for mode 0.
    void SetMaterialUse(int pMode) { UseMaterial.Set(pMode == 0); }
    /// 0 when "UseMaterial" is true, else 1 (the "MaterialMode" of files).
    int GetMaterialUse() const { return UseMaterial.Get() ? 0 : 1; }

    const char *GetFileName() const { return mFileName.BufferConst(); }
    /// False, with nothing changed, for a null or empty name.
    bool SetFileName(const char *pName);
    const char *GetRelativeFileName() const { return mRelativeFileName.BufferConst(); }
    /// False, with nothing changed, for a null or empty name.
    bool SetRelativeFileName(const char *pName);
    const KString &GetMediaName() const { return mMediaName; }
    /// Null stores the empty text.
    void SetMediaName(const char *pName) { mMediaName = pName ? pName : ""; }

    BoolProperty UseMaterial;
    BoolProperty UseMipMap;

private:
    KString mFileName;
    KString mRelativeFileName;
    KString mMediaName;
};

} // namespace pqxsdk_2012_0
