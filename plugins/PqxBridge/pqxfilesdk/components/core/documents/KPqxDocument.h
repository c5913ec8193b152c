#pragma once
/// \file KPqxDocument.h
/// A collection that its members belong to as their document, with the peripheral that holds their content while it is unloaded.

#include "core/documents/KPqxCollection.h"
#include "core/objects/KPqxPeripheral.h"

namespace pqxsdk_2012_0 {

class KPqxDocument : public KPqxCollection
{
public:
    static inline KPqxClassId ClassId;

    KPqxDocument(KPqxSdkManager *pManager, const char *pName)
        : KPqxCollection(pManager, pName)
    {
    }
    static KPqxDocument *Create(KPqxSdkManager *pManager, const char *pName)
    {
        return static_cast<KPqxDocument *>(KPqxCreateOfClass(pManager, ClassId, pName));
    }
    static KPqxDocument *Create(KPqxObject *pContainer, const char *pName)
    {
        return static_cast<KPqxDocument *>(KPqxCreateOfClass(pContainer, ClassId, pName));
    }
    static KPqxObject *Allocate(KPqxSdkManager *pManager, const char *pName, const KPqxObject *pFrom,
                                const char *pFileTypeName, const char *pFileSubTypeName)
    {
        return KPqxAllocateObject<KPqxDocument>(pManager, pName, pFrom, pFileTypeName, pFileSubTypeName);
    }

    /// The document's own peripheral (null when it has none).
    KPqxPeripheral *GetPeripheral() override { return mPeripheral; }
    void SetPeripheral(KPqxPeripheral *pPeripheral) { mPeripheral = pPeripheral; }

    KPqxClassId GetClassId() const override { return ClassId; }

protected:
    ~KPqxDocument() override = default;

    template <typename T>
    friend void KPqxDelete(T *);
private:
    KPqxPeripheral *mPeripheral = nullptr;
};

} // namespace pqxsdk_2012_0
