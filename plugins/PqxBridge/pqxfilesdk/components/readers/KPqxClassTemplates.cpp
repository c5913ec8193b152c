#include "readers/KPqxClassTemplates.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/objects/KPqxObject.h"
#include "readers/KPqxPropertyRecord.h"

#include <memory>
#include <vector>

namespace pqxsdk_2012_0::KPqxClassTemplates {
namespace {

constexpr int cFlagBits = 16;

/// The object's property of the hierarchical name, below its root.
KPqxProperty FindByPath(const KPqxObject &pObject, const KString &pPath)
{
    return pObject.GetRootProperty().FindHierarchical(pPath, true);
}

/// What applying one template property takes, read from the template.
struct Step
{
    KPqxProperty mTemplate;
    KString mPath;
    bool mOwnValue = false;
    bool mOwnFlags = false;
    /// The template property's parent: none, the root, or the one named by `mParentPath`.
    enum class Parent
    {
        None,
        Root,
        Path
    } mParent = Parent::None;
    KString mParentPath;
};

/// The step of a template property, or none when it holds neither a value nor a flag bit of
/// its own.
bool MakeStep(const KPqxProperty &pTemplate, Step &pStep)
{
    pStep.mOwnValue = !pTemplate.IsValueInherited();
    pStep.mOwnFlags = HasLocalFlags(pTemplate);
    if (!pStep.mOwnValue && !pStep.mOwnFlags)
        return false;
    pStep.mTemplate = pTemplate;
    pStep.mPath = pTemplate.GetHierarchicalName();
    const KPqxProperty lParent = pTemplate.GetParent();
    pStep.mParent = !lParent.IsValid() ? Step::Parent::None : lParent.IsRoot() ? Step::Parent::Root : Step::Parent::Path;
    if (pStep.mParent == Step::Parent::Path)
        pStep.mParentPath = lParent.GetHierarchicalName();
    return true;
}

void ApplyStep(const Step &pStep, KPqxObject &pObject)
{
    const KPqxProperty &lSource = pStep.mTemplate;
    KPqxProperty lTarget = FindByPath(pObject, pStep.mPath);
    if (lTarget.IsValid()) {
        if (pStep.mOwnValue && lTarget.IsValueInherited())
            lTarget.CopyValue(lSource);
        for (int i = 0; pStep.mOwnFlags && i < cFlagBits; ++i) {
            const uint32_t lBit = 1u << i;
            if (!lSource.IsFlagInherited(lBit) && lTarget.IsFlagInherited(lBit))
                lTarget.ModifyFlag(lBit, lSource.GetFlag(lBit));
        }
        return;
    }
    if (pStep.mParent == Step::Parent::None)
        return;
    const KPqxProperty lParent =
        pStep.mParent == Step::Parent::Root ? pObject.GetRootProperty() : FindByPath(pObject, pStep.mParentPath);
    if (!lParent.IsValid())
        return;
    KPqxProperty lCreated = KPqxProperty::CreateFrom(lParent, lSource, false);
    if (lCreated.IsValid())
        lCreated.CopyValue(lSource);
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

struct Plans::Steps
{
    std::vector<Step> mSteps;
};

Plans::Plans() = default;
Plans::~Plans() = default;

void Plans::Start()
{
    mSteps.clear();
    mActive = true;
}

void Plans::Stop()
{
    mSteps.clear();
    mActive = false;
}

bool Apply(const KPqxClassTemplateMap &pMap, KPqxObject *pObject, Plans *pPlans)
{
    if (!pObject)
        return false;
    const KPqxClassInfo *lKey = pObject->GetRuntimeClassId().GetInfo();
    const auto lFound = lKey ? pMap.find(lKey) : pMap.end();
    if (lFound == pMap.end() || !lFound->second)
        return false;
    const KPqxObject &lTemplate = *lFound->second;
    const KPqxPropertyNameIndexScope lIndex(pObject);
    if (pPlans && pPlans->IsActive()) {
        std::unique_ptr<Plans::Steps> &lSteps = pPlans->mSteps[&lTemplate];
        if (!lSteps) {
            lSteps = std::make_unique<Plans::Steps>();
            Step lStep;
            for (KPqxProperty lProperty = lTemplate.GetFirstProperty(); lProperty.IsValid();
                 lProperty = lTemplate.GetNextProperty(lProperty))
                if (MakeStep(lProperty, lStep))
                    lSteps->mSteps.push_back(lStep);
        }
        for (const Step &lStep : lSteps->mSteps)
            ApplyStep(lStep, *pObject);
        return true;
    }
    Step lStep;
    for (KPqxProperty lProperty = lTemplate.GetFirstProperty(); lProperty.IsValid();
         lProperty = lTemplate.GetNextProperty(lProperty))
        if (MakeStep(lProperty, lStep))
            ApplyStep(lStep, *pObject);
    return true;
}

} // namespace pqxsdk_2012_0::KPqxClassTemplates
