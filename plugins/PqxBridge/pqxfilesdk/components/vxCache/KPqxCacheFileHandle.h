#pragma once
/// \file KPqxCacheFileHandle.h
/// The cache object's hold on one multi-channel cache: owns an accessor made by the process's
/// creation function and forwards to it. Strings handed out are new UTF-8 copies from the C
/// heap (malloc), which the caller frees. The read-ahead switches, the folder and base name and
/// the data-file I/O need the cache library's accessor behind it; on another they answer false.

#include "vxCache/KPqxCacheAccessor.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxCacheFileHandle
{
public:
    KPqxCacheFileHandle();
    KPqxCacheFileHandle(const KPqxCacheFileHandle &) = delete;
    KPqxCacheFileHandle &operator=(const KPqxCacheFileHandle &) = delete;
    /// Stops a running read-ahead thread and waits for it to leave before the accessor goes, so
    /// that no thread outlives the handle.
    virtual ~KPqxCacheFileHandle();

    /// False when no accessor could be made.
    bool IsValid() const { return mAccessor != nullptr; }
    bool OpenForRead(const char *pBaseName, const char *pFolder);
    /// File mode 0 one file, 1 one file per frame; any other mode is refused.
    bool CreateForWrite(const char *pFolder, const char *pBaseName, int pFileMode, int64_t pTimePerFrame);
    KPqxCacheAccessor &Accessor() const { return *mAccessor; }

    bool AddChannel(const char *pName, const char *pInterpretation, int pDataType, int *pIndex);
    bool BeginFrame(int pTime);
    bool AddChannelData(int pChannel, int pTime, const void *pValues, unsigned pCount);
    bool EndFrame();
    bool WriteDescription();

    int ChannelCount() const;
    bool FindChannel(const char *pName, int *pIndex) const;
    bool ChannelName(int pChannel, char **outName) const;
    bool ChannelInterpretation(int pChannel, char **outText) const;
    int ChannelDataType(int pChannel) const;
    bool IsChannelRegular(int pChannel) const;
    bool ChannelSamplingRate(int pChannel, int *pRate) const;
    bool ChannelStartTime(int pChannel, int *pTime) const;
    bool ChannelEndTime(int pChannel, int *pTime) const;
    int ChannelSampleCount(int pChannel) const;
    bool ChannelSampleTime(int pChannel, int pIndex, int *pTime) const;
    bool ChannelNextTime(int pChannel, int pTime, int *pNext) const;
    bool NextTime(int pTime, int *pNext) const;
    bool ElementCount(int pChannel, int pTime, unsigned *pCount) const;
    /// Reads (or evaluates between samples) pCount entries into the buffer.
    bool Read(int pChannel, int pTime, void *pValues, unsigned pCount, unsigned *pRead);

    bool Directory(char **outDirectory) const;
    bool BaseName(char **outBaseName) const;
    bool IsPerFrame() const;
    int TimePerFrame() const;
    int FileCount() const;
    bool FileName(int pIndex, char **outName) const;

    bool SetBufferedRead(bool pOn);
    bool StartMultiThreadRead(bool pVerbose);
    bool StopMultiThreadRead();
    bool IsMultiThreadReadRunning() const;
    bool SetBufferSize(unsigned pFrames);
    /// Gives a per-frame cache a new writing data-file I/O; false for a one-file cache.
    bool ReplaceDataFileIO();

private:
    vxCacheFileAccessor *FileAccessor() const { return mAccessor ? mAccessor->FileAccessor() : nullptr; }

    KPqxCacheAccessor *mAccessor = nullptr;
};

/// Copies one sample of a channel from one cache to another (no fallback to the previous sample).
bool KPqxCopyCacheChannelData(KPqxCacheFileHandle &pSource, int pSourceChannel, KPqxCacheFileHandle &pTarget,
                              int pTargetChannel, int pTime);

} // namespace pqxsdk_2012_0
