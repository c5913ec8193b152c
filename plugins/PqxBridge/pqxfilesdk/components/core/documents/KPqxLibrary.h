#pragma once
/// \file KPqxLibrary.h
/// A document of reusable assets (lights, surface materials and textures, and what derives
/// from them) and of the libraries nested in it. Its system flag and localization prefix live
/// on its document information; the prefix names the string tables of its own localization,
/// which the manager knows while the library lives and which answers the library's texts first.

#include "core/documents/KPqxDocument.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxCriteria;
class KPqxLocalization;

class KPqxLibrary : public KPqxObjectOf<KPqxLibrary, KPqxDocument>
{
public:
    /// The prefix of a library whose information names none.
    static constexpr const char *cDefaultLocalizationPrefix = "PQXASSET";

    using KPqxObjectOf::KPqxObjectOf;

    bool Construct(const KPqxObject *pFrom) override;
    /// The text of the library's own current table when it holds the id, else the object's.
    const char *Localize(const char *pId, const char *pDefault = nullptr) const override;
    /// The document's step, then `SystemLibrary` (false) and `LocalizationPrefix` ("") on the
    /// information object.
    virtual bool Construct(const KPqxLibrary *pFrom);

    /// The first library that holds this one, or null.
    KPqxLibrary *GetParentLibrary() const;
    /// As members; a library is refused inside itself or inside one of its sub-libraries.
    bool AddSubLibrary(KPqxLibrary *pLibrary);
    bool RemoveSubLibrary(KPqxLibrary *pLibrary);
    int GetSubLibraryCount() const;
    /// Null out of range.
    KPqxLibrary *GetSubLibrary(int pIndex) const;

    /// Moves the source document's objects but global settings and plain collections (or those
    /// that match the criteria), with their dependents, into this library, in the order they
    /// were gathered; their external files are copied into the media folder beside the
    /// library's source document ("shop.pqx" gives "shop.pqm") when it names one. True when
    /// nothing that matches is left in the source.
    bool MoveAssetsFrom(KPqxDocument *pSourceDocument);
    bool MoveAssetsFrom(KPqxDocument *pSourceDocument, KPqxCriteria *pCriteria);
    /// Clones the object and its dependents into the container, connected as the originals
    /// are; the object's clone, or null when none was made for it.
    static KPqxObject *CloneAsset(KPqxObject *pObject, KPqxObject *pContainer);
    /// Any object but swatch scenes, binding tables, implementations and UI objects; the caller
    /// releases it.
    static KPqxCriteria *GetDependencyCriteria();
    /// The media folder of a document URL: the URL without its extension, and ".pqm".
    static KString GetMediaFolderName(const KString &pUrl);

    /// Whether the object is a light, a surface material or a texture.
    static bool IsAsset(const KPqxObject *pObject);
    /// False, with nothing connected, for null or an object that is no asset.
    bool AddAsset(KPqxObject *pObject);
    bool RemoveAsset(KPqxObject *pObject);
    /// The filter of four texts is accepted and does not narrow the result.
    int GetAssetCount(const KString pFilter[4]) const;
    int GetAssetCount() const;
    /// The asset at the index among the members that are assets; null out of range.
    KPqxObject *GetAsset(int pIndex, const KString pFilter[4]) const;
    KPqxObject *GetAsset(int pIndex) const;

    /// Nothing without document information.
    void SetSystemLibrary(bool pSystemLibrary);
    /// False without document information or its property.
    bool IsSystemLibrary() const;
    /// Nothing without document information.
    void SetLocalizationPrefix(const char *pPrefix);
    /// "" without document information; "PQXASSET" when none is set.
    KString GetLocalizationPrefix() const;

    /// The library's localization, made, registered with the manager and loaded on first use.
    KPqxLocalization *GetLocalization();
    /// Accepts an object unless its class is exactly the global settings' or the collection's;
    /// the caller releases it.
    static KPqxCriteria *GetImportCriteria();
    /// The folder of the file "<prefix>-.xlf" ("-" not doubled) the file-reference manager of
    /// the object's manager finds for the object; "" when none is found.
    static KString GetLocalizationFolder(const KPqxObject *pObject, const KString &pPrefix);

protected:
    ~KPqxLibrary() override = default;
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    /// The property of the information object, made when asked and missing.
    KPqxProperty InfoProperty(const char *pName, bool pCreate) const;

    /// Owned; null until first asked for.
    KPqxLocalization *mLocalization = nullptr;
};

} // namespace pqxsdk_2012_0
