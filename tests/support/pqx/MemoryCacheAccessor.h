/*
 * Lets a test write a multi-channel cache and read it back without touching a disk. Each accessor
 * works on its own copy, `mCache`: CreateForWrite empties it, AddChannel and AddChannelData fill
 * it, and WriteDescription copies it into a shared static map, from which OpenForRead copies it
 * out again. Samples added after WriteDescription therefore stay unseen by readers until it is
 * called again. The scope object swaps the accessor factory and empties the map at both ends,
 * which keeps the caches of one test from reaching the next.
 */
#pragma once
// A multi-channel cache kept in memory for the run, per folder and base name: what a written
// cache stores when its description is written is what a later open for reading finds. Tests
// install it as the SDK's accessor with `MemoryCacheScope`.
#include "core/memory/KPqxMemory.h"
#include "vxCache/KPqxCacheAccessor.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

// The time queries rely on the samples being an ordered map: its first and last keys are the
// channel's ends, and the following key is the next time. Each byte vector holds the entry count
// times MemoryCacheEntryBytes of `mType`.
struct MemoryCacheChannel
{
    std::string mName;
    std::string mInterpretation;
    int mType = 0;
    // The accessor reports this but does not change it; a test can do so in the stored cache.
    bool mRegular = true;
    // Starts as the cache's time per frame; WriteDescription replaces it once the channel has two
    // samples.
    int64_t mRate = 0;
    /// Entries and their bytes by time.
    std::map<int64_t, std::pair<unsigned, std::vector<char>>> mSamples;
};

struct MemoryCache
{
    bool mPerFrame = false;
    int64_t mTimePerFrame = 0;
    /// Above 0: the file count reported in place of the one counted.
    int mFileCountOverride = 0;
    std::vector<MemoryCacheChannel> mChannels;
};

inline std::map<std::string, MemoryCache> &MemoryCaches()
{
    // A static in an inline function is one object for the whole program, so every source file of
    // the tests sees the same map. The reference also lets a test edit a stored cache before it is
    // opened.
    static std::map<std::string, MemoryCache> s_Caches;
    return s_Caches;
}

inline std::string MemoryCacheKey(const char *pFolder, const char *pBaseName)
{
    // The bar keeps different splits apart: "a" with "bc" gives "a|bc", while "ab" with "c" gives
    // "ab|c".
    return std::string(pFolder) + "|" + pBaseName;
}

/// When set, writing a description fails (a full disk, say).
inline bool &MemoryCacheRefusesDescription()
{
    static bool s_Refuses = false;
    return s_Refuses;
}

/// The files asked for, in order, by every accessor of the run.
inline std::vector<int> &MemoryCacheFileRequests()
{
    static std::vector<int> s_Requests;
    return s_Requests;
}

// The bytes of one entry of a data type, so 5 entries of type 3 take 5 * 24 = 120. An unlisted
// type gives 0, which AddChannel takes as a reason to refuse the channel.
inline size_t MemoryCacheEntryBytes(int pType)
{
    switch (pType) {
    case 1:
    case 2: return 8;
    case 3: return 24;
    case 4:
    case 5: return 4;
    case 6: return 12;
    default: return 0;
    }
}

class MemoryCacheAccessor : public KPqxCacheAccessor
{
public:
    bool OpenForRead(const char *pBaseName, const char *pFolder) override
    {
        const auto lFound = MemoryCaches().find(MemoryCacheKey(pFolder, pBaseName));
        if (lFound == MemoryCaches().end())
            return false;
        // This is a copy, so a cache stored later under the same key does not change what this
        // accessor reads.
        mCache = lFound->second;
        mFolder = pFolder;
        mBaseName = pBaseName;
        return true;
    }
    bool CreateForWrite(const char *pFolder, const char *pBaseName, int pFileMode, int64_t pTimePerFrame) override
    {
        mKey = MemoryCacheKey(pFolder, pBaseName);
        mFolder = pFolder;
        mBaseName = pBaseName;
        // Only the accessor's own copy is emptied. A cache stored earlier under this key stays
        // readable until WriteDescription replaces it.
        mCache = MemoryCache();
        mCache.mPerFrame = pFileMode == 1;
        mCache.mTimePerFrame = pTimePerFrame;
        return true;
    }
    bool AddChannel(const char *pName, const char *pInterpretation, int pDataType, int *pIndex) override
    {
        if (MemoryCacheEntryBytes(pDataType) == 0)
            return false;
        MemoryCacheChannel lChannel;
        lChannel.mName = pName;
        lChannel.mInterpretation = pInterpretation;
        lChannel.mType = pDataType;
        lChannel.mRate = mCache.mTimePerFrame;
        mCache.mChannels.push_back(lChannel);
        *pIndex = int(mCache.mChannels.size()) - 1;
        return true;
    }
    bool WriteDescription() override
    {
        // The key is set by CreateForWrite alone, so an accessor that was only opened for reading
        // cannot store anything.
        if (mKey.empty() || MemoryCacheRefusesDescription())
            return false;
        // A channel's step is the distance of its first two samples, as a writer would describe it.
        for (MemoryCacheChannel &lChannel : mCache.mChannels)
            if (lChannel.mSamples.size() >= 2)
                lChannel.mRate = std::next(lChannel.mSamples.begin())->first - lChannel.mSamples.begin()->first;
        // Replaces the whole cache under the key. A channel with samples at 0, 10 and 30 is stored
        // with a rate of 10; one with a single sample keeps the time per frame.
        MemoryCaches()[mKey] = mCache;
        return true;
    }
    void SetReadAhead(bool pOn) override { mReadAhead = pOn; }
    int FileCount() const override
    {
        // An override also widens the range FileName accepts: 4 makes it answer up to "Frame3.mc",
        // where the usual 2 covers the ".xml" name and "Frame1.mc".
        if (mCache.mFileCountOverride > 0)
            return mCache.mFileCountOverride;
        return 2;
    }
    bool FileName(int pIndex, KString &pName) const override
    {
        // Noted before the range check, so refused indices appear in the list as well.
        MemoryCacheFileRequests().push_back(pIndex);
        if (pIndex < 0 || pIndex >= FileCount())
            return false;
        // Nothing is put between folder and base name, so the folder must end in its own
        // separator: "c/" and "x" give "c/x.xml" for index 0 and "c/xFrame1.mc" for index 1.
        const std::string lName = mFolder + mBaseName + (pIndex == 0 ? ".xml" : "Frame" + std::to_string(pIndex) + ".mc");
        pName = KString(lName.c_str());
        return true;
    }
    int64_t TimePerFrame() const override { return mCache.mTimePerFrame; }
    bool IsPerFrame() const override { return mCache.mPerFrame; }
    int ChannelCount() const override { return int(mCache.mChannels.size()); }
    bool ChannelName(int pChannel, KString &pName) const override
    {
        const MemoryCacheChannel *lChannel = Channel(pChannel);
        if (lChannel)
            pName = KString(lChannel->mName.c_str());
        return lChannel != nullptr;
    }
    // AddChannel accepts repeated names; the first channel of the name is the one found. On a miss
    // the index is left untouched.
    bool FindChannel(const char *pName, int *pIndex) const override
    {
        for (size_t i = 0; i < mCache.mChannels.size(); ++i)
            if (mCache.mChannels[i].mName == pName) {
                *pIndex = int(i);
                return true;
            }
        return false;
    }
    int ChannelDataType(int pChannel) const override
    {
        const MemoryCacheChannel *lChannel = Channel(pChannel);
        return lChannel ? lChannel->mType : 0;
    }
    bool ChannelInterpretation(int pChannel, KString &pText) const override
    {
        const MemoryCacheChannel *lChannel = Channel(pChannel);
        if (lChannel)
            pText = KString(lChannel->mInterpretation.c_str());
        return lChannel != nullptr;
    }
    bool IsChannelRegular(int pChannel) const override
    {
        const MemoryCacheChannel *lChannel = Channel(pChannel);
        return lChannel && lChannel->mRegular;
    }
    bool ChannelSamplingRate(int pChannel, int64_t *pRate) const override
    {
        const MemoryCacheChannel *lChannel = Channel(pChannel);
        if (lChannel)
            *pRate = lChannel->mRate;
        return lChannel != nullptr;
    }
    bool ChannelStartTime(int pChannel, int64_t *pTime) const override { return EndTime(pChannel, true, pTime); }
    bool ChannelEndTime(int pChannel, int64_t *pTime) const override { return EndTime(pChannel, false, pTime); }
    int ChannelSampleCount(int pChannel) const override
    {
        const MemoryCacheChannel *lChannel = Channel(pChannel);
        return lChannel ? int(lChannel->mSamples.size()) : 0;
    }
    // The index counts samples by time, not by the order they were written in.
    bool ChannelSampleTime(int pChannel, int pIndex, int64_t *pTime) const override
    {
        const MemoryCacheChannel *lChannel = Channel(pChannel);
        if (!lChannel || pIndex < 0 || pIndex >= int(lChannel->mSamples.size()))
            return false;
        *pTime = std::next(lChannel->mSamples.begin(), pIndex)->first;
        return true;
    }
    bool ChannelNextTime(int pChannel, int64_t pTime, int64_t *pNext) const override
    {
        const MemoryCacheChannel *lChannel = Channel(pChannel);
        if (!lChannel)
            return false;
        // Strictly later than the given time: with samples at 0, 10 and 20, asking from 10 gives
        // 20, and asking from 20 fails.
        const auto lFound = lChannel->mSamples.upper_bound(pTime);
        if (lFound == lChannel->mSamples.end())
            return false;
        *pNext = lFound->first;
        return true;
    }
    bool NextTime(int64_t pTime, int64_t *pNext) const override
    {
        bool lFound = false;
        for (int i = 0; i < ChannelCount(); ++i) {
            int64_t lNext = 0;
            // `lFound` is tested first because `*pNext` holds nothing usable until one channel has
            // answered; after that the earliest time wins.
            if (ChannelNextTime(i, pTime, &lNext) && (!lFound || lNext < *pNext)) {
                *pNext = lNext;
                lFound = true;
            }
        }
        return lFound;
    }
    bool ElementCount(int pChannel, int64_t pTime, unsigned *pCount) const override
    {
        const MemoryCacheChannel *lChannel = Channel(pChannel);
        if (!lChannel)
            return false;
        // Only an exact time matches; nothing is interpolated between samples.
        const auto lFound = lChannel->mSamples.find(pTime);
        if (lFound == lChannel->mSamples.end())
            return false;
        *pCount = lFound->second.first;
        return true;
    }
    // Frames are just recorded for tests to look at. AddChannelData takes the time from its own
    // argument and does not depend on an open frame.
    bool BeginFrame(int64_t pTime) override
    {
        mFrames.push_back(pTime);
        return true;
    }
    bool AddChannelData(int pChannel, int64_t pTime, const void *pValues, unsigned pCount) override
    {
        // Repeats the range check of `Channel`, which gives only a const pointer.
        MemoryCacheChannel *lChannel = pChannel >= 0 && pChannel < ChannelCount() ? &mCache.mChannels[size_t(pChannel)]
                                                                                : nullptr;
        if (!lChannel)
            return false;
        const char *lBytes = static_cast<const char *>(pValues);
        // The bytes are copied, so the caller may reuse its buffer. A second write at the same
        // time replaces the first.
        lChannel->mSamples[pTime] = {pCount, std::vector<char>(lBytes, lBytes + pCount * MemoryCacheEntryBytes(lChannel->mType))};
        return true;
    }
    bool EndFrame() override
    {
        ++mEndedFrames;
        return true;
    }
    // The capacity counts entries, not bytes. With 5 entries of type 3 stored and room for 3, it
    // copies 72 bytes and reports 3; ElementCount gives the full number.
    bool Read(int pChannel, int64_t pTime, void *pValues, unsigned pCapacity, unsigned *pCount) override
    {
        const MemoryCacheChannel *lChannel = Channel(pChannel);
        if (!lChannel)
            return false;
        const auto lFound = lChannel->mSamples.find(pTime);
        if (lFound == lChannel->mSamples.end())
            return false;
        *pCount = std::min(pCapacity, lFound->second.first);
        std::memcpy(pValues, lFound->second.second.data(), *pCount * MemoryCacheEntryBytes(lChannel->mType));
        return true;
    }

    bool mReadAhead = false;
    std::vector<int64_t> mFrames;
    int mEndedFrames = 0;

private:
    bool EndTime(int pChannel, bool pFirst, int64_t *pTime) const
    {
        const MemoryCacheChannel *lChannel = Channel(pChannel);
        if (!lChannel || lChannel->mSamples.empty())
            return false;
        *pTime = pFirst ? lChannel->mSamples.begin()->first : lChannel->mSamples.rbegin()->first;
        return true;
    }
    // Null for an index out of range, which the callers turn into false or 0. The pointer goes
    // into the vector, so it must not be kept across AddChannel.
    const MemoryCacheChannel *Channel(int pChannel) const
    {
        return pChannel >= 0 && pChannel < ChannelCount() ? &mCache.mChannels[size_t(pChannel)] : nullptr;
    }

    std::string mKey;
    std::string mFolder;
    std::string mBaseName;
    MemoryCache mCache;
};

/// Installs the in-memory accessor for its lifetime, with no caches stored.
class MemoryCacheScope
{
public:
    MemoryCacheScope()
        : mPrevious(KPqxSetCacheAccessorFactory([]() -> KPqxCacheAccessor * { return KPqxNew<MemoryCacheAccessor>(); }))
    {
        // The static state outlives each scope, so it is reset here. A scope opened inside another
        // also wipes the outer one's caches.
        MemoryCaches().clear();
        MemoryCacheFileRequests().clear();
        MemoryCacheRefusesDescription() = false;
    }
    ~MemoryCacheScope()
    {
        // The file requests are left in place, so a test can still examine them after the scope
        // has ended.
        KPqxSetCacheAccessorFactory(mPrevious);
        MemoryCaches().clear();
    }
    // A copy would put the previous factory back a second time and clear the caches while the
    // other scope is still in use.
    MemoryCacheScope(const MemoryCacheScope &) = delete;
    MemoryCacheScope &operator=(const MemoryCacheScope &) = delete;

private:
    KPqxCacheAccessorFactory mPrevious;
};

} // namespace pqxsdk_2012_0::test
