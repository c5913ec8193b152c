#pragma once
/// \file KPqxCollection.h
/// A group of objects: its members are the objects connected as sources of its root property.

#include "core/objects/KPqxObject.h"

namespace pqxsdk_2012_0 {

class KPqxCollection : public KPqxObject
{
public:
    static inline KPqxClassId ClassId;

    KPqxCollection(KPqxSdkManager *pManager, const char *pName)
        : KPqxObject(pManager, pName)
    {
    }
    static KPqxCollection *Create(KPqxSdkManager *pManager, const char *pName)
    {
        return static_cast<KPqxCollection *>(KPqxCreateOfClass(pManager, ClassId, pName));
    }
    static KPqxCollection *Create(KPqxObject *pContainer, const char *pName)
    {
        return static_cast<KPqxCollection *>(KPqxCreateOfClass(pContainer, ClassId, pName));
    }
    static KPqxObject *Allocate(KPqxSdkManager *pManager, const char *pName, const KPqxObject *pFrom,
                                const char *pFileTypeName, const char *pFileSubTypeName)
    {
        return KPqxAllocateObject<KPqxCollection>(pManager, pName, pFrom, pFileTypeName, pFileSubTypeName);
    }

    KPqxClassId GetClassId() const override { return ClassId; }

protected:
    ~KPqxCollection() override = default;

    template <typename T>
    friend void KPqxDelete(T *);
};

} // namespace pqxsdk_2012_0
