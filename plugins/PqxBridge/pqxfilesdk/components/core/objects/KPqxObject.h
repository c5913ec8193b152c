#pragma once
/// \file KPqxObject.h
/// The base of every SDK object: its root property, which stands for the object in connections,
/// its name and manager, its class, and the two questions it answers about its properties and
/// connections. An object is made with `KPqxNew` and ended only through `Destroy`.

#include "core/memory/KPqxMemory.h"
#include "core/objects/KPqxClassId.h"
#include "core/properties/KPqxProperty.h"
#include "core/string/KString.h"
#include "system/KPqxEvents.h"

namespace pqxsdk_2012_0 {

class KPqxSdkManager;

class KPqxObject
{
public:
    /// The class record of every object; empty until the class is registered.
    static KPqxClassId ClassId;

    KPqxObject(KPqxSdkManager *pManager, const char *pName);
    KPqxObject(const KPqxObject &) = delete;
    KPqxObject &operator=(const KPqxObject &) = delete;

    /// Gives the object a page of its own (when it has none) with the object as its owner.
    virtual void Construct(const KPqxObject *pFrom);
    /// Disconnects the root property's connections with the protocol, ends the page and the
    /// object, and gives its memory back.
    virtual void Destroy();

    KString GetName() const { return mName; }
    void SetName(const char *pName) { mName = pName; }
    KPqxSdkManager *GetPqxSdkManager() const { return mManager; }

    virtual KPqxClassId GetClassId() const { return ClassId; }
    void SetRuntimeClassId(const KPqxClassId &pClassId) { mRuntimeClassId = pClassId; }
    KPqxClassId GetRuntimeClassId() const { return mRuntimeClassId; }
    bool Is(const KPqxClassId &pClassId) const { return GetClassId().Is(pClassId); }
    bool IsRuntime(const KPqxClassId &pClassId) const { return mRuntimeClassId.Is(pClassId); }

    /// Asked before a property is written (kind 0) or read (kind 2), and told after a write
    /// (kind 1), which it announces through its emitter as a property change; false refuses.
    virtual bool PropertyNotify(int pKind, KPqxProperty &pProperty);
    /// Asked and told around every connection of its properties; false refuses a request.
    virtual bool ConnectNotify(const KPqxConnectEvent &pEvent);

    KPqxProperty RootProperty;
    /// The listeners of the object's events.
    KPqxEmitter Emitter;

protected:
    virtual ~KPqxObject();

private:
    template <typename T>
    friend void KPqxDelete(T *);

    KPqxSdkManager *mManager;
    KString mName;
    KPqxClassId mRuntimeClassId;
};

} // namespace pqxsdk_2012_0
