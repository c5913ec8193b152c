#include "scene/KPqxEnvironments.h"

#include "core/values/KPqxDataType.h"

namespace pqxsdk_2012_0 {

bool KPqxEnvironment::GetProvidesLighting() const
{
    const KPqxProperty lProperty = FindProperty("ProvidesLighting", true);
    return lProperty.IsValid() && lProperty.Get<bool>(ePqxBool);
}

bool KPqxSwatchScene::ConstructProperties(bool pForceSet)
{
    KPqxObject::ConstructProperties(pForceSet);
    Scene.DefineWithDefault(this, DTXRefUrl, "Scene", pForceSet, KString());
    Settings.DefineWithDefault(this, DTXRefUrl, "Settings", pForceSet, KString());
    Description.DefineWithDefault(this, DTKString, "description", pForceSet, KString());
    AssetType.DefineWithDefault(this, DTKString, "asset_type", pForceSet, KString());
    AssetRender.DefineWithDefault(this, DTKString, "asset_render", pForceSet, KString());
    return true;
}

int KPqxSwatchScene::GetMatchLevel(const KPqxObject *pObject) const
{
    // A reference reads its values from the object it is made from: the last of the chain is
    // the one that says what the object is.
    while (pObject && pObject->IsReferencing())
        pObject = pObject->GetReferencedObject();
    if (!pObject)
        return 0;
    const KPqxProperty lInternalType = pObject->FindProperty("InternalType", true);
    if (!lInternalType.IsValid())
        return 0;
    const KString lAssetType = AssetType.Get();
    if (lAssetType.IsEmpty() || lInternalType.Get<KString>(ePqxString) != lAssetType)
        return 0;
    const KString lRender = AssetRender.Get();
    if (lRender.IsEmpty())
        return 1;
    const char *lName = pObject->GetName();
    if (lRender.Find(lName) == size_t(-1))
        return 2;
    for (size_t lStart = 0; lStart <= lRender.GetLen();) {
        size_t lEnd = lRender.Find(':', lStart);
        if (lEnd == size_t(-1))
            lEnd = lRender.GetLen();
        if (lEnd > lStart && lRender.Mid(lStart, lEnd - lStart) == lName)
            return 1;
        lStart = lEnd + 1;
    }
    return 2;
}

} // namespace pqxsdk_2012_0
