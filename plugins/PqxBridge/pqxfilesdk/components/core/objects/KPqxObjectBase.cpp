#include "core/objects/KPqxObjectBase.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "core/objects/KPqxObject.h"

namespace pqxsdk_2012_0 {

KPqxObjectBase *KPqxObjectBase::Create(KPqxSdkManager *pManager, const char *pName)
{
    return pManager ? pManager->CreateObject(KPqxClassId(), pName) : nullptr;
}

void KPqxObjectBase::Destroy(bool pRecursive, bool pDependents)
{
    if (KPqxSdkManager *lManager = GetPqxSdkManager())
        lManager->UnregisterObject(this);
    Destruct(pRecursive, pDependents);
    KPqxDelete(this);
}

void KPqxObjectBase::Destruct(bool, bool) {}

} // namespace pqxsdk_2012_0
