#pragma once
/// \file KPqxVideo.h
/// A clip of moving pictures used by textures.

#include "core/objects/KPqxObject.h"

namespace pqxsdk_2012_0 {

class KPqxVideo : public KPqxObject
{
public:
    static inline KPqxClassId ClassId;

    KPqxVideo(KPqxSdkManager *pManager, const char *pName)
        : KPqxObject(pManager, pName)
    {
    }
    static KPqxVideo *Create(KPqxSdkManager *pManager, const char *pName)
    {
        return static_cast<KPqxVideo *>(KPqxCreateOfClass(pManager, ClassId, pName));
    }
    static KPqxVideo *Create(KPqxObject *pContainer, const char *pName)
    {
        return static_cast<KPqxVideo *>(KPqxCreateOfClass(pContainer, ClassId, pName));
    }
    static KPqxObject *Allocate(KPqxSdkManager *pManager, const char *pName, const KPqxObject *pFrom,
                                const char *pFileTypeName, const char *pFileSubTypeName)
    {
        return KPqxAllocateObject<KPqxVideo>(pManager, pName, pFrom, pFileTypeName, pFileSubTypeName);
    }

    KPqxClassId GetClassId() const override { return ClassId; }

protected:
    ~KPqxVideo() override = default;

    template <typename T>
    friend void KPqxDelete(T *);
};

} // namespace pqxsdk_2012_0
