#include "readers/KPqxClassTemplates.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxTypedValue.h"
#include "readers/KPqxPropertyRecord.h"

#include <memory>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0::KPqxClassTemplates {
namespace {

constexpr int cFlagBits = 16;

/// The object's property of the hierarchical name, below its root.
KPqxProperty FindByPath(const KPqxObject &pObject, const KString &pPath)
{
    return pObject.GetRootProperty().FindHierarchical(pPath, true);
}

/// A value of a type code in SDK memory, ended with its holder.
class TypedValue
{
public:
    TypedValue() = default;
    explicit TypedValue(EPqxType pType)
        : mType(pType)
        , mValue(pType ? NewTypedValue(pType) : nullptr)
    {
    }
    TypedValue(TypedValue &&pOther) noexcept
        : mType(pOther.mType)
        , mValue(pOther.mValue)
    {
        pOther.mValue = nullptr;
    }
    TypedValue &operator=(TypedValue &&pOther) noexcept
    {
        std::swap(mType, pOther.mType);
        std::swap(mValue, pOther.mValue);
        return *this;
    }
    TypedValue(const TypedValue &) = delete;
    TypedValue &operator=(const TypedValue &) = delete;
    ~TypedValue()
    {
        if (mValue)
            DeleteTypedValue(mType, mValue);
    }
    EPqxType GetType() const { return mType; }
    void *Get() const { return mValue; }

private:
    EPqxType mType = ePqxUndefined;
    void *mValue = nullptr;
};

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

/// Applies the template property to the object: as `KPqxProperty::CopyValue` and
/// `KPqxProperty::CreateFrom` do it from the template itself.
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

/// A step worked out once for a section, with what it reads from the template taken once: its
/// value, its flag bits, and the parts a property made from it copies (name, data type, label,
/// limits, enumeration values). The template does not change while the steps live.
struct PlannedStep
{
    Step mStep;
    /// The template's value as a copy reads it, and the code it is copied as.
    TypedValue mValue;
    /// The flag bits the template property sets itself, and the values of all its bits.
    uint32_t mOwnBits = 0;
    uint32_t mFlags = 0;
    KString mName;
    KPqxPropertyHandle mDataType;
    KString mLabel;
    bool mHasMin = false;
    bool mHasMax = false;
    double mMin = 0.0;
    double mMax = 0.0;
    std::vector<KString> mEnumValues;
};

void Plan(Step &&pStep, PlannedStep &pPlanned)
{
    const KPqxProperty &lSource = pStep.mTemplate;
    pPlanned.mValue = TypedValue(KPqxCopiedValueType(lSource.GetHandle().GetType()));
    if (pPlanned.mValue.Get())
        lSource.Get(pPlanned.mValue.Get(), pPlanned.mValue.GetType());
    for (int i = 0; pStep.mOwnFlags && i < cFlagBits; ++i) {
        const uint32_t lBit = 1u << i;
        if (!lSource.IsFlagInherited(lBit))
            pPlanned.mOwnBits |= lBit;
    }
    pPlanned.mFlags = lSource.GetHandle().GetFlags();
    pPlanned.mName = lSource.GetName();
    pPlanned.mDataType = lSource.GetHandle().GetDataType();
    pPlanned.mLabel = lSource.GetLabel(false);
    pPlanned.mHasMin = lSource.HasMinLimit();
    pPlanned.mHasMax = lSource.HasMaxLimit();
    pPlanned.mMin = pPlanned.mHasMin ? lSource.GetMinLimit() : 0.0;
    pPlanned.mMax = pPlanned.mHasMax ? lSource.GetMaxLimit() : 0.0;
    for (int i = 0; i < lSource.GetEnumCount(); ++i)
        pPlanned.mEnumValues.push_back(lSource.GetEnumValue(i));
    pPlanned.mStep = std::move(pStep);
}

/// The value copy of `KPqxProperty::CopyValue` from the value read once: the same data type and
/// code, else the copy from the template itself.
void CopyPlannedValue(const PlannedStep &pPlanned, KPqxProperty &pTarget)
{
    const KPqxProperty &lSource = pPlanned.mStep.mTemplate;
    if (!pPlanned.mValue.Get() || KPqxCopiedValueType(pTarget.GetHandle().GetType()) != pPlanned.mValue.GetType()) {
        pTarget.CopyValue(lSource);
        return;
    }
    if (pTarget.GetHandle().GetDataType() != pPlanned.mDataType)
        return;
    pTarget.Set(pPlanned.mValue.Get(), pPlanned.mValue.GetType(), true);
}

void ApplyPlanned(const PlannedStep &pPlanned, KPqxObject &pObject)
{
    const Step &lStep = pPlanned.mStep;
    KPqxProperty lTarget = FindByPath(pObject, lStep.mPath);
    if (lTarget.IsValid()) {
        if (lStep.mOwnValue && lTarget.IsValueInherited())
            CopyPlannedValue(pPlanned, lTarget);
        for (int i = 0; pPlanned.mOwnBits >> i; ++i) {
            const uint32_t lBit = 1u << i;
            if ((pPlanned.mOwnBits & lBit) && lTarget.IsFlagInherited(lBit))
                lTarget.ModifyFlag(lBit, (pPlanned.mFlags & lBit) != 0);
        }
        return;
    }
    if (lStep.mParent == Step::Parent::None)
        return;
    const KPqxProperty lParent =
        lStep.mParent == Step::Parent::Root ? pObject.GetRootProperty() : FindByPath(pObject, lStep.mParentPath);
    if (!lParent.IsValid())
        return;
    // As `KPqxProperty::CreateFrom` without the check for a duplicate, then the value copy.
    const KPqxPropertyHandle lChild = lParent.GetHandle().Add(pPlanned.mName, pPlanned.mDataType);
    if (!lChild.IsValid())
        return;
    KPqxProperty lCreated(lChild);
    lCreated.SetLabel(pPlanned.mLabel);
    if (pPlanned.mHasMin)
        lCreated.SetMinLimit(pPlanned.mMin);
    if (pPlanned.mHasMax)
        lCreated.SetMaxLimit(pPlanned.mMax);
    // The seven copied flag bits of a property just made are all its own: each becomes its own
    // with the template's value whether set one by one or together, set bits and clear ones.
    constexpr uint32_t cCopiedBits = 0x7F;
    if (const uint32_t lSet = pPlanned.mFlags & cCopiedBits)
        lCreated.ModifyFlag(lSet, true);
    if (const uint32_t lClear = ~pPlanned.mFlags & cCopiedBits)
        lCreated.ModifyFlag(lClear, false);
    for (const KString &lText : pPlanned.mEnumValues)
        lCreated.AddEnumValue(lText);
    CopyPlannedValue(pPlanned, lCreated);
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
    std::vector<PlannedStep> mSteps;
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
                    Plan(std::move(lStep), lSteps->mSteps.emplace_back());
        }
        for (const PlannedStep &lStep : lSteps->mSteps)
            ApplyPlanned(lStep, *pObject);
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
