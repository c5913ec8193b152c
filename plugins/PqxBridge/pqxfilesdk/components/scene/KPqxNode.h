#pragma once
/// \file KPqxNode.h
/// An element of the scene hierarchy.

#include "core/objects/KPqxObject.h"

namespace pqxsdk_2012_0 {

class KPqxNode : public KPqxObject
{
public:
    static inline KPqxClassId ClassId;

    KPqxNode(KPqxSdkManager *pManager, const char *pName)
        : KPqxObject(pManager, pName)
    {
    }
    static KPqxNode *Create(KPqxSdkManager *pManager, const char *pName)
    {
        return static_cast<KPqxNode *>(KPqxCreateOfClass(pManager, ClassId, pName));
    }
    static KPqxNode *Create(KPqxObject *pContainer, const char *pName)
    {
        return static_cast<KPqxNode *>(KPqxCreateOfClass(pContainer, ClassId, pName));
    }
    static KPqxObject *Allocate(KPqxSdkManager *pManager, const char *pName, const KPqxObject *pFrom,
                                const char *pFileTypeName, const char *pFileSubTypeName)
    {
        return KPqxAllocateObject<KPqxNode>(pManager, pName, pFrom, pFileTypeName, pFileSubTypeName);
    }

    KPqxClassId GetClassId() const override { return ClassId; }

protected:
    ~KPqxNode() override = default;

    template <typename T>
    friend void KPqxDelete(T *);
};

} // namespace pqxsdk_2012_0
