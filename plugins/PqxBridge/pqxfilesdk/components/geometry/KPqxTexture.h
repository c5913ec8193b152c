#pragma once
/// \file KPqxTexture.h
/// The base of the textures of materials.

#include "core/objects/KPqxObject.h"

namespace pqxsdk_2012_0 {

class KPqxTexture : public KPqxObject
{
public:
    static inline KPqxClassId ClassId;

    KPqxTexture(KPqxSdkManager *pManager, const char *pName)
        : KPqxObject(pManager, pName)
    {
    }
    static KPqxTexture *Create(KPqxSdkManager *pManager, const char *pName)
    {
        return static_cast<KPqxTexture *>(KPqxCreateOfClass(pManager, ClassId, pName));
    }
    static KPqxTexture *Create(KPqxObject *pContainer, const char *pName)
    {
        return static_cast<KPqxTexture *>(KPqxCreateOfClass(pContainer, ClassId, pName));
    }
    static KPqxObject *Allocate(KPqxSdkManager *pManager, const char *pName, const KPqxObject *pFrom,
                                const char *pFileTypeName, const char *pFileSubTypeName)
    {
        return KPqxAllocateObject<KPqxTexture>(pManager, pName, pFrom, pFileTypeName, pFileSubTypeName);
    }

    KPqxClassId GetClassId() const override { return ClassId; }

protected:
    ~KPqxTexture() override = default;

    template <typename T>
    friend void KPqxDelete(T *);
};

} // namespace pqxsdk_2012_0
