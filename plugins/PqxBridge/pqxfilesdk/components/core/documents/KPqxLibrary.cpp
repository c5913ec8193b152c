// A library's sub-libraries and assets, its flag and prefix on the document information, and
// its localization.
#include "core/documents/KPqxLibrary.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxNodeAttributes.h"
#include "scene/KPqxSceneObjects.h"
#include "system/KPqxCriteria.h"
#include "system/KPqxFileName.h"
#include "system/KPqxLocalization.h"
#include "system/KPqxStringTable.h"
#include "system/KPqxXRefManager.h"

namespace pqxsdk_2012_0 {

namespace {

constexpr const char *cSystemLibrary = "SystemLibrary";
constexpr const char *cLocalizationPrefix = "LocalizationPrefix";

const KString s_aAnyAsset[4] = {"*", "*", "*", "*"};

} // namespace

bool KPqxLibrary::Construct(const KPqxObject *pFrom)
{
    return Construct(KPqxCast<KPqxLibrary>(pFrom));
}

bool KPqxLibrary::Construct(const KPqxLibrary *pFrom)
{
    const bool lResult = KPqxDocument::Construct(pFrom);
    if (GetDocumentInfo()) {
        const bool lNotSystem = false;
        InfoProperty(cSystemLibrary, true).Set(&lNotSystem, ePqxBool);
        const KString lNoPrefix;
        InfoProperty(cLocalizationPrefix, true).Set(&lNoPrefix, ePqxString);
    }
    return lResult;
}

void KPqxLibrary::Destruct(bool pRecursive, bool pDependents)
{
    if (mLocalization) {
        if (KPqxSdkManager *lManager = GetPqxSdkManager())
            lManager->RemoveLocalization(mLocalization);
        KPqxDelete(mLocalization);
        mLocalization = nullptr;
    }
    KPqxDocument::Destruct(pRecursive, pDependents);
}

KPqxProperty KPqxLibrary::InfoProperty(const char *pName, bool pCreate) const
{
    KPqxDocumentInfo *lInfo = GetDocumentInfo();
    if (!lInfo)
        return KPqxProperty();
    KPqxProperty lProperty = lInfo->FindProperty(pName, true);
    if (!lProperty.IsValid() && pCreate)
        lProperty = KPqxProperty::CreateOnObject(lInfo, pName == cSystemLibrary ? DTBool : DTKString, pName, "", true);
    return lProperty;
}

// ----- sub-libraries -----

KPqxLibrary *KPqxLibrary::GetParentLibrary() const
{
    return static_cast<KPqxLibrary *>(RootProperty.GetDstObjectOfClass(KPqxLibrary::ClassId, 0));
}

bool KPqxLibrary::AddSubLibrary(KPqxLibrary *pLibrary)
{
    return AddMember(pLibrary);
}

bool KPqxLibrary::RemoveSubLibrary(KPqxLibrary *pLibrary)
{
    return RemoveMember(pLibrary);
}

int KPqxLibrary::GetSubLibraryCount() const
{
    return RootProperty.GetSrcObjectCountOfClass(KPqxLibrary::ClassId);
}

KPqxLibrary *KPqxLibrary::GetSubLibrary(int pIndex) const
{
    return static_cast<KPqxLibrary *>(RootProperty.GetSrcObjectOfClass(KPqxLibrary::ClassId, pIndex));
}

// ----- assets -----

bool KPqxLibrary::IsAsset(const KPqxObject *pObject)
{
    return pObject &&
           (pObject->Is(KPqxLight::ClassId) || pObject->Is(KPqxSurfaceMaterial::ClassId) || pObject->Is(KPqxTexture::ClassId));
}

bool KPqxLibrary::AddAsset(KPqxObject *pObject)
{
    return IsAsset(pObject) && AddMember(pObject);
}

bool KPqxLibrary::RemoveAsset(KPqxObject *pObject)
{
    return RemoveMember(pObject);
}

int KPqxLibrary::GetAssetCount(const KString[4]) const
{
    int lCount = 0;
    for (int i = 0; KPqxObject *lMember = GetMember(i); ++i)
        lCount += IsAsset(lMember) ? 1 : 0;
    return lCount;
}

int KPqxLibrary::GetAssetCount() const
{
    return GetAssetCount(s_aAnyAsset);
}

KPqxObject *KPqxLibrary::GetAsset(int pIndex, const KString[4]) const
{
    if (pIndex < 0)
        return nullptr;
    int lAssets = 0;
    for (int i = 0; KPqxObject *lMember = GetMember(i); ++i)
        if (IsAsset(lMember) && lAssets++ == pIndex)
            return lMember;
    return nullptr;
}

KPqxObject *KPqxLibrary::GetAsset(int pIndex) const
{
    return GetAsset(pIndex, s_aAnyAsset);
}

// ----- system flag and localization prefix -----

void KPqxLibrary::SetSystemLibrary(bool pSystemLibrary)
{
    KPqxProperty lFlag = InfoProperty(cSystemLibrary, true);
    if (lFlag.IsValid())
        lFlag.Set(&pSystemLibrary, ePqxBool);
}

bool KPqxLibrary::IsSystemLibrary() const
{
    const KPqxProperty lFlag = InfoProperty(cSystemLibrary, false);
    return lFlag.IsValid() && lFlag.Get<bool>(ePqxBool);
}

void KPqxLibrary::SetLocalizationPrefix(const char *pPrefix)
{
    KPqxProperty lPrefix = InfoProperty(cLocalizationPrefix, true);
    const KString lText(pPrefix);
    if (lPrefix.IsValid())
        lPrefix.Set(&lText, ePqxString);
}

KString KPqxLibrary::GetLocalizationPrefix() const
{
    if (!GetDocumentInfo())
        return KString();
    const KPqxProperty lPrefix = InfoProperty(cLocalizationPrefix, false);
    KString lText;
    if (lPrefix.IsValid())
        lPrefix.Get(&lText, ePqxString);
    return lText.IsEmpty() ? KString(cDefaultLocalizationPrefix) : lText;
}

// ----- localization -----

KString KPqxLibrary::GetLocalizationFolder(const KPqxObject *pObject, const KString &pPrefix)
{
    KPqxSdkManager *lManager = pObject ? pObject->GetPqxSdkManager() : nullptr;
    const KPqxXRefManager *lXRefs = lManager ? lManager->GetXRefManager() : nullptr;
    if (!lXRefs)
        return KString();
    KString lName = pPrefix;
    if (!lName.IsEmpty() && lName[lName.GetLen() - 1] != '-')
        lName += "-";
    const KPqxDocument *lDocument = KPqxCast<KPqxDocument>(pObject);
    KString lPath;
    if (!lXRefs->FindFile(lName.BufferConst(), "xlf", lDocument ? lDocument : pObject->GetDocument(), lPath))
        return KString();
    return KPqxGetFolderName(lPath.BufferConst());
}

KPqxLocalization *KPqxLibrary::GetLocalization()
{
    if (!mLocalization) {
        mLocalization = KPqxNew<KPqxLocalization>();
        if (!mLocalization)
            return nullptr;
        if (KPqxSdkManager *lManager = GetPqxSdkManager())
            lManager->AddLocalization(mLocalization);
    }
    const KString lPrefix = GetLocalizationPrefix();
    if (!lPrefix.IsEmpty() && mLocalization->GetName().IsEmpty()) {
        mLocalization->SetName(KPqxGetFileName(lPrefix.BufferConst(), true).BufferConst());
        mLocalization->SetFolder(GetLocalizationFolder(this, lPrefix).BufferConst());
        mLocalization->Load();
    }
    return mLocalization;
}

const char *KPqxLibrary::Localize(const char *pId, const char *pDefault) const
{
    const KPqxLocalization *lLocalization = const_cast<KPqxLibrary *>(this)->GetLocalization();
    const KPqxStringTable *lTable = lLocalization ? lLocalization->GetCurrentTable() : nullptr;
    if (lTable && pId && *pId && lTable->Holds(pId))
        return lTable->GetText(pId, pDefault);
    return KPqxDocument::Localize(pId, pDefault);
}

KPqxCriteria *KPqxLibrary::GetImportCriteria()
{
    // Each operator holds its own references: the ones made here are given back.
    KPqxCriteria *lSettings = KPqxCriteria::NewObjectTypeStrict(KPqxGlobalSettings::ClassId);
    KPqxCriteria *lCollection = KPqxCriteria::NewObjectTypeStrict(KPqxCollection::ClassId);
    KPqxCriteria *lNotSettings = KPqxCriteria::NewNot(lSettings);
    KPqxCriteria *lNotCollection = KPqxCriteria::NewNot(lCollection);
    KPqxCriteria *lCriteria = KPqxCriteria::NewCombine(lNotSettings, 0, lNotCollection);
    for (KPqxCriteria *lPart : {lSettings, lCollection, lNotSettings, lNotCollection})
        if (lPart)
            lPart->Release();
    return lCriteria;
}

} // namespace pqxsdk_2012_0
