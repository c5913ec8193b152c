#include "system/KPqxClassHandlerRegistry.h"

#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

KPqxClassHandlerRegistry::KPqxClassHandlerRegistry(KPqxSdkManager *pManager)
    : mManager(pManager)
{
}

KPqxClassHandlerRegistry::~KPqxClassHandlerRegistry()
{
    for (int i = 0; i < mLists.GetCount(); ++i)
        KPqxDelete(static_cast<Handlers *>(mLists.GetFromIndex(i)));
}

KPqxClassHandlerRegistry::Handlers *KPqxClassHandlerRegistry::Find(const KPqxClassId &pClassId) const
{
    return static_cast<Handlers *>(mLists.Find(pClassId.GetInfo()));
}

bool KPqxClassHandlerRegistry::AddHandler(const KPqxClassId &pClassId, void *pHandler, int pIndex)
{
    if (!pClassId.IsValid() || !pHandler || (pIndex < 0 && pIndex != eFront && pIndex != eBack))
        return false;
    Handlers *lList = Find(pClassId);
    if (!lList) {
        lList = KPqxNew<Handlers>();
        if (!lList)
            return false;
        if (!mLists.Add(pClassId.GetInfo(), lList)) {
            KPqxDelete(lList);
            return false;
        }
    }
    const int lAt = pIndex == eFront ? 0 : pIndex == eBack ? lList->GetCount() : pIndex;
    if (lAt > lList->GetCount())
        return false;
    return lList->InsertAt(lAt, pHandler) >= 0;
}

bool KPqxClassHandlerRegistry::RemoveHandler(const KPqxClassId &pClassId, void *pHandler)
{
    Handlers *lList = Find(pClassId);
    return lList && lList->RemoveIt(pHandler);
}

int KPqxClassHandlerRegistry::GetHandlerCount(const KPqxClassId &pClassId) const
{
    const Handlers *lList = Find(pClassId);
    return lList ? lList->GetCount() : 0;
}

void *KPqxClassHandlerRegistry::GetHandler(const KPqxClassId &pClassId, int pIndex) const
{
    if (pIndex < 0)
        return nullptr;
    for (KPqxClassId lClass = pClassId; lClass.IsValid(); lClass = lClass.GetParent())
        if (const Handlers *lList = Find(lClass); lList && pIndex < lList->GetCount())
            return lList->GetAt(pIndex);
    return nullptr;
}

} // namespace pqxsdk_2012_0
