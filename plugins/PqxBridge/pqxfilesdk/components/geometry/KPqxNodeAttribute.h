#pragma once
/// \file KPqxNodeAttribute.h
/// What a node is: the base of geometries, cameras, lights and the other attributes.

#include "core/objects/KPqxObject.h"

namespace pqxsdk_2012_0 {

class KPqxNodeAttribute : public KPqxObject
{
public:
    static inline KPqxClassId ClassId;

    KPqxNodeAttribute(KPqxSdkManager *pManager, const char *pName)
        : KPqxObject(pManager, pName)
    {
    }
    static KPqxNodeAttribute *Create(KPqxSdkManager *pManager, const char *pName)
    {
        return static_cast<KPqxNodeAttribute *>(KPqxCreateOfClass(pManager, ClassId, pName));
    }
    static KPqxNodeAttribute *Create(KPqxObject *pContainer, const char *pName)
    {
        return static_cast<KPqxNodeAttribute *>(KPqxCreateOfClass(pContainer, ClassId, pName));
    }
    static KPqxObject *Allocate(KPqxSdkManager *pManager, const char *pName, const KPqxObject *pFrom,
                                const char *pFileTypeName, const char *pFileSubTypeName)
    {
        return KPqxAllocateObject<KPqxNodeAttribute>(pManager, pName, pFrom, pFileTypeName, pFileSubTypeName);
    }

    KPqxClassId GetClassId() const override { return ClassId; }

protected:
    ~KPqxNodeAttribute() override = default;

    template <typename T>
    friend void KPqxDelete(T *);
};

} // namespace pqxsdk_2012_0
