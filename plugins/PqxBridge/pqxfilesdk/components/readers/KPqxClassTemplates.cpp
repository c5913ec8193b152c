#include "readers/KPqxClassTemplates.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/objects/KPqxObject.h"
#include "readers/KPqxPropertyRecord.h"

namespace pqxsdk_2012_0::KPqxClassTemplates {
namespace {

constexpr int cFlagBits = 16;

/// The object's property of the hierarchical name, below its root.
KPqxProperty FindByPath(const KPqxObject &pObject, const KString &pPath)
{
    return pObject.GetRootProperty().FindHierarchical(pPath, true);
}

void ApplyProperty(const KPqxProperty &pTemplate, KPqxObject &pObject)
{
    const bool lOwnValue = !pTemplate.IsValueInherited();
    const bool lOwnFlags = HasLocalFlags(pTemplate);
    if (!lOwnValue && !lOwnFlags)
        return;
    KPqxProperty lTarget = FindByPath(pObject, pTemplate.GetHierarchicalName());
    if (lTarget.IsValid()) {
        if (lOwnValue && lTarget.IsValueInherited())
            lTarget.CopyValue(pTemplate);
        for (int i = 0; lOwnFlags && i < cFlagBits; ++i) {
            const uint32_t lBit = 1u << i;
            if (!pTemplate.IsFlagInherited(lBit) && lTarget.IsFlagInherited(lBit))
                lTarget.ModifyFlag(lBit, pTemplate.GetFlag(lBit));
        }
        return;
    }
    const KPqxProperty lTemplateParent = pTemplate.GetParent();
    if (!lTemplateParent.IsValid())
        return;
    const KPqxProperty lParent = lTemplateParent.IsRoot() ? pObject.GetRootProperty()
                                                          : FindByPath(pObject, lTemplateParent.GetHierarchicalName());
    if (!lParent.IsValid())
        return;
    KPqxProperty lCreated = KPqxProperty::CreateFrom(lParent, pTemplate, false);
    if (lCreated.IsValid())
        lCreated.CopyValue(pTemplate);
}

} // namespace

KPqxObject *CreateTemplate(KPqxSdkManager &pManager, const KPqxClassId &pClass)
{
    KString lName = pClass.GetName();
    lName += "_TemplateObject";
    KPqxObject *lTemplate = pManager.CreateObject(pClass, lName);
    if (lTemplate)
        pManager.UnregisterObject(lTemplate);
    return lTemplate;
}

bool Adopt(KPqxClassTemplateMap &pMap, KPqxObject *pTemplate, bool pRead)
{
    if (!pTemplate)
        return false;
    const KPqxClassInfo *lKey = pTemplate->GetRuntimeClassId().GetInfo();
    if (pRead && lKey && pMap.emplace(lKey, pTemplate).second)
        return true;
    pTemplate->Destroy(false, false);
    return false;
}

void Destroy(KPqxClassTemplateMap &pMap)
{
    for (const auto &lEntry : pMap)
        if (lEntry.second)
            lEntry.second->Destroy(false, false);
    pMap.clear();
}

bool HasLocalFlags(const KPqxProperty &pProperty)
{
    // One question for all bits: a mask counts as inherited only when none of its bits is set
    // on the property itself.
    constexpr uint32_t cAllBits = (1u << cFlagBits) - 1;
    return !pProperty.IsFlagInherited(cAllBits);
}

bool Apply(const KPqxClassTemplateMap &pMap, KPqxObject *pObject)
{
    if (!pObject)
        return false;
    const KPqxClassInfo *lKey = pObject->GetRuntimeClassId().GetInfo();
    const auto lFound = lKey ? pMap.find(lKey) : pMap.end();
    if (lFound == pMap.end() || !lFound->second)
        return false;
    const KPqxObject &lTemplate = *lFound->second;
    const KPqxPropertyNameIndexScope lIndex(pObject);
    for (KPqxProperty lProperty = lTemplate.GetFirstProperty(); lProperty.IsValid();
         lProperty = lTemplate.GetNextProperty(lProperty))
        ApplyProperty(lProperty, *pObject);
    return true;
}

} // namespace pqxsdk_2012_0::KPqxClassTemplates
