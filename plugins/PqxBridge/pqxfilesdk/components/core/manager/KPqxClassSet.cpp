#include "core/manager/KPqxClassSet.h"

#include "core/memory/KPqxArray.h"
#include "core/memory/KPqxMemory.h"
#include "core/memory/KPqxRedBlackTree.h"
#include "core/string/KPqxTextOrder.h"

#include <cstring>

namespace pqxsdk_2012_0::KPqxClassSet {

namespace {

/// A class with its name where the class's record keeps it: a look-up reaches the characters
/// straight from the tree's record and knows where they end. The record's name never changes
/// while the set holds the class.
struct NamedClass
{
    const char *mName;
    size_t mLength;
    KPqxClassId mClass;
};

struct NameKey
{
    const char *mName;
    size_t mLength;
};

NameKey KeyOf(const KPqxClassId &pClassId)
{
    const char *lName = pClassId.GetInfo()->mName.BufferConst();
    // Up to the first null character, as `strcmp` reads the name.
    return {lName, std::strlen(lName)};
}

/// Class names in byte-wise unsigned order (that of `strcmp`).
struct CompareByName
{
    int operator()(const NamedClass &a, const NamedClass &b) const
    {
        return KPqxTextOrder(a.mName, a.mLength, b.mName, b.mLength);
    }
    int operator()(const NamedClass &a, const NameKey &b) const
    {
        return KPqxTextOrder(a.mName, a.mLength, b.mName, b.mLength);
    }
};
using NameSet = KPqxRedBlackTree<NamedClass, CompareByName>;

struct State
{
    NameSet mByName;
    KPqxArray<KPqxClassInfo *> mDefined;
};
State *s_pState = nullptr;

} // namespace

void Create()
{
    if (!s_pState)
        s_pState = KPqxNew<State>();
}

void Destroy()
{
    if (!s_pState)
        return;
    while (const auto *lFirst = s_pState->mByName.Minimum()) {
        KPqxClassId lClass = lFirst->GetValue().mClass;
        s_pState->mByName.Remove(KeyOf(lClass));
        s_pState->mDefined.RemoveIt(lClass.GetInfo());
        lClass.Destroy();
    }
    for (int i = 0; i < s_pState->mDefined.GetCount(); ++i) {
        KPqxClassId lOrphan(s_pState->mDefined[i]);
        lOrphan.Destroy();
    }
    KPqxDelete(s_pState);
    s_pState = nullptr;
}

bool Exists()
{
    return s_pState != nullptr;
}

KPqxClassId Define(const char *pName, const KPqxClassId &pParent, KPqxObjectAllocator pAllocator,
                   const char *pFileTypeName, const char *pFileSubTypeName)
{
    if (!s_pState)
        return KPqxClassId();
    KPqxClassId lClass = KPqxClassIdDefine(pName, pParent, pAllocator, pFileTypeName, pFileSubTypeName);
    if (lClass.IsValid() && s_pState->mDefined.Add(lClass.GetInfo()) < 0)
        lClass.Destroy();
    return lClass;
}

namespace {

/// The set's record of the class, or null when the set does not hold it.
const NameSet::RecordType *RecordOf(const KPqxClassId &pClassId)
{
    const auto *lRecord = s_pState && pClassId.IsValid() ? s_pState->mByName.Find(KeyOf(pClassId)) : nullptr;
    return lRecord && lRecord->GetValue().mClass == pClassId ? lRecord : nullptr;
}

} // namespace

bool Insert(const KPqxClassId &pClassId)
{
    if (!s_pState || !pClassId.IsValid())
        return false;
    const NameKey lKey = KeyOf(pClassId);
    return s_pState->mByName.Insert(NamedClass{lKey.mName, lKey.mLength, pClassId}).mFirst;
}

KPqxClassId Find(const char *pName)
{
    const auto *lRecord = s_pState && pName ? s_pState->mByName.Find(NameKey{pName, std::strlen(pName)}) : nullptr;
    return lRecord ? lRecord->GetValue().mClass : KPqxClassId();
}

bool Holds(const KPqxClassId &pClassId)
{
    return RecordOf(pClassId) != nullptr;
}

KPqxClassId Next(const KPqxClassId &pClassId)
{
    if (!s_pState)
        return KPqxClassId();
    const NameSet::RecordType *lRecord =
        pClassId.IsValid() ? NameSet::Successor(RecordOf(pClassId)) : s_pState->mByName.Minimum();
    return lRecord ? lRecord->GetValue().mClass : KPqxClassId();
}

int GetCount()
{
    return s_pState ? s_pState->mByName.GetCount() : 0;
}

int GetRegisteredCount()
{
    return s_pState ? s_pState->mDefined.GetCount() : 0;
}

KPqxClassId GetRegistered(int pIndex)
{
    return s_pState && pIndex >= 0 && pIndex < s_pState->mDefined.GetCount() ? KPqxClassId(s_pState->mDefined[pIndex])
                                                                              : KPqxClassId();
}

bool AnyInstanceOf(const KPqxClassId &pClassId)
{
    if (pClassId.GetInstanceCount() > 0)
        return true;
    for (int i = 0; i < GetRegisteredCount(); ++i) {
        const KPqxClassId lClass = GetRegistered(i);
        if (lClass.Is(pClassId) && lClass.GetInstanceCount() > 0)
            return true;
    }
    return false;
}

void Remove(KPqxClassId &pClassId)
{
    if (!s_pState || !pClassId.IsValid())
        return;
    if (Holds(pClassId))
        s_pState->mByName.Remove(KeyOf(pClassId));
    s_pState->mDefined.RemoveIt(pClassId.GetInfo());
    pClassId.Destroy();
}

} // namespace pqxsdk_2012_0::KPqxClassSet
