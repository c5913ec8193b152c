#pragma once
/// \file KPqxScene.h
/// The document that holds one interchange scene.

#include "core/documents/KPqxDocument.h"

namespace pqxsdk_2012_0 {

class KPqxScene : public KPqxDocument
{
public:
    static inline KPqxClassId ClassId;

    KPqxScene(KPqxSdkManager *pManager, const char *pName)
        : KPqxDocument(pManager, pName)
    {
    }
    static KPqxScene *Create(KPqxSdkManager *pManager, const char *pName)
    {
        return static_cast<KPqxScene *>(KPqxCreateOfClass(pManager, ClassId, pName));
    }
    static KPqxScene *Create(KPqxObject *pContainer, const char *pName)
    {
        return static_cast<KPqxScene *>(KPqxCreateOfClass(pContainer, ClassId, pName));
    }
    static KPqxObject *Allocate(KPqxSdkManager *pManager, const char *pName, const KPqxObject *pFrom,
                                const char *pFileTypeName, const char *pFileSubTypeName)
    {
        return KPqxAllocateObject<KPqxScene>(pManager, pName, pFrom, pFileTypeName, pFileSubTypeName);
    }

    KPqxClassId GetClassId() const override { return ClassId; }

protected:
    ~KPqxScene() override = default;

    template <typename T>
    friend void KPqxDelete(T *);
};

} // namespace pqxsdk_2012_0
