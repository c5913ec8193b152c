#pragma once
/// \file KPqxAnimLayer.h
/// One layer of animation of a take.

#include "core/documents/KPqxCollection.h"

namespace pqxsdk_2012_0 {

class KPqxAnimLayer : public KPqxCollection
{
public:
    static inline KPqxClassId ClassId;

    KPqxAnimLayer(KPqxSdkManager *pManager, const char *pName, void *pReserved = nullptr)
        : KPqxCollection(pManager, pName)
    {
        (void)pReserved;
    }
    static KPqxAnimLayer *Create(KPqxSdkManager *pManager, const char *pName)
    {
        return static_cast<KPqxAnimLayer *>(KPqxCreateOfClass(pManager, ClassId, pName));
    }
    static KPqxAnimLayer *Create(KPqxObject *pContainer, const char *pName)
    {
        return static_cast<KPqxAnimLayer *>(KPqxCreateOfClass(pContainer, ClassId, pName));
    }
    static KPqxObject *Allocate(KPqxSdkManager *pManager, const char *pName, const KPqxObject *pFrom,
                                const char *pFileTypeName, const char *pFileSubTypeName)
    {
        return KPqxAllocateObject<KPqxAnimLayer>(pManager, pName, pFrom, pFileTypeName, pFileSubTypeName);
    }

    KPqxClassId GetClassId() const override { return ClassId; }

protected:
    ~KPqxAnimLayer() override = default;

    template <typename T>
    friend void KPqxDelete(T *);
};

} // namespace pqxsdk_2012_0
