#include "core/objects/KPqxObject.h"

#include "core/memory/KPqxMemory.h"
#include "core/objects/KPqxObjectPropertyChanged.h"

namespace pqxsdk_2012_0 {

KPqxClassId KPqxObject::ClassId;

KPqxObject::KPqxObject(KPqxSdkManager *pManager, const char *pName)
    : mManager(pManager)
    , mName(pName)
{
}

KPqxObject::~KPqxObject() = default;

void KPqxObject::Construct(const KPqxObject *)
{
    if (RootProperty.GetHandle().GetPage())
        return;
    KPqxPropertyHandle lRoot = KPqxPropertyHandle::Create();
    lRoot.SetPqxObject(this);
    RootProperty = KPqxProperty(lRoot);
}

void KPqxObject::Destroy()
{
    RootProperty.DisconnectAllSrc();
    RootProperty.DisconnectAllDst();
    KPqxPropertyHandle lRoot = RootProperty.GetHandle();
    lRoot.Destroy();
    RootProperty = KPqxProperty();
    KPqxDelete(this);
}

bool KPqxObject::PropertyNotify(int pKind, KPqxProperty &pProperty)
{
    if (pKind == KPqxProperty::eValueSet)
        Emitter.Emit(KPqxObjectPropertyChanged(pProperty));
    return true;
}

bool KPqxObject::ConnectNotify(const KPqxConnectEvent &)
{
    return true;
}

} // namespace pqxsdk_2012_0
