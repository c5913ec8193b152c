#pragma once
/// \file KPqxLibrary.h
/// A document of reusable assets.

#include "core/documents/KPqxDocument.h"

namespace pqxsdk_2012_0 {

class KPqxLibrary : public KPqxDocument
{
public:
    static inline KPqxClassId ClassId;

    KPqxLibrary(KPqxSdkManager *pManager, const char *pName)
        : KPqxDocument(pManager, pName)
    {
    }
    static KPqxLibrary *Create(KPqxSdkManager *pManager, const char *pName)
    {
        return static_cast<KPqxLibrary *>(KPqxCreateOfClass(pManager, ClassId, pName));
    }
    static KPqxLibrary *Create(KPqxObject *pContainer, const char *pName)
    {
        return static_cast<KPqxLibrary *>(KPqxCreateOfClass(pContainer, ClassId, pName));
    }
    static KPqxObject *Allocate(KPqxSdkManager *pManager, const char *pName, const KPqxObject *pFrom,
                                const char *pFileTypeName, const char *pFileSubTypeName)
    {
        return KPqxAllocateObject<KPqxLibrary>(pManager, pName, pFrom, pFileTypeName, pFileSubTypeName);
    }

    KPqxClassId GetClassId() const override { return ClassId; }

protected:
    ~KPqxLibrary() override = default;

    template <typename T>
    friend void KPqxDelete(T *);
};

} // namespace pqxsdk_2012_0
