#pragma once
/// \file KPqxSdkManagerPrivate.h
/// The manager's private block: its table of classes by file type and sub-type, its class
/// handler registry, its file-reference manager, the library roots and the loaded modules.

#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxRedBlackTree.h"
#include "system/KPqxClassHandlerRegistry.h"
#include "system/KPqxPluginLoader.h"
#include "system/KPqxXRefManager.h"

#include <cstring>

namespace pqxsdk_2012_0 {

/// File type name, then file sub-type name, both in byte-wise unsigned order.
struct KPqxClassIdCompareByFileType
{
    struct Key
    {
        const char *mFileTypeName;
        const char *mFileSubTypeName;
    };
    static int Order(const Key &a, const Key &b)
    {
        const int lType = std::strcmp(a.mFileTypeName ? a.mFileTypeName : "", b.mFileTypeName ? b.mFileTypeName : "");
        return lType != 0 ? lType
                          : std::strcmp(a.mFileSubTypeName ? a.mFileSubTypeName : "",
                                        b.mFileSubTypeName ? b.mFileSubTypeName : "");
    }
    static Key KeyOf(const KPqxClassId &pClass)
    {
        return {pClass.GetInfo()->mFileTypeName.BufferConst(), pClass.GetInfo()->mFileSubTypeName.BufferConst()};
    }
    int operator()(const KPqxClassId &a, const KPqxClassId &b) const { return Order(KeyOf(a), KeyOf(b)); }
    int operator()(const KPqxClassId &a, const Key &b) const { return Order(KeyOf(a), b); }
};

struct KPqxSdkManager::Private
{
    explicit Private(KPqxSdkManager *pManager)
        : mHandlers(pManager)
    {
    }

    KPqxRedBlackTree<KPqxClassId, KPqxClassIdCompareByFileType> mFileTypes;
    KPqxClassHandlerRegistry mHandlers;
    KPqxXRefManager mXRef;
    KPqxLibrary *mRootLibrary = nullptr;
    KPqxLibrary *mSystemLibrary = nullptr;
    KPqxLibrary *mUserLibrary = nullptr;
    KPqxArray<KPqxPluginLoader *> mModules;
    /// Classes file reads registered for object types no class stood for.
    int mReadRegisteredClasses = 0;
};

} // namespace pqxsdk_2012_0
