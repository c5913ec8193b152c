#pragma once
/// \file KPqxClassHandlerRegistry.h
/// Handler objects by class: per class an ordered list of handlers, which are not owned. A
/// look-up by index falls back to the lists of the parent classes.

#include "core/memory/KPqxArray.h"
#include "core/objects/KPqxClassId.h"
#include "system/KPqxNameTable.h"

namespace pqxsdk_2012_0 {

class KPqxSdkManager;

class KPqxClassHandlerRegistry
{
public:
    /// Insertion places besides an index.
    enum : int
    {
        eFront = -3,
        eBack = -2
    };

    explicit KPqxClassHandlerRegistry(KPqxSdkManager *pManager);
    KPqxClassHandlerRegistry(const KPqxClassHandlerRegistry &) = delete;
    KPqxClassHandlerRegistry &operator=(const KPqxClassHandlerRegistry &) = delete;
    ~KPqxClassHandlerRegistry();

    KPqxSdkManager *GetManager() const { return mManager; }
    /// Inserts at the front (-3), the back (-2) or before an index (one past the end appends);
    /// false for an empty class, a null handler, another negative index or without memory.
    bool AddHandler(const KPqxClassId &pClassId, void *pHandler, int pIndex = eBack);
    bool RemoveHandler(const KPqxClassId &pClassId, void *pHandler);
    /// The class's own handlers.
    int GetHandlerCount(const KPqxClassId &pClassId) const;
    /// The handler at the index in the list of the class, or of the nearest parent class whose
    /// list is that long; null when none is.
    void *GetHandler(const KPqxClassId &pClassId, int pIndex) const;

private:
    using Handlers = KPqxArray<void *>;
    Handlers *Find(const KPqxClassId &pClassId) const;

    KPqxSdkManager *mManager;
    /// Class record to its handler list.
    KPqxRefMap mLists;
};

} // namespace pqxsdk_2012_0
