#pragma once
/// \file KPqxSdkManagerPrivate.h
/// The manager's private block: its table of classes by file type and sub-type.

#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxRedBlackTree.h"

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
    KPqxRedBlackTree<KPqxClassId, KPqxClassIdCompareByFileType> mFileTypes;
};

} // namespace pqxsdk_2012_0
