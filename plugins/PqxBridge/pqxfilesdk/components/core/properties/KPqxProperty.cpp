// Properties: creation, names, values with the owner's consent, flags, limits, enumerations.
#include "core/properties/KPqxProperty.h"

#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxPropertyPage.h"
#include "core/values/KPqxConvertValue.h"
#include "core/values/KPqxTypedValue.h"
#include "system/KPqxChangeSignal.h"

namespace pqxsdk_2012_0 {

namespace {

// Passes a notice kind to the owner's PropertyNotify and hands back its answer. Set and Get take
// false as a refusal for eSetValue and eGetValue; for eValueSet the write is already done and Set
// drops the answer.
bool Ask(const KPqxProperty &pProperty, int pKind)
{
    KPqxObject *lOwner = pProperty.GetPqxObject();
    if (!lOwner) {
        // A value of no object's own, a class's say, is what the objects without one of their
        // own read: its write moves the change signal, as an object's notice of it does.
        if (pKind == KPqxProperty::eValueSet)
            KPqxSignalChange();
        return true;
    }
    // The owner gets a copy of the handle, so nothing it assigns to its argument can make the
    // caller's property name another entry.
    KPqxProperty lCopy = pProperty;
    return lOwner->PropertyNotify(pKind, lCopy);
}

} // namespace

// Invalid for the root as well as for an invalid property, which is what ends the climb in
// GetHierarchicalName.
KPqxProperty KPqxProperty::GetParent() const
{
    if (!IsValid() || IsRoot())
        return KPqxProperty();
    const KPqxPropertyHandle lParent = mHandle.GetParent();
    return lParent.IsValid() ? KPqxProperty(lParent) : KPqxProperty();
}

KPqxDataType KPqxProperty::GetPropertyDataType() const
{
    return KPqxDataType::FromHandle(mHandle.GetDataType());
}

// With the duplicate check, a child already found under the name is returned as it stands: its
// data type is not compared with pDataType and pLabel is not applied. Callers that need to tell
// reuse from creation pass pWasFound, as DefineWithDefault does to keep an existing value.
KPqxProperty KPqxProperty::Create(const KPqxProperty &pParent, const KPqxDataType &pDataType, const char *pName,
                                  const char *pLabel, bool pCheckForDuplicate, bool *pWasFound)
{
    // Cleared before the first return, so the caller reads a defined answer when creation fails
    // too.
    if (pWasFound)
        *pWasFound = false;
    if (!pParent.IsValid())
        return KPqxProperty();
    if (pCheckForDuplicate) {
        const KPqxProperty lExisting = pParent.Find(pName, true);
        if (lExisting.IsValid()) {
            if (pWasFound)
                *pWasFound = true;
            return lExisting;
        }
    }
    const KPqxPropertyHandle lChild = pParent.mHandle.Add(pName, pDataType.GetHandle());
    if (!lChild.IsValid())
        return KPqxProperty();
    // An empty label is not stored; GetLabel then falls back to the name.
    if (pLabel && *pLabel)
        lChild.SetLabel(pLabel);
    return KPqxProperty(lChild);
}

KPqxProperty KPqxProperty::CreateOnObject(KPqxObject *pObject, const KPqxDataType &pDataType, const char *pName,
                                          const char *pLabel, bool pCheckForDuplicate, bool *pWasFound)
{
    // Cleared here as well, because a null object never reaches Create.
    if (pWasFound)
        *pWasFound = false;
    return pObject ? Create(pObject->RootProperty, pDataType, pName, pLabel, pCheckForDuplicate, pWasFound)
                   : KPqxProperty();
}

// Makes a child with the source's name, data type, label, limits, flags and enumeration texts, but
// not its value; CopyValue does that. A child reused through the duplicate check is returned
// before any of these are applied.
KPqxProperty KPqxProperty::CreateFrom(const KPqxProperty &pParent, const KPqxProperty &pSource,
                                      bool pCheckForDuplicate)
{
    if (!pParent.IsValid())
        return KPqxProperty();
    const KString lName = pSource.GetName();
    if (pCheckForDuplicate) {
        const KPqxProperty lExisting = pParent.Find(lName, true);
        if (lExisting.IsValid())
            return lExisting;
    }
    const KPqxPropertyHandle lChild = pParent.mHandle.Add(lName, pSource.mHandle.GetDataType());
    if (!lChild.IsValid())
        return KPqxProperty();
    KPqxProperty lNew(lChild);
    // Asking for the label without the fallback keeps an empty label empty; otherwise the source's
    // name would be stored as a label.
    lNew.SetLabel(pSource.GetLabel(false));
    // GetMinLimit answers 0.0 when there is no limit, so copying without this test would give the
    // new property a real limit of 0. The same holds for the maximum below.
    if (pSource.HasMinLimit())
        lNew.SetMinLimit(pSource.GetMinLimit());
    if (pSource.HasMaxLimit())
        lNew.SetMaxLimit(pSource.GetMaxLimit());
    // The source's flags are read once; each bit is still set on its own, so that only the bits
    // that differ from the new property's class become its own.
    const uint32_t lSourceFlags = pSource.mHandle.GetFlags();
    // Clear bits are written too, not just set ones. With source flags 33, bits 1 and 32 are set
    // to true and 2, 4, 8, 16 and 64 to false.
    for (uint32_t lFlag : {1u, 2u, 4u, 8u, 16u, 32u, 64u})
        lNew.ModifyFlag(lFlag, (lSourceFlags & lFlag) != 0);
    for (int i = 0; i < pSource.GetEnumCount(); ++i)
        lNew.AddEnumValue(pSource.GetEnumValue(i));
    return lNew;
}

KPqxProperty KPqxProperty::CreateOnObjectFrom(KPqxObject *pObject, const KPqxProperty &pSource,
                                              bool pCheckForDuplicate)
{
    return pObject ? CreateFrom(pObject->RootProperty, pSource, pCheckForDuplicate) : KPqxProperty();
}

bool KPqxProperty::Destroy()
{
    if (!IsValid())
        return false;
    // Connections go first, while the handle still names the entry the owners are told about. The
    // results are not checked, so a refused disconnection does not stop the removal below.
    DisconnectAllSrc();
    DisconnectAllDst();
    KPqxPropertyHandle lHandle = mHandle;
    const bool lDone = lHandle.Destroy();
    // The handle is emptied only on success; after a failure this property still names its entry.
    // Other copies of the handle are not touched here.
    if (lDone)
        mHandle = KPqxPropertyHandle();
    return lDone;
}

bool KPqxProperty::DestroyChildren()
{
    if (!IsValid())
        return false;
    // The first child is fetched anew each time, because the one just handled is gone and its
    // sibling link with it.
    for (KPqxProperty lChild = GetChild(); lChild.IsValid(); lChild = GetChild())
        if (!lChild.DestroyRecursively())
            return false; // a child that stays would be found first again
    return true;
}

bool KPqxProperty::DestroyRecursively()
{
    // The short circuit keeps this property when a child stays. Children removed before that point
    // are not brought back.
    return DestroyChildren() && Destroy();
}

// The root property goes by its owner's name; a root without an owner uses the name held by its
// entry.
KString KPqxProperty::GetName() const
{
    if (IsRoot())
        if (const KPqxObject *lOwner = GetPqxObject())
            return lOwner->GetName();
    return mHandle.GetName();
}

KString KPqxProperty::GetLabel(bool pReturnNameIfEmpty) const
{
    const KString lLabel = mHandle.GetLabel();
    return lLabel.IsEmpty() && pReturnNameIfEmpty ? GetName() : lLabel;
}

bool KPqxProperty::SetLabel(const KString &pLabel)
{
    return mHandle.SetLabel(pLabel);
}

// Climbs by recursion and leaves the root's name out: X below Group below the root gives
// "Group|X", and a direct child of the root gives just its own name.
KString KPqxProperty::GetHierarchicalName() const
{
    const KPqxProperty lParent = GetParent();
    if (!lParent.IsValid() || lParent.IsRoot())
        return GetName();
    return lParent.GetHierarchicalName() + "|" + GetName();
}

bool KPqxProperty::Set(const void *pValue, EPqxType pType, bool pCheckInherited)
{
    if (!IsValid())
        return false;
    // An owner that holds its notices asks for none: the write is only noted.
    if (KPqxPropertyPage *lPage = mHandle.GetPage(); lPage->HoldsValueNotices()) {
        // Noted before the write, so the id is recorded even when the write then fails.
        lPage->NoteHeldValueWrite(mHandle.GetId());
        return mHandle.Set(pValue, pType, pCheckInherited);
    }
    if (!Ask(*this, eSetValue))
        return false;
    // The owner hears eValueSet whatever the write returned; the caller gets the result of the
    // write itself.
    const bool lDone = mHandle.Set(pValue, pType, pCheckInherited);
    Ask(*this, eValueSet);
    return lDone;
}

// The checks run in order, so an invalid property or a refusal leaves pValue untouched. Callers
// should initialise it first, as the typed Get does.
bool KPqxProperty::Get(void *pValue, EPqxType pType) const
{
    return IsValid() && Ask(*this, eGetValue) && mHandle.Get(pValue, pType);
}

// Callers test the result as a truth value, which relies on ePqxUndefined being zero.
EPqxType KPqxCopiedValueType(EPqxType pType)
{
    if (pType == ePqxEnum)
        return ePqxInt;
    if (pType <= ePqxUndefined || pType == ePqxReference || pType >= ePqxTypeCount)
        return ePqxUndefined;
    return pType;
}

// Both data types must match. The value travels through a temporary by way of Get and Set, so the
// source's owner is asked about the read and this property's owner about the write.
bool KPqxProperty::CopyValue(const KPqxProperty &pSource)
{
    if (!IsValid() || !pSource.IsValid() || GetPropertyDataType() != pSource.GetPropertyDataType())
        return false;
    const EPqxType lType = KPqxCopiedValueType(mHandle.GetType());
    void *lValue = lType ? NewTypedValue(lType) : nullptr;
    if (!lValue)
        return false;
    pSource.Get(lValue, lType);
    const bool lDone = Set(lValue, lType, true);
    // The temporary belongs to this method and is released under the same type code it was made
    // with.
    DeleteTypedValue(lType, lValue);
    return lDone;
}

// Unlike CopyValue, this does not require equal data types: the other value is read as this
// property's type. A type that holds no value compares as false, so two references are never equal
// here.
bool KPqxProperty::CompareValue(const KPqxProperty &pOther) const
{
    const EPqxType lType = KPqxCopiedValueType(mHandle.GetType());
    if (!lType)
        return false;
    void *lMine = NewTypedValue(lType);
    void *lTheirs = NewTypedValue(lType);
    bool lEqual = false;
    if (lMine && lTheirs) {
        Get(lMine, lType);
        pOther.Get(lTheirs, lType);
        lEqual = KPqxValuesEqual(lMine, lTheirs, lType);
    }
    DeleteTypedValue(lType, lMine);
    DeleteTypedValue(lType, lTheirs);
    return lEqual;
}

// Asks the handle with false where HasValueOverride asks with true, so the two are not plain
// opposites.
int KPqxProperty::IsValueInherited() const
{
    return mHandle.IsValueInherited(false) ? 1 : 0;
}

bool KPqxProperty::HasValueOverride() const
{
    // The validity test keeps the negation from reporting an override for an invalid property.
    return IsValid() && !mHandle.IsValueInherited(true);
}

bool KPqxProperty::SetValueInheritance(int pMode)
{
    return mHandle.SetValueInherited(pMode);
}

// Needs both inheritance answers: the one with true settles the matter at once, and the one with
// false must hold to go on. After that, the referenced object decides, by recursion through its
// own references.
bool KPqxProperty::IsDefaultValue() const
{
    if (!IsValid() || mHandle.IsValueInherited(true))
        return true;
    if (!mHandle.IsValueInherited(false))
        return false;
    if (!GetPqxObject())
        return false;
    if (!mHandle.HasReferencedObject())
        return true;
    KPqxObject *lReferenced = mHandle.GetReferencedObject();
    // Looked up by full path, so "Group|X" is not confused with an X elsewhere. A referenced
    // object without that property counts as default.
    const KPqxProperty lSame = lReferenced->RootProperty.FindHierarchical(GetHierarchicalName(), true);
    return lSame.IsValid() ? lSame.IsDefaultValue() : true;
}

bool KPqxProperty::ModifyFlag(uint32_t pFlags, bool pValue)
{
    return mHandle.SetFlags(pFlags, pValue);
}

// True when at least one of the asked bits is set: flags 9 asked for 3 give 9 & 3 = 1, hence true.
bool KPqxProperty::GetFlag(uint32_t pFlags) const
{
    return (mHandle.GetFlags() & pFlags) != 0;
}

int KPqxProperty::IsFlagInherited(uint32_t pFlags) const
{
    return mHandle.GetFlagsInherited(pFlags, false) ? 1 : 0;
}

bool KPqxProperty::HasFlagOverride(uint32_t pFlags) const
{
    return IsValid() && !mHandle.GetFlagsInherited(pFlags, true);
}

bool KPqxProperty::SetFlagInheritance(uint32_t pFlags, int pMode)
{
    return mHandle.SetFlagsInherited(pFlags, pMode);
}

bool KPqxProperty::HasMinLimit() const
{
    return mHandle.HasMinLimit();
}

bool KPqxProperty::HasMaxLimit() const
{
    return mHandle.HasMaxLimit();
}

bool KPqxProperty::SetMinLimit(double pMin)
{
    return mHandle.SetMinLimit(&pMin, ePqxDouble);
}

bool KPqxProperty::SetMaxLimit(double pMax)
{
    return mHandle.SetMaxLimit(&pMax, ePqxDouble);
}

double KPqxProperty::GetMinLimit() const
{
    // Stays 0.0 when the handle has no limit to write; HasMinLimit tells that apart from a real
    // limit of 0.
    double lValue = 0.0;
    mHandle.GetMinLimit(&lValue, ePqxDouble);
    return lValue;
}

double KPqxProperty::GetMaxLimit() const
{
    double lValue = 0.0;
    mHandle.GetMaxLimit(&lValue, ePqxDouble);
    return lValue;
}

bool KPqxProperty::SetLimits(double pMin, double pMax)
{
    // Both calls run before the results are combined, so a failed minimum does not skip the
    // maximum. The order of the two values is not checked here.
    const bool lMin = SetMinLimit(pMin);
    const bool lMax = SetMaxLimit(pMax);
    return lMin && lMax;
}

int KPqxProperty::AddEnumValue(const char *pText)
{
    // -1 cannot be mistaken for the index of a text, as 0 could.
    return IsValid() ? mHandle.AddEnumValue(pText) : -1;
}

void KPqxProperty::InsertEnumValue(int pIndex, const char *pText)
{
    mHandle.InsertEnumValue(pIndex, pText);
}

int KPqxProperty::GetEnumCount() const
{
    return mHandle.GetEnumCount();
}

void KPqxProperty::SetEnumValue(int pIndex, const char *pText)
{
    mHandle.SetEnumValue(pIndex, pText);
}

void KPqxProperty::RemoveEnumValue(int pIndex)
{
    mHandle.RemoveEnumValue(pIndex);
}

KString KPqxProperty::GetEnumValue(int pIndex) const
{
    return mHandle.GetEnumValue(pIndex);
}

bool KPqxProperty::SetTag(int pTag)
{
    return mHandle.SetUserTag(pTag);
}

int KPqxProperty::GetTag() const
{
    return mHandle.GetUserTag();
}

bool KPqxProperty::SetUserPointer(void *pPointer)
{
    return mHandle.SetUserPointer(pPointer);
}

void *KPqxProperty::GetUserPointer() const
{
    return mHandle.GetUserPointer();
}

KPqxProperty KPqxProperty::Find(const char *pName, bool pCaseSensitive) const
{
    const KPqxPropertyHandle lFound = mHandle.Find(pName, pCaseSensitive);
    return lFound.IsValid() ? KPqxProperty(lFound) : KPqxProperty();
}

KPqxProperty KPqxProperty::Find(const char *pName, const KPqxDataType &pDataType, bool pCaseSensitive) const
{
    const KPqxPropertyHandle lFound = mHandle.Find(pName, pDataType.GetHandle(), pCaseSensitive);
    return lFound.IsValid() ? KPqxProperty(lFound) : KPqxProperty();
}

KPqxProperty KPqxProperty::FindHierarchical(const char *pName, bool pCaseSensitive) const
{
    // The separator must stay the one GetHierarchicalName joins with, or the paths it builds,
    // which IsDefaultValue looks up, no longer resolve.
    const KPqxPropertyHandle lFound = mHandle.FindHierarchical(pName, "|", pCaseSensitive);
    return lFound.IsValid() ? KPqxProperty(lFound) : KPqxProperty();
}

KPqxProperty KPqxProperty::GetChild() const
{
    const KPqxPropertyHandle lFound = mHandle.GetChild();
    return lFound.IsValid() ? KPqxProperty(lFound) : KPqxProperty();
}

KPqxProperty KPqxProperty::GetSibling() const
{
    const KPqxPropertyHandle lFound = mHandle.GetSibling();
    return lFound.IsValid() ? KPqxProperty(lFound) : KPqxProperty();
}

KPqxProperty KPqxProperty::GetFirstDescendent() const
{
    const KPqxPropertyHandle lFound = mHandle.GetFirstDescendent();
    return lFound.IsValid() ? KPqxProperty(lFound) : KPqxProperty();
}

// Call this on the top of the walk and pass the current property: start with
// lTop.GetFirstDescendent(), go on with lTop.GetNextDescendent(lCurrent), and stop at an invalid
// one.
KPqxProperty KPqxProperty::GetNextDescendent(const KPqxProperty &pProperty) const
{
    const KPqxPropertyHandle lFound = pProperty.mHandle.GetNextDescendent(mHandle);
    return lFound.IsValid() ? KPqxProperty(lFound) : KPqxProperty();
}

} // namespace pqxsdk_2012_0
