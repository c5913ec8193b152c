#pragma once
/// \file KPqxObjectOf.h
/// What every registered class declares alike: its static class id, its two `Create` forms,
/// its factory and its class question. A class derives from `KPqxObjectOf<Self, Parent>`.

#include "core/objects/KPqxObject.h"

namespace pqxsdk_2012_0 {

template <typename Self, typename Parent>
class KPqxObjectOf : public Parent
{
public:
    /// Written by the class's registration; empty before it and after the teardown.
    static inline KPqxClassId ClassId;

    KPqxObjectOf(KPqxSdkManager *pManager, const char *pName)
        : Parent(pManager, pName)
    {
    }
    /// With the object's own record in a block of the object (see `KPqxObject`).
    KPqxObjectOf(KPqxSdkManager *pManager, const char *pName, void *pDataBlock)
        : Parent(pManager, pName, pDataBlock)
    {
    }

    static Self *Create(KPqxSdkManager *pManager, const char *pName)
    {
        return static_cast<Self *>(KPqxCreateOfClass(pManager, ClassId, pName));
    }
    static Self *Create(KPqxObject *pContainer, const char *pName)
    {
        return static_cast<Self *>(KPqxCreateOfClass(pContainer, ClassId, pName));
    }
    static KPqxObject *Allocate(KPqxSdkManager *pManager, const char *pName, const KPqxObject *pFrom,
                                const char *pFileTypeName, const char *pFileSubTypeName)
    {
        return KPqxAllocateObject<Self>(pManager, pName, pFrom, pFileTypeName, pFileSubTypeName);
    }

    KPqxClassId GetClassId() const override { return ClassId; }

protected:
    ~KPqxObjectOf() override = default;
};

} // namespace pqxsdk_2012_0
