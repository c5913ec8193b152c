#pragma once
/// \file KPqxBindings.h
/// Binding tables and binding operators. A binding table holds an ordered list of entries that
/// map the properties of an object onto the parameters of an outside shader; a binding
/// operator is a table whose entries bind the arguments of one built-in function, which it runs
/// for an object (and, for some functions, in reverse).

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/values/KPqxDistance.h"
#include "core/values/KPqxTypes.h"
#include "geometry/KPqxBindingTableEntry.h"

#include <cstddef>
#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxImplementation;
class KPqxOperatorFunction;

/// The entry list both kinds of table share; only ever made as one of its subclasses.
class KPqxBindingTableBase : public KPqxObjectOf<KPqxBindingTableBase, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// The object base's copy, then the other table's entries in place of this one's; nothing
    /// unless the other is a different table of the same class.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    uint64_t GetEntryCount() const { return mCount; }
    /// The caller keeps the index below `GetEntryCount`.
    KPqxBindingTableEntry &GetEntry(size_t pIndex);
    const KPqxBindingTableEntry &GetEntry(size_t pIndex) const;
    /// The first entry whose text equals the given one exactly, or null.
    const KPqxBindingTableEntry *GetEntryBySource(const char *pSource) const;
    const KPqxBindingTableEntry *GetEntryByDestination(const char *pDestination) const;
    /// Appends a new entry and answers it; earlier references may no longer be valid. When the
    /// list cannot grow, the answer is a spare entry that belongs to no list.
    KPqxBindingTableEntry &AddNewEntry();

protected:
    ~KPqxBindingTableBase() override = 0;

private:
    /// Room for at least the count, growing by half the capacity at a time.
    bool Reserve(size_t pCount);

    KPqxBindingTableEntry *mEntries = nullptr;
    size_t mCount = 0;
    size_t mCapacity = 0;
    KPqxBindingTableEntry mSpare;
};

class KPqxBindingTable : public KPqxObjectOf<KPqxBindingTable, KPqxBindingTableBase>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    bool ConstructProperties(bool pForceSet) override;

    using Text = KPqxTypedProperty<KString, ePqxString>;
    Text TargetName;
    Text TargetType;
    Text DescRelativeURL;
    Text DescAbsoluteURL;
    Text DescTAG;
    Text CodeRelativeURL;
    Text CodeAbsoluteURL;
    Text CodeTAG;
};

class KPqxBindingOperator : public KPqxObjectOf<KPqxBindingOperator, KPqxBindingTableBase>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    bool ConstructProperties(bool pForceSet) override;

    /// The function's value for the object, a new value the caller ends with `DeleteTypedValue`.
    /// False, with nothing handed out, for a null argument, a function name no function has, a
    /// failing function, or while this operator is being evaluated already (a cycle of
    /// operators bound to each other).
    bool Evaluate(const KPqxObject *pObject, EPqxType *pResultType, void **pResult) const;
    /// The value that makes the function give the input, handed out like `Evaluate`'s; with
    /// write-back, the arguments bound to properties of the target are written too.
    bool ReverseEvaluate(const KPqxObject *pTarget, const void *pIn, void **pOut, EPqxType *pOutType,
                         bool pSetObj = false, int pIndex = 0) const;

    /// The argument's value for the object: a property of the object, a constant of the
    /// implementation, or the result of another operator of the implementation; handed out like
    /// `Evaluate`'s.
    bool EvaluateEntry(const KPqxObject *pObject, const char *pEntryDestinationName, EPqxType *pResultType,
                       void **pResult) const;
    /// The same, converted to bool, int, float, `pqxDouble3`, `KString` or `KPqxDistance`; the
    /// answer is whether the argument evaluated, and the value is written only when it also
    /// converts.
    template <typename T>
    bool EvaluateEntry(const KPqxObject *pObject, const char *pEntryDestinationName, T *pResult) const;
    /// The object's property the argument is bound to; false, with the out parameter unchanged,
    /// for anything but a found property that is no reference (constants included).
    bool GetEntryProperty(const KPqxObject *pObject, const char *pEntryDestinationName, KPqxProperty &pProp) const;

    /// Makes the function "FunctionName" names, kept from then on; a name no function has
    /// leaves the operator without one.
    void InstantiateFunction() const;

    /// The implementation the operator belongs to: its first destination of that class.
    const KPqxImplementation *GetImplementation() const;

    /// The registry of the built-in functions, filled by the class registration.
    static void RegisterFunctions();
    static void UnregisterFunctions();

    using Text = KPqxTypedProperty<KString, ePqxString>;
    Text FunctionName;
    Text TargetName;

protected:
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    /// The function, made when missing; null while this operator is being evaluated already or
    /// when "FunctionName" names no function.
    const KPqxOperatorFunction *GetReadyFunction() const;

    mutable KPqxOperatorFunction *mFunction = nullptr;
    /// Set while `Evaluate` or `ReverseEvaluate` runs, so that a cycle fails instead of recursing.
    mutable bool mBusy = false;
};

} // namespace pqxsdk_2012_0
