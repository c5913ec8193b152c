#pragma once
/// \file KPqxSdkManagerPrivate.h
/// The manager's private block: its table of classes by file type and sub-type, its class
/// handler registry, its file-reference manager, the library roots and the loaded modules.

#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxRedBlackTree.h"
#include "core/string/KPqxTextOrder.h"
#include "system/KPqxClassHandlerRegistry.h"
#include "system/KPqxPluginLoader.h"
#include "system/KPqxXRefManager.h"

#include <cstring>

namespace pqxsdk_2012_0 {

/// File type name, then file sub-type name, both in byte-wise unsigned order (that of `strcmp`).
struct KPqxClassIdCompareByFileType
{
    struct Key
    {
        const char *mFileTypeName;
        size_t mFileTypeLength;
        const char *mFileSubTypeName;
        size_t mFileSubTypeLength;
    };
    /// The key of the texts, a null one as the empty text.
    static Key KeyOf(const char *pFileTypeName, const char *pFileSubTypeName)
    {
        const char *lType = pFileTypeName ? pFileTypeName : "";
        const char *lSubType = pFileSubTypeName ? pFileSubTypeName : "";
        return {lType, std::strlen(lType), lSubType, std::strlen(lSubType)};
    }
    static int Order(const Key &a, const Key &b)
    {
        const int lType = KPqxTextOrder(a.mFileTypeName, a.mFileTypeLength, b.mFileTypeName, b.mFileTypeLength);
        return lType != 0 ? lType
                          : KPqxTextOrder(a.mFileSubTypeName, a.mFileSubTypeLength, b.mFileSubTypeName,
                                          b.mFileSubTypeLength);
    }
    /// The class's file names, which hold no null character (they are set from C texts).
    static Key KeyOf(const KPqxClassId &pClass)
    {
        const KPqxClassInfo &lInfo = *pClass.GetInfo();
        return {lInfo.mFileTypeName.BufferConst(), lInfo.mFileTypeName.GetLen(),
                lInfo.mFileSubTypeName.BufferConst(), lInfo.mFileSubTypeName.GetLen()};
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
