#pragma once
/// \file KPqxAnimStack.h
/// A take: the collection of the animation layers played together.

#include "core/documents/KPqxCollection.h"

namespace pqxsdk_2012_0 {

class KPqxAnimStack : public KPqxCollection
{
public:
    static inline KPqxClassId ClassId;

    KPqxAnimStack(KPqxSdkManager *pManager, const char *pName, void *pReserved = nullptr)
        : KPqxCollection(pManager, pName)
    {
        (void)pReserved;
    }
    static KPqxAnimStack *Create(KPqxSdkManager *pManager, const char *pName)
    {
        return static_cast<KPqxAnimStack *>(KPqxCreateOfClass(pManager, ClassId, pName));
    }
    static KPqxAnimStack *Create(KPqxObject *pContainer, const char *pName)
    {
        return static_cast<KPqxAnimStack *>(KPqxCreateOfClass(pContainer, ClassId, pName));
    }
    static KPqxObject *Allocate(KPqxSdkManager *pManager, const char *pName, const KPqxObject *pFrom,
                                const char *pFileTypeName, const char *pFileSubTypeName)
    {
        return KPqxAllocateObject<KPqxAnimStack>(pManager, pName, pFrom, pFileTypeName, pFileSubTypeName);
    }

    KPqxClassId GetClassId() const override { return ClassId; }

protected:
    ~KPqxAnimStack() override = default;

    template <typename T>
    friend void KPqxDelete(T *);
};

} // namespace pqxsdk_2012_0
