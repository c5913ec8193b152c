#include "vxCache/KPqxCacheFileHandle.h"

#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

namespace {

/// Until the multi-channel reader and writer exist, every open and create is refused, so a
/// caller never takes an unread cache for an empty one.
class KPqxRefusingCacheAccessor : public KPqxCacheAccessor
{
public:
    bool OpenForRead(const char *, const char *) override { return false; }
    bool CreateForWrite(const char *, const char *, int, int64_t) override { return false; }
    bool AddChannel(const char *, const char *, int, int *) override { return false; }
    bool WriteDescription() override { return false; }
    void SetReadAhead(bool) override {}
    int FileCount() const override { return 0; }
    bool FileName(int, KString &) const override { return false; }
    int64_t TimePerFrame() const override { return 0; }
    bool IsPerFrame() const override { return false; }
    int ChannelCount() const override { return 0; }
    bool ChannelName(int, KString &) const override { return false; }
    bool FindChannel(const char *, int *) const override { return false; }
    int ChannelDataType(int) const override { return 0; }
    bool ChannelInterpretation(int, KString &) const override { return false; }
    bool IsChannelRegular(int) const override { return false; }
    bool ChannelSamplingRate(int, int64_t *) const override { return false; }
    bool ChannelStartTime(int, int64_t *) const override { return false; }
    bool ChannelEndTime(int, int64_t *) const override { return false; }
    int ChannelSampleCount(int) const override { return 0; }
    bool ChannelSampleTime(int, int, int64_t *) const override { return false; }
    bool ChannelNextTime(int, int64_t, int64_t *) const override { return false; }
    bool NextTime(int64_t, int64_t *) const override { return false; }
    bool ElementCount(int, int64_t, unsigned *) const override { return false; }
    bool BeginFrame(int64_t) override { return false; }
    bool AddChannelData(int, int64_t, const void *, unsigned) override { return false; }
    bool EndFrame() override { return false; }
    bool Read(int, int64_t, void *, unsigned, unsigned *) override { return false; }
};

KPqxCacheAccessor *CreateRefusingAccessor()
{
    return KPqxNew<KPqxRefusingCacheAccessor>();
}

KPqxCacheAccessorFactory s_Factory = &CreateRefusingAccessor;

} // namespace

KPqxCacheAccessor *KPqxCreateCacheAccessor()
{
    return s_Factory();
}

KPqxCacheAccessorFactory KPqxSetCacheAccessorFactory(KPqxCacheAccessorFactory pFactory)
{
    const KPqxCacheAccessorFactory lPrevious = s_Factory;
    s_Factory = pFactory ? pFactory : &CreateRefusingAccessor;
    return lPrevious;
}

KPqxCacheFileHandle::KPqxCacheFileHandle()
    : mAccessor(KPqxCreateCacheAccessor())
{
}

KPqxCacheFileHandle::~KPqxCacheFileHandle()
{
    KPqxDelete(mAccessor);
}

bool KPqxCacheFileHandle::OpenForRead(const char *pBaseName, const char *pFolder)
{
    return mAccessor && pBaseName && pFolder && mAccessor->OpenForRead(pBaseName, pFolder);
}

bool KPqxCacheFileHandle::CreateForWrite(const char *pFolder, const char *pBaseName, int pFileMode,
                                         int64_t pTimePerFrame)
{
    if (!mAccessor || !pFolder || !pBaseName || (pFileMode != 0 && pFileMode != 1))
        return false;
    return mAccessor->CreateForWrite(pFolder, pBaseName, pFileMode, pTimePerFrame);
}

} // namespace pqxsdk_2012_0
