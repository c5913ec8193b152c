#pragma once
/// \file KPqxObjectBase.h
/// The root of the SDK class tree: the class questions, `Destroy` and the event emitter. It is
/// never registered, so its class id is empty and its `Create` always answers null.

#include "core/objects/KPqxClassId.h"
#include "system/KPqxEvents.h"

namespace pqxsdk_2012_0 {

class KPqxSdkManager;

class KPqxObjectBase
{
public:
    KPqxObjectBase() = default;
    KPqxObjectBase(const KPqxObjectBase &) = delete;
    KPqxObjectBase &operator=(const KPqxObjectBase &) = delete;

    /// Asks the manager for an object of the empty class: null.
    static KPqxObjectBase *Create(KPqxSdkManager *pManager, const char *pName);

    // The virtual operations in their slot order.
    virtual KPqxClassId GetClassId() const { return KPqxClassId(); }
    /// Unregisters the object from its manager, runs `Destruct`, ends the object and gives
    /// its memory back.
    virtual void Destroy(bool pRecursive = false, bool pDependents = false);
    virtual KPqxSdkManager *GetPqxSdkManager() const { return nullptr; }
    virtual bool Is(const KPqxClassId &pClassId) const { return GetClassId().Is(pClassId); }
    virtual bool IsRuntime(const KPqxClassId &pClassId) const { return GetRuntimeClassId().Is(pClassId); }
    virtual bool SetRuntimeClassId(const KPqxClassId &) { return false; }
    virtual KPqxClassId GetRuntimeClassId() const { return GetClassId(); }
    virtual bool IsRuntimeClass() const { return GetRuntimeClassId() != GetClassId(); }

protected:
    virtual ~KPqxObjectBase() = default;
    /// A hook no class overrides.
    virtual void Reserved() {}
    /// The class's own clean-up; each class ends with its base class's.
    virtual void Destruct(bool pRecursive, bool pDependents);

    template <typename T>
    friend void KPqxDelete(T *);

public:
    /// The listeners of the object's events.
    KPqxEmitter Emitter;
};

} // namespace pqxsdk_2012_0
