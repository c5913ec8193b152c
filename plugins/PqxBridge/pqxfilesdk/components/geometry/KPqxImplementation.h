#pragma once
/// \file KPqxImplementation.h
/// A shading implementation attached to an object.

#include "core/objects/KPqxObject.h"

namespace pqxsdk_2012_0 {

class KPqxImplementation : public KPqxObject
{
public:
    static inline KPqxClassId ClassId;

    KPqxImplementation(KPqxSdkManager *pManager, const char *pName)
        : KPqxObject(pManager, pName)
    {
    }
    static KPqxImplementation *Create(KPqxSdkManager *pManager, const char *pName)
    {
        return static_cast<KPqxImplementation *>(KPqxCreateOfClass(pManager, ClassId, pName));
    }
    static KPqxImplementation *Create(KPqxObject *pContainer, const char *pName)
    {
        return static_cast<KPqxImplementation *>(KPqxCreateOfClass(pContainer, ClassId, pName));
    }
    static KPqxObject *Allocate(KPqxSdkManager *pManager, const char *pName, const KPqxObject *pFrom,
                                const char *pFileTypeName, const char *pFileSubTypeName)
    {
        return KPqxAllocateObject<KPqxImplementation>(pManager, pName, pFrom, pFileTypeName, pFileSubTypeName);
    }

    KPqxClassId GetClassId() const override { return ClassId; }

protected:
    ~KPqxImplementation() override = default;

    template <typename T>
    friend void KPqxDelete(T *);
};

} // namespace pqxsdk_2012_0
