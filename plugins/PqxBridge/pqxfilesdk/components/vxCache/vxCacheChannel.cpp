/*
 * Keeps two things for one cache channel: the arithmetic of its sample times and the sorted list
 * of data blocks in memory. addTime feeds the time side, which stays a start, end and rate while
 * the times form a grid and turns into a sorted list when they stop doing so. On the block side,
 * public methods take mMutex and then call helpers such as insertBlock and removeBlock, which lock
 * nothing themselves. copyBlockData copies outside the mutex under a reader count, so removeBlock
 * parks a block in use in mRetired and releaseReader frees it later.
 */
#include "vxCache/vxCacheChannel.h"

#include "vxCache/vxCacheByteOrder.h"
#include "vxCache/vxCacheDataType.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace pqxsdk_2012_0 {

namespace {

// Picks the starting mode from the type: floating-point data is blended linearly, while 32-bit
// integer arrays and unknown types fall to the default and hold the previous sample.
int VxChannelInterpolationFor(int pDataType)
{
    switch (pDataType) {
    case vxCacheDouble:
    case vxCacheDoubleArray:
    case vxCacheDoubleVectorArray:
    case vxCacheFloatArray:
    case vxCacheFloatVectorArray:
        return vxCacheInterpolateLinear;
    default:
        return vxCacheInterpolatePrevious;
    }
}

/// Holds the channel's mutex while it lives, when asked to.
struct VxChannelLock
{
    // With pTake false, lock() is not called here, and the caller answers for the mutex.
    VxChannelLock(vxUtil::Mutex &pMutex, bool pTake = true) : mLock(pMutex, true)
    {
        if (pTake)
            mLock.lock();
    }
    vxUtil::MutexLock mLock;
};

} // namespace

vxCacheChannel::vxCacheChannel(const vxUtil::WString &pName, const vxUtil::WString &pInterpretation, int pDataType)
    : mName(pName), mInterpretation(pInterpretation), mDataType(pDataType),
      mInterpolation(VxChannelInterpolationFor(pDataType))
{
}

vxCacheChannel::~vxCacheChannel()
{
    // Runs before the loop, since removeBlock may still move blocks into mRetired. clearBlocks has
    // also let go of the mutex by the time the loop starts.
    clearBlocks();
    // No copy can still hold a block once the channel goes.
    for (const auto &[lBlock, lOwnsArray] : mRetired)
        freeBlock(lBlock, lOwnsArray);
}

// Going back to regular drops the list but keeps start, end and rate, which then describe the
// samples alone.
void vxCacheChannel::setSamplingType(int pType)
{
    mSamplingType = pType;
    if (pType == 0)
        mSampleTimes.clear();
}

// A new channel is empty because it starts regular with start 0 and end -1.
bool vxCacheChannel::isEmpty() const
{
    return mSamplingType != 0 ? mSampleTimes.empty() : mEndTime < mStartTime;
}

// A lone sample is tested before the rate, because addTime leaves the rate at 0 until a second
// time arrives. On a grid both ends count: start 0, end 100 and rate 25 give 100 / 25 + 1 = 5. Two
// different ends without a positive rate give 0.
int vxCacheChannel::sampleCount() const
{
    if (mSamplingType != 0)
        return int(mSampleTimes.size());
    if (mEndTime < mStartTime)
        return 0;
    if (mEndTime == mStartTime)
        return 1;
    if (mSamplingRate <= 0)
        return 0;
    return int((int64_t(mEndTime) - mStartTime) / mSamplingRate + 1);
}

bool vxCacheChannel::sampleTime(int pIndex, int &pTime) const
{
    const int lCount = sampleCount();
    if (pIndex < 0 || pIndex >= lCount)
        return false;
    if (lCount == 1)
        pTime = mStartTime;
    else if (mSamplingType != 0)
        pTime = mSampleTimes[size_t(pIndex)];
    else
        pTime = int(mStartTime + int64_t(pIndex) * mSamplingRate);
    return true;
}

// A time past the end is answered from mEndTime alone, so neither the list nor the rate is needed
// for it.
bool vxCacheChannel::previousTime(int pTime, int &pPrevious) const
{
    if (isEmpty() || mStartTime >= pTime)
        return false;
    if (mEndTime < pTime) {
        pPrevious = mEndTime;
        return true;
    }
    if (mSamplingType != 0) {
        // lower_bound finds the first time not below pTime, so the entry before it is strictly
        // earlier. With 3, 7, 12 and pTime 7 it lands on 7 and the answer is 3; with pTime 8 it
        // lands on 12 and the answer is 7.
        const auto lAt = std::lower_bound(mSampleTimes.begin(), mSampleTimes.end(), pTime);
        if (lAt == mSampleTimes.begin())
            return false;
        pPrevious = *(lAt - 1);
        return true;
    }
    if (mSamplingRate <= 0)
        return false;
    const int64_t lDistance = int64_t(pTime) - mStartTime;
    // A time on the grid must step back a whole rate, hence the - 1. With start 0 and rate 10,
    // time 20 gives 19 / 10 = 1 step and the answer 10, while time 25 gives 2 steps and the answer
    // 20.
    const int64_t lSteps = lDistance % mSamplingRate == 0 ? (lDistance - 1) / mSamplingRate : lDistance / mSamplingRate;
    pPrevious = int(mStartTime + mSamplingRate * lSteps);
    return true;
}

bool vxCacheChannel::nextTime(int pTime, int &pNext) const
{
    if (isEmpty())
        return false;
    if (pTime < mStartTime) {
        pNext = mStartTime;
        return true;
    }
    if (pTime >= mEndTime)
        return false;
    if (mSamplingType != 0) {
        const auto lAt = std::upper_bound(mSampleTimes.begin(), mSampleTimes.end(), pTime);
        if (lAt == mSampleTimes.end())
            return false;
        pNext = *lAt;
        return true;
    }
    if (mSamplingRate <= 0)
        return false;
    // The division rounds down to the grid time at or before pTime and the + 1 moves past it: with
    // start 0 and rate 10, both 20 and 25 lead to 30. The 64-bit arithmetic keeps the distance
    // between far-apart times from overflowing.
    pNext = int(mStartTime + int64_t(mSamplingRate) * ((int64_t(pTime) - mStartTime) / mSamplingRate + 1));
    return true;
}

bool vxCacheChannel::hasSampleAt(int pTime) const
{
    // binary_search relies on mSampleTimes being sorted, which insertListedTime maintains.
    if (mSamplingType != 0)
        return std::binary_search(mSampleTimes.begin(), mSampleTimes.end(), pTime);
    if (mStartTime == mEndTime)
        return pTime == mStartTime;
    return mSamplingRate != 0 && mStartTime <= pTime && pTime <= mEndTime &&
           (int64_t(pTime) - mStartTime) % mSamplingRate == 0;
}

// Keeps the list sorted and free of duplicates, and widens start and end to cover the new time. On
// an empty list both ends are reset to pTime, whatever they held before.
void vxCacheChannel::insertListedTime(int pTime)
{
    if (mSampleTimes.empty()) {
        mStartTime = mEndTime = pTime;
    } else {
        mStartTime = std::min(mStartTime, pTime);
        mEndTime = std::max(mEndTime, pTime);
    }
    const auto lAt = std::lower_bound(mSampleTimes.begin(), mSampleTimes.end(), pTime);
    if (lAt == mSampleTimes.end() || *lAt != pTime)
        mSampleTimes.insert(lAt, pTime);
}

void vxCacheChannel::becomeIrregular(int pTime)
{
    // The ends are copied first because the first insertListedTime call on the cleared list
    // overwrites mStartTime and mEndTime.
    const int lStart = mStartTime, lEnd = mEndTime;
    mSamplingType = 1;
    mSampleTimes.clear();
    // A grid without a positive rate, or too long to list, keeps its two ends only.
    const bool lListGrid = mSamplingRate > 0 && (int64_t(lEnd) - lStart) / mSamplingRate + 1 <= kMaxListedGridTimes;
    if (lListGrid) {
        // The counter is 64 bits wide so that the step past an end near the largest int does not
        // overflow.
        for (int64_t lTime = lStart; lTime <= lEnd; lTime += mSamplingRate)
            insertListedTime(int(lTime));
    } else {
        insertListedTime(lStart);
        insertListedTime(lEnd);
    }
    insertListedTime(pTime);
}

// The first time sets both ends, the second sets the rate, and later ones may repeat a grid time
// or extend either end by exactly one rate. After 0 and 10 the rate is 10, so 20 or -10 keeps the
// grid; adding 25 to 0, 10, 20 makes the channel irregular with the list 0, 10, 20, 25.
void vxCacheChannel::addTime(int pTime)
{
    if (mSamplingType != 0) {
        insertListedTime(pTime);
        return;
    }
    if (mEndTime < mStartTime) {
        mStartTime = mEndTime = pTime;
        mSamplingRate = 0;
        return;
    }
    if (mStartTime == mEndTime) {
        if (pTime > mStartTime) {
            mEndTime = pTime;
            mSamplingRate = pTime - mStartTime;
        } else if (pTime < mStartTime) {
            mStartTime = pTime;
            mSamplingRate = mEndTime - pTime;
        }
        return;
    }
    if (mSamplingRate > 0) {
        if (hasSampleAt(pTime))
            return;
        if (int64_t(pTime) == int64_t(mEndTime) + mSamplingRate) {
            mEndTime = pTime;
            return;
        }
        if (int64_t(pTime) == int64_t(mStartTime) - mSamplingRate) {
            mStartTime = pTime;
            return;
        }
    }
    becomeIrregular(pTime);
}

// Only the list is replaced. previousTime and nextTime test mStartTime and mEndTime before the
// list, so those have to match the copied times.
bool vxCacheChannel::copyTimesFrom(const vxCacheChannel &pOther)
{
    if (mSamplingType == 0 || pOther.mSamplingType == 0)
        return false;
    mSampleTimes = pOther.mSampleTimes;
    return true;
}

// The index holds only until a block is inserted or removed, so the mutex must stay held while it
// is used.
int vxCacheChannel::findBlockUnlocked(int pTime) const
{
    for (size_t i = 0; i < mBlocks.size(); ++i)
        if (mBlocks[i]->time() == pTime)
            return int(i);
    return -1;
}

// Takes the block out of the list at once, but defers freeing it while a copy reads it. The
// ownership is stored beside a retired block because mOwnsData may have changed by the time it is
// freed.
void vxCacheChannel::removeBlock(size_t pIndex)
{
    vxCacheDataBlock *lBlock = mBlocks[pIndex];
    mBlocks.erase(mBlocks.begin() + std::ptrdiff_t(pIndex));
    const bool lOwnsArray = mOwnsData && vxCacheIsArrayType(mDataType);
    if (lBlock->readers() > 0)
        mRetired.emplace_back(lBlock, lOwnsArray);
    else
        freeBlock(lBlock, lOwnsArray);
}

void vxCacheChannel::freeBlock(vxCacheDataBlock *pBlock, bool pOwnsArray)
{
    // The array was allocated as char[], so it is deleted through that type.
    if (pOwnsArray)
        delete[] static_cast<char *>(pBlock->data());
    delete pBlock;
}

bool vxCacheChannel::turnToMachineOrder(size_t pIndex)
{
    // A copy may be reading the array at the same time: it is replaced, never turned in place.
    const vxCacheDataBlock *lStored = mBlocks[pIndex];
    const size_t lNumberSize = vxCacheNumberSize(mDataType);
    const size_t lBytes = size_t(lStored->count()) * vxCacheElementSize(mDataType);
    char *lArray = new (std::nothrow) char[std::max<size_t>(lBytes, 1)];
    if (!lArray)
        return false;
    auto *lBlock = new (std::nothrow) vxCacheArrayBlock(lStored->time(), lArray, lStored->count());
    if (!lBlock) {
        delete[] lArray;
        return false;
    }
    if (lNumberSize > 0)
        vxCacheSwapNumbers(static_cast<const uint8_t *>(lStored->data()), reinterpret_cast<uint8_t *>(lArray),
                           lBytes / lNumberSize, lNumberSize);
    // insertBlock finds the same time, removes the old block and puts the new one at the same
    // index, which blockData goes on using. lStored may be freed by this call and must not be read
    // afterwards.
    insertBlock(lBlock);
    return true;
}

// Must run under the mutex, as the count is a plain integer. A block not found in mRetired is
// still in mBlocks and stays allocated.
void vxCacheChannel::releaseReader(vxCacheDataBlock *pBlock)
{
    pBlock->removeReader();
    if (pBlock->readers() > 0)
        return;
    for (size_t i = 0; i < mRetired.size(); ++i) {
        if (mRetired[i].first == pBlock) {
            freeBlock(pBlock, mRetired[i].second);
            mRetired.erase(mRetired.begin() + std::ptrdiff_t(i));
            return;
        }
    }
}

// Keeps mBlocks in ascending time order with one block per time; evictOutside depends on that
// order to find the earliest block.
void vxCacheChannel::insertBlock(vxCacheDataBlock *pBlock)
{
    for (size_t i = 0; i < mBlocks.size(); ++i) {
        if (mBlocks[i]->time() == pBlock->time()) {
            removeBlock(i);
            mBlocks.insert(mBlocks.begin() + std::ptrdiff_t(i), pBlock);
            return;
        }
        if (mBlocks[i]->time() > pBlock->time()) {
            mBlocks.insert(mBlocks.begin() + std::ptrdiff_t(i), pBlock);
            return;
        }
    }
    mBlocks.push_back(pBlock);
}

bool vxCacheChannel::addData(void *pData, uint32_t pCount, bool pCopy, int pTime, bool pAddTime)
{
    VxChannelLock lLock(mMutex);
    void *lArray = pData;
    if (pCopy && vxCacheIsArrayType(mDataType)) {
        const size_t lBytes = size_t(pCount) * vxCacheElementSize(mDataType);
        if (lBytes > 0 && !pData)
            return false;
        // At least one byte is allocated, so an empty sample still has an array of its own.
        char *lCopy = new (std::nothrow) char[std::max<size_t>(lBytes, 1)];
        if (!lCopy)
            return false;
        if (lBytes > 0)
            std::memcpy(lCopy, pData, lBytes);
        lArray = lCopy;
    }
    auto *lBlock = new (std::nothrow) vxCacheArrayBlock(pTime, lArray, pCount);
    if (!lBlock) {
        if (lArray != pData)
            delete[] static_cast<char *>(lArray);
        return false;
    }
    // The insertion comes before mOwnsData is updated, because removeBlock reads the flag to
    // decide whether a replaced block's array is freed.
    insertBlock(lBlock);
    if (pAddTime)
        addTime(pTime);
    mOwnsData = pCopy;
    return true;
}

// pData belongs to the channel from the call on, even on failure, so the caller must not free it
// after a false return. No sample time is recorded here.
bool vxCacheChannel::adoptData(char *pData, uint32_t pCount, int pTime, bool pStoredOrder)
{
    VxChannelLock lLock(mMutex);
    auto *lBlock = new (std::nothrow) vxCacheArrayBlock(pTime, pData, pCount, pStoredOrder);
    if (!lBlock) {
        delete[] pData;
        return false;
    }
    insertBlock(lBlock);
    mOwnsData = true;
    return true;
}

void vxCacheChannel::addValue(double pValue, int pTime)
{
    VxChannelLock lLock(mMutex);
    mOwnsData = false;
    insertBlock(new vxCacheValueBlock(pTime, pValue));
    addTime(pTime);
}

bool vxCacheChannel::findBlock(int pTime, int &pIndex, bool pLock)
{
    VxChannelLock lLock(mMutex, pLock);
    const int lIndex = findBlockUnlocked(pTime);
    if (lIndex < 0)
        return false;
    pIndex = lIndex;
    return true;
}

// The pointer handed out is not covered by a reader count: it lasts only as long as the block
// stays in the channel. copyBlockData is the way to read while another thread evicts.
bool vxCacheChannel::blockData(void *&pData, uint32_t &pCount, int pTime)
{
    VxChannelLock lLock(mMutex);
    const int lIndex = findBlockUnlocked(pTime);
    if (lIndex < 0)
        return false;
    if (mBlocks[size_t(lIndex)]->storedOrder() && !turnToMachineOrder(size_t(lIndex)))
        return false;
    pData = mBlocks[size_t(lIndex)]->data();
    pCount = mBlocks[size_t(lIndex)]->count();
    return true;
}

bool vxCacheChannel::copyBlockData(void *pDestination, uint32_t pCount, int pTime)
{
    vxCacheDataBlock *lBlock = nullptr;
    {
        VxChannelLock lLock(mMutex);
        const int lIndex = findBlockUnlocked(pTime);
        if (lIndex < 0 || !vxCacheIsArrayType(mDataType) || !pDestination)
            return false;
        lBlock = mBlocks[size_t(lIndex)];
        if (lBlock->count() != pCount || (pCount > 0 && !lBlock->data()))
            return false;
        // Nothing to copy, so it returns before taking a reader that would have to be released.
        if (pCount == 0)
            return true;
        // Counted while the mutex is still held, so no removal can slip in between finding the
        // block and holding it.
        lBlock->addReader();
    }
    // A frame of points takes a while to copy: the mutex stays free for the thread that fills
    // and evicts the other blocks meanwhile, and the block held stays allocated.
    const size_t lBytes = size_t(pCount) * vxCacheElementSize(mDataType);
    const auto *lSource = static_cast<const uint8_t *>(lBlock->data());
    if (lBlock->storedOrder()) {
        // The array-type test above guarantees a number size of 4 or 8, so the division is never
        // by zero. Two float vectors are 24 bytes, or 6 numbers to swap.
        const size_t lNumberSize = vxCacheNumberSize(mDataType);
        vxCacheSwapNumbers(lSource, static_cast<uint8_t *>(pDestination), lBytes / lNumberSize, lNumberSize);
    } else {
        std::memcpy(pDestination, lSource, lBytes);
    }
    VxChannelLock lLock(mMutex);
    releaseReader(lBlock);
    return true;
}

bool vxCacheChannel::blockValue(int pTime, double &pValue)
{
    VxChannelLock lLock(mMutex);
    const int lIndex = findBlockUnlocked(pTime);
    if (lIndex < 0)
        return false;
    pValue = mBlocks[size_t(lIndex)]->value();
    return true;
}

int vxCacheChannel::blockCount()
{
    VxChannelLock lLock(mMutex);
    return int(mBlocks.size());
}

void vxCacheChannel::evictOutside(const std::vector<int> &pKeep)
{
    VxChannelLock lLock(mMutex);
    for (size_t i = 0; i < mBlocks.size(); ++i) {
        if (std::find(pKeep.begin(), pKeep.end(), mBlocks[i]->time()) == pKeep.end()) {
            vxCacheDataBlock *lBlock = mBlocks[i];
            // An array still being copied must not become the spare, since takeSpare would hand it
            // out for overwriting; such a block goes through removeBlock instead.
            if (mOwnsData && vxCacheIsArrayType(mDataType) && lBlock->data() && lBlock->readers() == 0) {
                delete[] mSpare;
                mSpare = static_cast<char *>(lBlock->data());
                mSpareBytes = std::max<size_t>(1, size_t(lBlock->count()) * vxCacheElementSize(mDataType));
                mBlocks.erase(mBlocks.begin() + std::ptrdiff_t(i));
                delete lBlock;
                return;
            }
            removeBlock(i);
            return;
        }
    }
}

char *vxCacheChannel::takeSpare(size_t pBytes)
{
    VxChannelLock lLock(mMutex);
    // Only an exact size matches: a spare of 12000 bytes is not given for 6000 and stays kept for
    // a later call.
    if (!mSpare || mSpareBytes != pBytes)
        return nullptr;
    char *lSpare = mSpare;
    mSpare = nullptr;
    mSpareBytes = 0;
    return lSpare;
}

void vxCacheChannel::clearBlocks()
{
    VxChannelLock lLock(mMutex);
    // Removing from the back avoids shifting the remaining blocks on each step.
    while (!mBlocks.empty())
        removeBlock(mBlocks.size() - 1);
    delete[] mSpare;
    mSpare = nullptr;
    mSpareBytes = 0;
}

} // namespace pqxsdk_2012_0
