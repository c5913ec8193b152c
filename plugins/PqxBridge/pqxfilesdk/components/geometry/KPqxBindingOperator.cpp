// Binding operators: their two properties, the function they run, and the evaluation of their
// arguments from the object, the implementation's constants and the implementation's operators.
#include "geometry/KPqxBindings.h"

#include "core/memory/KPqxMemory.h"
#include "core/values/KPqxDataType.h"
#include "core/values/KPqxTypedValue.h"
#include "geometry/KPqxBindingValues.h"
#include "geometry/KPqxImplementation.h"
#include "geometry/KPqxOperatorFunctions.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// Marks an operator busy for the time of one evaluation.
class BindingOperatorBusy
{
public:
    explicit BindingOperatorBusy(bool &pFlag)
        : mFlag(pFlag)
    {
        mFlag = true;
    }
    BindingOperatorBusy(const BindingOperatorBusy &) = delete;
    BindingOperatorBusy &operator=(const BindingOperatorBusy &) = delete;
    ~BindingOperatorBusy() { mFlag = false; }

private:
    bool &mFlag;
};

/// A property that can hand a value to an argument: found, and no reference.
bool IsBindableProperty(const KPqxProperty &pProperty)
{
    return pProperty.IsValid() && !(pProperty.GetPropertyDataType() == DTReference);
}

/// The property's value in a new buffer of its own type; false, with nothing handed out, when
/// the type has no value or the read is refused.
bool ReadBoundProperty(const KPqxProperty &pProperty, EPqxType *pResultType, void **pResult)
{
    const EPqxType lType = pProperty.GetPropertyDataType().GetType();
    void *lValue = NewTypedValue(lType);
    if (!lValue)
        return false;
    if (!pProperty.Get(lValue, lType)) {
        DeleteTypedValue(lType, lValue);
        return false;
    }
    *pResultType = lType;
    *pResult = lValue;
    return true;
}

} // namespace

bool KPqxBindingOperator::ConstructProperties(bool pForceSet)
{
    KPqxBindingTableBase::ConstructProperties(pForceSet);
    const KString lEmpty;
    FunctionName.DefineWithDefault(this, DTKString, "FunctionName", pForceSet, lEmpty);
    TargetName.DefineWithDefault(this, DTKString, "TargetName", pForceSet, lEmpty);
    return true;
}

void KPqxBindingOperator::Destruct(bool pRecursive, bool pDependents)
{
    KPqxDelete(mFunction);
    mFunction = nullptr;
    KPqxBindingTableBase::Destruct(pRecursive, pDependents);
}

void KPqxBindingOperator::RegisterFunctions()
{
    KPqxOperatorFunctionRegistry::RegisterFunctions();
}

void KPqxBindingOperator::UnregisterFunctions()
{
    KPqxOperatorFunctionRegistry::UnregisterFunctions();
}

void KPqxBindingOperator::InstantiateFunction() const
{
    const KString lName = FunctionName.Get();
    if (const KPqxOperatorFunctionCreator *lCreator = KPqxOperatorFunctionRegistry::FindCreator(lName.BufferConst()))
        mFunction = lCreator->CreateFunction();
}

const KPqxOperatorFunction *KPqxBindingOperator::GetReadyFunction() const
{
    if (mBusy)
        return nullptr;
    if (!mFunction)
        InstantiateFunction();
    return mFunction;
}

bool KPqxBindingOperator::Evaluate(const KPqxObject *pObject, EPqxType *pResultType, void **pResult) const
{
    const KPqxOperatorFunction *lFunction = pObject && pResultType && pResult ? GetReadyFunction() : nullptr;
    if (!lFunction)
        return false;
    BindingOperatorBusy lBusy(mBusy);
    return lFunction->Evaluate(this, pObject, pResultType, pResult);
}

bool KPqxBindingOperator::ReverseEvaluate(const KPqxObject *pTarget, const void *pIn, void **pOut, EPqxType *pOutType,
                                          bool pSetObj, int pIndex) const
{
    const KPqxOperatorFunction *lFunction = pTarget && pIn ? GetReadyFunction() : nullptr;
    if (!lFunction)
        return false;
    BindingOperatorBusy lBusy(mBusy);
    return lFunction->ReverseEvaluate(this, pTarget, pIn, pOut, pOutType, pSetObj, pIndex);
}

const KPqxImplementation *KPqxBindingOperator::GetImplementation() const
{
    return KPqxCast<KPqxImplementation>(RootProperty.GetDstObjectOfClass(KPqxImplementation::ClassId, 0));
}

bool KPqxBindingOperator::EvaluateEntry(const KPqxObject *pObject, const char *pEntryDestinationName,
                                        EPqxType *pResultType, void **pResult) const
{
    if (!pObject || !pResultType || !pResult)
        return false;
    const KPqxBindingTableEntry *lEntry = GetEntryByDestination(pEntryDestinationName);
    if (!lEntry)
        return false;
    const char *lSourceType = lEntry->GetEntryType(true);
    if (std::strcmp(lSourceType, KPqxPropertyEntryView::cEntryType) == 0) {
        const KPqxProperty lProperty = pObject->FindPropertyHierarchical(lEntry->GetSource(), true);
        return IsBindableProperty(lProperty) && ReadBoundProperty(lProperty, pResultType, pResult);
    }
    const KPqxImplementation *lImplementation = GetImplementation();
    if (!lImplementation)
        return false;
    if (std::strcmp(lSourceType, KPqxConstantEntryView::cEntryType) == 0) {
        const KPqxProperty lConstant = lImplementation->GetConstants().FindHierarchical(lEntry->GetSource(), true);
        return IsBindableProperty(lConstant) && ReadBoundProperty(lConstant, pResultType, pResult);
    }
    if (std::strcmp(lSourceType, KPqxOperatorEntryView::cEntryType) == 0) {
        const KPqxBindingOperator *lOperator = lImplementation->GetOperatorByTargetName(lEntry->GetSource());
        return lOperator && lOperator->Evaluate(pObject, pResultType, pResult);
    }
    return false;
}

template <typename T>
bool KPqxBindingOperator::EvaluateEntry(const KPqxObject *pObject, const char *pEntryDestinationName, T *pResult) const
{
    return pResult && KPqxEvaluateArgument(*this, pObject, pEntryDestinationName, *pResult) != EPqxArgument::eFailed;
}

template bool KPqxBindingOperator::EvaluateEntry(const KPqxObject *, const char *, bool *) const;
template bool KPqxBindingOperator::EvaluateEntry(const KPqxObject *, const char *, int *) const;
template bool KPqxBindingOperator::EvaluateEntry(const KPqxObject *, const char *, float *) const;
template bool KPqxBindingOperator::EvaluateEntry(const KPqxObject *, const char *, pqxDouble3 *) const;
template bool KPqxBindingOperator::EvaluateEntry(const KPqxObject *, const char *, KString *) const;
template bool KPqxBindingOperator::EvaluateEntry(const KPqxObject *, const char *, KPqxDistance *) const;

bool KPqxBindingOperator::GetEntryProperty(const KPqxObject *pObject, const char *pEntryDestinationName,
                                           KPqxProperty &pProp) const
{
    const KPqxBindingTableEntry *lEntry = pObject ? GetEntryByDestination(pEntryDestinationName) : nullptr;
    if (!lEntry)
        return false;
    const char *lSourceType = lEntry->GetEntryType(true);
    if (std::strcmp(lSourceType, KPqxPropertyEntryView::cEntryType) == 0) {
        const KPqxProperty lProperty = pObject->FindPropertyHierarchical(lEntry->GetSource(), true);
        if (!IsBindableProperty(lProperty))
            return false;
        pProp = lProperty;
        return true;
    }
    // Constants and operators are never handed out for writing.
    return false;
}

} // namespace pqxsdk_2012_0
