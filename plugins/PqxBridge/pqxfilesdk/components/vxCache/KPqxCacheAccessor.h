#pragma once
/// \file KPqxCacheAccessor.h
/// What a multi-channel cache (a description plus one data file or one per frame) offers the
/// cache handle: channels of typed values sampled in time. Times are in 1/6000 second; counts
/// are entries (a vector entry holds three numbers). The process makes its accessors through
/// one creation function, which a host may replace.

#include "core/string/KString.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

class vxCacheFileAccessor;

class KPqxCacheAccessor
{
public:
    virtual ~KPqxCacheAccessor() = default;

    /// The cache library's accessor behind this one; null for an accessor of another kind.
    virtual vxCacheFileAccessor *FileAccessor() { return nullptr; }

    virtual bool OpenForRead(const char *pBaseName, const char *pFolder) = 0;
    /// File mode 0 one data file, 1 one data file per frame.
    virtual bool CreateForWrite(const char *pFolder, const char *pBaseName, int pFileMode, int64_t pTimePerFrame) = 0;
    /// Data types: 1 double, 2 double array, 3 double vectors, 4 int32 array, 5 float array,
    /// 6 float vectors.
    virtual bool AddChannel(const char *pName, const char *pInterpretation, int pDataType, int *pIndex) = 0;
    /// Writes the description and the data still pending.
    virtual bool WriteDescription() = 0;
    virtual void SetReadAhead(bool pOn) = 0;

    /// Files of the cache, the description (index 0) included.
    virtual int FileCount() const = 0;
    virtual bool FileName(int pIndex, KString &pName) const = 0;
    virtual int64_t TimePerFrame() const = 0;
    virtual bool IsPerFrame() const = 0;

    virtual int ChannelCount() const = 0;
    virtual bool ChannelName(int pChannel, KString &pName) const = 0;
    virtual bool FindChannel(const char *pName, int *pIndex) const = 0;
    /// 0 for an unknown channel.
    virtual int ChannelDataType(int pChannel) const = 0;
    virtual bool ChannelInterpretation(int pChannel, KString &pText) const = 0;
    virtual bool IsChannelRegular(int pChannel) const = 0;
    virtual bool ChannelSamplingRate(int pChannel, int64_t *pRate) const = 0;
    virtual bool ChannelStartTime(int pChannel, int64_t *pTime) const = 0;
    virtual bool ChannelEndTime(int pChannel, int64_t *pTime) const = 0;
    virtual int ChannelSampleCount(int pChannel) const = 0;
    virtual bool ChannelSampleTime(int pChannel, int pIndex, int64_t *pTime) const = 0;
    virtual bool ChannelNextTime(int pChannel, int64_t pTime, int64_t *pNext) const = 0;
    virtual bool NextTime(int64_t pTime, int64_t *pNext) const = 0;
    virtual bool ElementCount(int pChannel, int64_t pTime, unsigned *pCount) const = 0;

    virtual bool BeginFrame(int64_t pTime) = 0;
    /// pValues holds count entries of the channel's type.
    virtual bool AddChannelData(int pChannel, int64_t pTime, const void *pValues, unsigned pCount) = 0;
    virtual bool EndFrame() = 0;
    /// Reads up to pCapacity entries of the channel at the time; pCount gets the entries read.
    virtual bool Read(int pChannel, int64_t pTime, void *pValues, unsigned pCapacity, unsigned *pCount) = 0;
};

using KPqxCacheAccessorFactory = KPqxCacheAccessor *(*)();

/// A new accessor in SDK memory (null when memory fails); the built-in one works on the cache
/// library's `vxCacheFileAccessor`.
KPqxCacheAccessor *KPqxCreateCacheAccessor();
/// Replaces the creation function (null restores the built-in one); answers the previous one.
KPqxCacheAccessorFactory KPqxSetCacheAccessorFactory(KPqxCacheAccessorFactory pFactory);

} // namespace pqxsdk_2012_0
