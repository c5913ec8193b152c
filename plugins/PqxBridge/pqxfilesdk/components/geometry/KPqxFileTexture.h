#pragma once
/// \file KPqxFileTexture.h
/// A texture read from an image file.

#include "geometry/KPqxTexture.h"

namespace pqxsdk_2012_0 {

class KPqxFileTexture : public KPqxTexture
{
public:
    static inline KPqxClassId ClassId;

    KPqxFileTexture(KPqxSdkManager *pManager, const char *pName)
        : KPqxTexture(pManager, pName)
    {
    }
    static KPqxFileTexture *Create(KPqxSdkManager *pManager, const char *pName)
    {
        return static_cast<KPqxFileTexture *>(KPqxCreateOfClass(pManager, ClassId, pName));
    }
    static KPqxFileTexture *Create(KPqxObject *pContainer, const char *pName)
    {
        return static_cast<KPqxFileTexture *>(KPqxCreateOfClass(pContainer, ClassId, pName));
    }
    static KPqxObject *Allocate(KPqxSdkManager *pManager, const char *pName, const KPqxObject *pFrom,
                                const char *pFileTypeName, const char *pFileSubTypeName)
    {
        return KPqxAllocateObject<KPqxFileTexture>(pManager, pName, pFrom, pFileTypeName, pFileSubTypeName);
    }

    KPqxClassId GetClassId() const override { return ClassId; }

protected:
    ~KPqxFileTexture() override = default;

    template <typename T>
    friend void KPqxDelete(T *);
};

} // namespace pqxsdk_2012_0
