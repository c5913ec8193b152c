#pragma once
/// \file KPqxVxCacheAccessor.h
/// The process's built-in cache accessor: the cache handle's operations on a real
/// `vxCacheFileAccessor`, on which it holds one reference. Names and paths go in and come out as
/// UTF-8; times are ticks, which the accessor keeps in 32 bits (times outside are refused).

#include "vxCache/KPqxCacheAccessor.h"

namespace pqxsdk_2012_0 {

class vxCacheFileAccessor;
class vxCacheFileIffIO;

class KPqxVxCacheAccessor : public KPqxCacheAccessor
{
public:
    KPqxVxCacheAccessor();
    KPqxVxCacheAccessor(const KPqxVxCacheAccessor &) = delete;
    KPqxVxCacheAccessor &operator=(const KPqxVxCacheAccessor &) = delete;
    /// Releases the reference; a read-ahead thread still running keeps the accessor alive.
    ~KPqxVxCacheAccessor() override;

    vxCacheFileAccessor *FileAccessor() override { return mAccessor; }

    /// A one-file cache also opens its data file; a per-frame cache answers true, others false.
    bool OpenForRead(const char *pBaseName, const char *pFolder) override;
    /// A one-file cache opens its data file and writes its header ("0.1", 0, 1).
    bool CreateForWrite(const char *pFolder, const char *pBaseName, int pFileMode, int64_t pTimePerFrame) override;
    bool AddChannel(const char *pName, const char *pInterpretation, int pDataType, int *pIndex) override;
    /// A one-file cache's data file is closed first, so that its data is complete.
    bool WriteDescription() override;
    void SetReadAhead(bool pOn) override;

    int FileCount() const override;
    bool FileName(int pIndex, KString &pName) const override;
    int64_t TimePerFrame() const override;
    bool IsPerFrame() const override;

    int ChannelCount() const override;
    bool ChannelName(int pChannel, KString &pName) const override;
    bool FindChannel(const char *pName, int *pIndex) const override;
    int ChannelDataType(int pChannel) const override;
    bool ChannelInterpretation(int pChannel, KString &pText) const override;
    bool IsChannelRegular(int pChannel) const override;
    bool ChannelSamplingRate(int pChannel, int64_t *pRate) const override;
    bool ChannelStartTime(int pChannel, int64_t *pTime) const override;
    bool ChannelEndTime(int pChannel, int64_t *pTime) const override;
    int ChannelSampleCount(int pChannel) const override;
    bool ChannelSampleTime(int pChannel, int pIndex, int64_t *pTime) const override;
    bool ChannelNextTime(int pChannel, int64_t pTime, int64_t *pNext) const override;
    bool NextTime(int64_t pTime, int64_t *pNext) const override;
    bool ElementCount(int pChannel, int64_t pTime, unsigned *pCount) const override;

    bool BeginFrame(int64_t pTime) override;
    bool AddChannelData(int pChannel, int64_t pTime, const void *pValues, unsigned pCount) override;
    bool EndFrame() override;
    bool Read(int pChannel, int64_t pTime, void *pValues, unsigned pCapacity, unsigned *pCount) override;

private:
    vxCacheFileAccessor *mAccessor;
    /// The data-file I/O last given to the accessor, which owns it.
    vxCacheFileIffIO *mDataIO = nullptr;
};

} // namespace pqxsdk_2012_0
