#pragma once
/// \file KPqxCacheFileHandle.h
/// The cache object's hold on one multi-channel cache: owns an accessor made by the process's
/// creation function and forwards to it.

#include "vxCache/KPqxCacheAccessor.h"

namespace pqxsdk_2012_0 {

class KPqxCacheFileHandle
{
public:
    KPqxCacheFileHandle();
    KPqxCacheFileHandle(const KPqxCacheFileHandle &) = delete;
    KPqxCacheFileHandle &operator=(const KPqxCacheFileHandle &) = delete;
    virtual ~KPqxCacheFileHandle();

    /// False when no accessor could be made.
    bool IsValid() const { return mAccessor != nullptr; }
    bool OpenForRead(const char *pBaseName, const char *pFolder);
    /// File mode 0 one file, 1 one file per frame; any other mode is refused.
    bool CreateForWrite(const char *pFolder, const char *pBaseName, int pFileMode, int64_t pTimePerFrame);
    KPqxCacheAccessor &Accessor() const { return *mAccessor; }

private:
    KPqxCacheAccessor *mAccessor = nullptr;
};

} // namespace pqxsdk_2012_0
