#pragma once
/// \file vxCacheDescription.h
/// `vxCacheDescription`: the XML description of a multi-channel cache: how its data files are
/// laid out, its time unit and range, its format version, free extra texts and its channels.
/// The file is read without network access, DTDs or outside entities; numbers in it must be
/// integers in range, and a failed read keeps what it set before the failure.

#include "iff/VLIB/vxWString.h"
#include "vxCache/vxCacheChannelInfo.h"

#include <vector>

namespace pqxsdk_2012_0 {

class vxCacheDescription
{
public:
    /// The time per frame of a file that does not give one.
    static constexpr int kDefaultTimePerFrame = 250;

    explicit vxCacheDescription(const vxUtil::WString &pFileName);
    vxCacheDescription(const vxCacheDescription &) = delete;
    vxCacheDescription &operator=(const vxCacheDescription &) = delete;
    virtual ~vxCacheDescription() = default;

    const vxUtil::WString &fileName() const { return mFileName; }
    /// 1 one data file for the whole cache, 2 one per frame.
    int cacheType() const { return mCacheType; }
    void setCacheType(int pType) { mCacheType = pType; }
    vxUtil::WString version() const { return mVersion; }
    void setVersion(const vxUtil::WString &pVersion) { mVersion = pVersion; }
    void setTimeRange(int pStart, int pEnd);
    bool hasTimeRange() const { return mRangePresent; }
    int rangeStart() const { return mRangeStart; }
    int rangeEnd() const { return mRangeEnd; }
    int timePerFrame() const { return mTimePerFrame; }
    void setTimePerFrame(int pTicks) { mTimePerFrame = pTicks; }

    void addExtra(const vxUtil::WString &pExtra) { mExtras.push_back(pExtra); }
    int extraCount() const { return int(mExtras.size()); }
    void extra(int pIndex, vxUtil::WString &pExtra) const;

    void addChannel(const vxUtil::WString &pName, int pDataType, const vxUtil::WString &pInterpretation,
                    int pSamplingType, int pSamplingRate, int pStart, int pEnd);
    int channelCount() const { return int(mChannels.size()); }
    bool channelName(int pIndex, vxUtil::WString &pName) const;
    bool channelInterpretation(int pIndex, vxUtil::WString &pInterpretation) const;
    bool channelDataType(int pIndex, int &pType) const;
    /// 1 for an index out of range.
    int channelSamplingType(int pIndex) const;
    /// -1 for an index out of range.
    int channelSamplingRate(int pIndex) const;
    int channelStartTime(int pIndex) const;
    int channelEndTime(int pIndex) const;

    /// Writes the file: false (nothing written) for an unknown cache or sampling type, or when
    /// the file cannot be saved.
    bool write() const;
    /// Reads the file into the object.
    bool read();

private:
    const vxCacheChannelInfo *channelAt(int pIndex) const;

    vxUtil::WString mFileName;
    std::vector<vxCacheChannelInfo> mChannels;
    vxUtil::WString mVersion;
    std::vector<vxUtil::WString> mExtras;
    int mCacheType = 2;
    int mRangeStart = 0;
    int mRangeEnd = 0;
    int mTimePerFrame = kDefaultTimePerFrame;
    bool mRangePresent = false;
};

} // namespace pqxsdk_2012_0
