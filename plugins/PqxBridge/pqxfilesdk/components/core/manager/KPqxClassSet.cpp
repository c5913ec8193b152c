#include "core/manager/KPqxClassSet.h"

#include "core/memory/KPqxArray.h"
#include "core/memory/KPqxMemory.h"
#include "core/memory/KPqxRedBlackTree.h"

#include <cstring>

namespace pqxsdk_2012_0::KPqxClassSet {

namespace {

/// Class names in byte-wise unsigned order (`strcmp` compares bytes as unsigned char).
struct CompareByName
{
    static int Order(const char *a, const char *b) { return std::strcmp(a ? a : "", b ? b : ""); }
    int operator()(const KPqxClassId &a, const KPqxClassId &b) const
    {
        return Order(a.GetInfo()->mName.BufferConst(), b.GetInfo()->mName.BufferConst());
    }
    int operator()(const KPqxClassId &a, const char *b) const { return Order(a.GetInfo()->mName.BufferConst(), b); }
};
using NameSet = KPqxRedBlackTree<KPqxClassId, CompareByName>;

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
        KPqxClassId lClass = lFirst->GetValue();
        s_pState->mByName.Remove(lClass);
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

bool Insert(const KPqxClassId &pClassId)
{
    return s_pState && pClassId.IsValid() && s_pState->mByName.Insert(pClassId).mFirst;
}

KPqxClassId Find(const char *pName)
{
    const auto *lRecord = s_pState && pName ? s_pState->mByName.Find(pName) : nullptr;
    return lRecord ? lRecord->GetValue() : KPqxClassId();
}

bool Holds(const KPqxClassId &pClassId)
{
    return pClassId.IsValid() && Find(pClassId.GetInfo()->mName.BufferConst()) == pClassId;
}

KPqxClassId Next(const KPqxClassId &pClassId)
{
    if (!s_pState)
        return KPqxClassId();
    const NameSet::RecordType *lRecord = nullptr;
    if (!pClassId.IsValid())
        lRecord = s_pState->mByName.Minimum();
    else if (Holds(pClassId))
        lRecord = NameSet::Successor(s_pState->mByName.Find(pClassId));
    return lRecord ? lRecord->GetValue() : KPqxClassId();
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

void Remove(KPqxClassId &pClassId)
{
    if (!s_pState || !pClassId.IsValid())
        return;
    if (Holds(pClassId))
        s_pState->mByName.Remove(pClassId);
    s_pState->mDefined.RemoveIt(pClassId.GetInfo());
    pClassId.Destroy();
}

} // namespace pqxsdk_2012_0::KPqxClassSet
