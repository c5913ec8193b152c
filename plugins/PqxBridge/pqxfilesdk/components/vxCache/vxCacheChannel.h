#pragma once
/// \file vxCacheChannel.h
/// `vxCacheChannel`: one channel of a multi-channel cache: what the description says about it
/// (name, data type, interpretation, sampling), its sample times, and the data blocks held in
/// memory for it. Time queries are not guarded (they are set up before a buffering thread
/// starts); every block operation holds the channel's mutex for its whole run, except the copy of
/// a block's array, which holds the block instead (a block removed meanwhile is freed after it).
///
/// A regular channel's samples are start, start + rate, ... up to end (none when end < start);
/// an irregular channel's samples are its sorted list of times.

#include "iff/VLIB/vxMutex.h"
#include "iff/VLIB/vxWString.h"
#include "vxCache/vxCacheDataBlock.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0 {

class vxCacheChannel
{
public:
    /// Turning a regular channel irregular lists at most this many grid times.
    static constexpr int64_t kMaxListedGridTimes = 16777216;

    vxCacheChannel(const vxUtil::WString &pName, const vxUtil::WString &pInterpretation, int pDataType);
    vxCacheChannel(const vxCacheChannel &) = delete;
    vxCacheChannel &operator=(const vxCacheChannel &) = delete;
    virtual ~vxCacheChannel();

    bool hasName(const vxUtil::WString &pName) const { return mName == pName; }
    vxUtil::WString name() const { return mName; }
    vxUtil::WString interpretation() const { return mInterpretation; }
    int dataType() const { return mDataType; }
    int interpolation() const { return mInterpolation; }
    void setInterpolation(int pMode) { mInterpolation = pMode; }
    int samplingType() const { return mSamplingType; }
    /// 0 also clears the list of sample times.
    void setSamplingType(int pType);
    int samplingRate() const { return mSamplingRate; }
    void setSamplingRate(int pRate) { mSamplingRate = pRate; }
    int startTime() const { return mStartTime; }
    void setStartTime(int pTime) { mStartTime = pTime; }
    int endTime() const { return mEndTime; }
    void setEndTime(int pTime) { mEndTime = pTime; }
    bool ownsData() const { return mOwnsData; }
    const std::vector<int> &sampleTimes() const { return mSampleTimes; }

    bool isEmpty() const;
    int sampleCount() const;
    bool sampleTime(int pIndex, int &pTime) const;
    /// The latest sample time strictly before (the earliest strictly after) pTime.
    bool previousTime(int pTime, int &pPrevious) const;
    bool nextTime(int pTime, int &pNext) const;
    bool hasSampleAt(int pTime) const;
    /// Records a sample time, keeping the channel regular while it can.
    void addTime(int pTime);
    /// Both channels irregular: this one takes a copy of the other's times.
    bool copyTimesFrom(const vxCacheChannel &pOther);

    /// A block of the array at the time (copied when pCopy, for array types), replacing a block
    /// of the same time; false when the copy cannot be allocated.
    bool addData(void *pData, uint32_t pCount, bool pCopy, int pTime, bool pAddTime);
    /// A block of the array at the time that the channel takes over as its own copy (allocated
    /// with new[]), as addData with pCopy does after copying; the array is freed when no block
    /// can be made. With pStoredOrder its numbers are still big-endian, as a data file holds
    /// them: a copy turns them on the way out, so the thread that reads frames ahead does not.
    bool adoptData(char *pData, uint32_t pCount, int pTime, bool pStoredOrder = false);
    void addValue(double pValue, int pTime);
    bool findBlock(int pTime, int &pIndex, bool pLock);
    /// The array and count of the block at the time; the array stays the channel's. A block
    /// still in the file's byte order is first replaced by one in the machine's (false when that
    /// cannot be allocated).
    bool blockData(void *&pData, uint32_t &pCount, int pTime);
    /// Copies the block's array, in the machine's byte order, when it holds exactly pCount
    /// elements of an array type.
    bool copyBlockData(void *pDestination, uint32_t pCount, int pTime);
    bool blockValue(int pTime, double &pValue);
    int blockCount();
    /// Removes the earliest block whose time is not listed (at most one). An array of the
    /// channel's own is kept back for takeSpare, in place of any kept before.
    void evictOutside(const std::vector<int> &pKeep);
    /// The array the last eviction kept back when it has exactly pBytes (the caller owns it
    /// then), or null; reading a window of frames of one size reuses one array this way.
    char *takeSpare(size_t pBytes);
    /// Removes every block and frees the kept-back array.
    void clearBlocks();

private:
    void insertBlock(vxCacheDataBlock *pBlock);
    void removeBlock(size_t pIndex);
    /// Frees the block and, when the channel owned it, its array.
    static void freeBlock(vxCacheDataBlock *pBlock, bool pOwnsArray);
    /// Ends a copy's hold on the block; frees it when it was removed meanwhile and the last
    /// copy ends.
    void releaseReader(vxCacheDataBlock *pBlock);
    /// Replaces the block at the index, which is in the file's byte order, by a copy in the
    /// machine's; false when the copy cannot be allocated.
    bool turnToMachineOrder(size_t pIndex);
    int findBlockUnlocked(int pTime) const;
    void insertListedTime(int pTime);
    void becomeIrregular(int pTime);

    vxUtil::WString mName;
    vxUtil::WString mInterpretation;
    bool mOwnsData = false;
    int mDataType;
    int mInterpolation;
    int mSamplingType = 0;
    int mSamplingRate = 0;
    int mStartTime = 0;
    int mEndTime = -1;
    vxUtil::Mutex mMutex;
    std::vector<vxCacheDataBlock *> mBlocks;
    /// Blocks removed while a copy held them, with whether their array was the channel's.
    std::vector<std::pair<vxCacheDataBlock *, bool>> mRetired;
    std::vector<int> mSampleTimes;
    char *mSpare = nullptr;
    size_t mSpareBytes = 0;
};

} // namespace pqxsdk_2012_0
