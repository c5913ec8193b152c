/// \file vxCacheFileAccessor.cpp
/// The accessor's lifetime, set-up, file names, channel queries and times across channels.
#include "vxCache/vxCacheFileAccessor.h"

#include "iff/VLIB/vxError.h"
#include "vxCache/vxCacheDataType.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace pqxsdk_2012_0 {

namespace {

vxUtil::WString vxAccessorText(const char *pText)
{
    return vxUtil::WString(pText, vxUtil::EncodingUtf8);
}

/// Deletes a synchronisation object; false when its destruction throws (the object stays).
template <typename Object>
bool vxAccessorDestroy(Object *&pObject)
{
    // Deleting a null pointer does nothing, so an object that was never created counts as
    // destroyed.
    try {
        delete pObject;
    } catch (const vxUtil::Error &) {
        return false;
    }
    pObject = nullptr;
    return true;
}

} // namespace

vxCacheFileAccessor::~vxCacheFileAccessor()
{
    // The last reference may be the read-ahead thread's own: its thread object is let go then.
    if (mThread)
        mThread.reset();
    // The accessor owns its channels as raw pointers, so each one has to be deleted here before
    // the list is dropped.
    for (vxCacheChannel *lChannel : mChannels)
        delete lChannel;
    mChannels.clear();
    if (mDataFileIO) {
        if (mDataFileIO->isOpen())
            mDataFileIO->close();
        delete mDataFileIO;
    }
    delete mThreadIO;
    const bool lDestroyed = vxAccessorDestroy(mWorkSemaphore) && vxAccessorDestroy(mDataReadySemaphore) &&
                            vxAccessorDestroy(mStateMutex) && vxAccessorDestroy(mRequestMutex) &&
                            vxAccessorDestroy(mBufferMutex);
    if (!lDestroyed)
        std::printf("Error:  vxCacheFileAccessor Mutex or semaphore destruct failed\n");
}

void vxCacheFileAccessor::addRef()
{
    // The mutex pointer starts out null; until it is set the count is changed without a lock. The
    // count itself starts at 1, so the creator already holds a reference and ends it with
    // `release` alone.
    if (mStateMutex) {
        vxUtil::MutexLock lLock(*mStateMutex, true);
        lLock.lock();
        ++mReferenceCount;
    } else {
        ++mReferenceCount;
    }
}

void vxCacheFileAccessor::release()
{
    // The new count is kept in a local because the member may not be read again once the lock is
    // gone: another holder could change it or delete the object.
    int lRemaining = 0;
    if (mStateMutex) {
        vxUtil::MutexLock lLock(*mStateMutex, true);
        lLock.lock();
        lRemaining = --mReferenceCount;
    } else {
        lRemaining = --mReferenceCount;
    }
    // This runs after the lock's scope has closed. The destructor deletes the state mutex, so
    // deleting inside the scope would leave the lock to unlock a destroyed mutex.
    if (lRemaining <= 0)
        delete this;
}

void vxCacheFileAccessor::setDataFileIO(vxCacheFileIffIO *pIO)
{
    // Passing the current I/O again must change nothing; without this test it would be deleted and
    // then stored as a dangling pointer.
    if (pIO == mDataFileIO)
        return;
    delete mDataFileIO;
    mDataFileIO = pIO;
}

void vxCacheFileAccessor::setTimePerFrame(int pTicks)
{
    // `frameFileName` divides by this value, so it has to stay above zero.
    if (pTicks > 0)
        mTimePerFrame = pTicks;
}

bool vxCacheFileAccessor::setBufferedRead(bool pOn)
{
    // The flag is set whatever the scan returns; the result tells only how the scan of the
    // irregular channels went.
    mBufferedRead = pOn;
    return scanIrregularTimes();
}

bool vxCacheFileAccessor::replaceDataFileIO(vxCacheFileIffIO *pIO)
{
    // Ownership moves only when true is returned. After a refusal the caller still has to delete
    // the I/O.
    if (mCacheType != 2)
        return false;
    setDataFileIO(pIO);
    // The scan's result is dropped, so true means that the I/O was taken over, not that sample
    // times were found.
    scanIrregularTimes();
    return true;
}

vxUtil::WString vxCacheFileAccessor::frameFileName(int pTime) const
{
    // Floor division keeps the tick part non-negative, so every time has a file of its own
    // whose name lists back to that time.
    const int64_t lPerFrame = mTimePerFrame;
    // Integer division rounds towards zero, so a negative time with a remainder needs one frame
    // less. With 250 ticks per frame, -100 gives frame 0 and remainder -100, corrected to frame -1
    // and tick 150: the name ends in "Frame-1Tick150". Time 600 gives "Frame2Tick100", and 500
    // gives plain "Frame2".
    int64_t lFrame = int64_t(pTime) / lPerFrame;
    if (int64_t(pTime) % lPerFrame < 0)
        --lFrame;
    const int64_t lTick = int64_t(pTime) - lFrame * lPerFrame;
    vxUtil::WString lNumber;
    vxUtil::WString lName = mDirectory + mBaseName + vxAccessorText("Frame");
    lNumber.format("%d", int(lFrame));
    lName += lNumber;
    if (lTick > 0) {
        lNumber.format("%d", int(lTick));
        lName += vxAccessorText("Tick") + lNumber;
    }
    return lName + vxAccessorText(kDataExtension);
}

vxUtil::WString vxCacheFileAccessor::oneFileName() const
{
    // The parts are joined as they are, with no separator added, so the directory text has to end
    // in its own.
    return mDirectory + mBaseName + vxAccessorText(kDataExtension);
}

vxUtil::WString vxCacheFileAccessor::descriptionFileName(const vxUtil::WString &pDirectory,
                                                         const vxUtil::WString &pBaseName)
{
    return pDirectory + pBaseName + vxAccessorText(kDescriptionExtension);
}

bool vxCacheFileAccessor::firstFrameTime(int &pTime)
{
    // The scan comes first because the emptiness test and the range below both rely on the
    // irregular channels' times.
    scanIrregularTimes();
    bool lAnySample = false;
    for (const vxCacheChannel *lChannel : mChannels)
        lAnySample = lAnySample || !lChannel->isEmpty();
    int lEnd = 0;
    return lAnySample && timeRange(pTime, lEnd);
}

int vxCacheFileAccessor::fileCount()
{
    if (mCacheType == 1)
        return 2;
    int lTime = 0;
    if (mCacheType != 2 || !firstFrameTime(lTime))
        return 0;
    // Two stands for the description and the first frame's file; each later distinct time adds
    // one. Samples at 0, 250 and 500 give 4 files.
    int lCount = 2;
    for (int lNext = 0; nextTimeAcrossChannels(lTime, lNext); lTime = lNext)
        ++lCount;
    return lCount;
}

bool vxCacheFileAccessor::fileName(int pIndex, vxUtil::WString &pName)
{
    if (pIndex == 0) {
        pName = descriptionFileName(mDirectory, mBaseName);
        return true;
    }
    // Index 0 is the description for every cache type; the data files start at 1.
    if (mCacheType == 1 && pIndex == 1) {
        pName = oneFileName();
        return true;
    }
    int lTime = 0;
    if (mCacheType != 2 || pIndex < 1 || !firstFrameTime(lTime))
        return false;
    // Index 1 is the first frame, so index 3 takes two steps. The same variable can be input and
    // output because the time is passed by value.
    for (int lStep = 1; lStep < pIndex; ++lStep)
        if (!nextTimeAcrossChannels(lTime, lTime))
            return false;
    pName = frameFileName(lTime);
    return true;
}

bool vxCacheFileAccessor::addChannel(const vxUtil::WString &pName, const vxUtil::WString &pInterpretation,
                                     int pDataType, int &pIndex)
{
    // This is the position the new channel will take, so it names a channel of this name only when
    // true is returned.
    pIndex = channelCount();
    int lExisting = 0;
    if (findChannel(pName, lExisting))
        return false;
    mChannels.push_back(new vxCacheChannel(pName, pInterpretation, pDataType));
    return true;
}

bool vxCacheFileAccessor::findChannel(const vxUtil::WString &pName, int &pIndex) const
{
    // Returns the first match and leaves the index untouched when there is none.
    for (size_t lIndex = 0; lIndex < mChannels.size(); ++lIndex)
        if (mChannels[lIndex]->hasName(pName)) {
            pIndex = int(lIndex);
            return true;
        }
    return false;
}

bool vxCacheFileAccessor::channelName(int pIndex, vxUtil::WString &pName) const
{
    // As in the getters that follow, an invalid index returns false and leaves the output as it
    // was; `channelSamplingRate` differs by setting it to 0.
    if (!validIndex(pIndex))
        return false;
    pName = mChannels[pIndex]->name();
    return true;
}

bool vxCacheFileAccessor::channelInterpretation(int pIndex, vxUtil::WString &pText) const
{
    if (!validIndex(pIndex))
        return false;
    pText = mChannels[pIndex]->interpretation();
    return true;
}

bool vxCacheFileAccessor::channelDataType(int pIndex, int &pType) const
{
    if (!validIndex(pIndex))
        return false;
    pType = mChannels[pIndex]->dataType();
    return true;
}

bool vxCacheFileAccessor::channelStartTime(int pIndex, int &pTime) const
{
    if (!validIndex(pIndex))
        return false;
    pTime = mChannels[pIndex]->startTime();
    return true;
}

bool vxCacheFileAccessor::channelEndTime(int pIndex, int &pTime) const
{
    if (!validIndex(pIndex))
        return false;
    pTime = mChannels[pIndex]->endTime();
    return true;
}

bool vxCacheFileAccessor::isChannelRegular(int pIndex) const
{
    // False covers an invalid index as well, so it does not prove that the channel is irregular.
    return validIndex(pIndex) && mChannels[pIndex]->samplingType() == 0;
}

bool vxCacheFileAccessor::channelSamplingRate(int pIndex, int &pRate) const
{
    if (!isChannelRegular(pIndex)) {
        pRate = 0;
        return false;
    }
    pRate = mChannels[pIndex]->samplingRate();
    return true;
}

bool vxCacheFileAccessor::channelInterpolation(int pIndex, int &pMode) const
{
    if (!validIndex(pIndex))
        return false;
    pMode = mChannels[pIndex]->interpolation();
    return true;
}

bool vxCacheFileAccessor::setChannelInterpolation(int pIndex, int pMode)
{
    if (!validIndex(pIndex))
        return false;
    mChannels[pIndex]->setInterpolation(pMode);
    return true;
}

bool vxCacheFileAccessor::setChannelSamplingType(int pIndex, int pType)
{
    if (!validIndex(pIndex))
        return false;
    mChannels[pIndex]->setSamplingType(pType);
    // Type 1 is irregular sampling, where the times cannot be derived from a rate and have to be
    // looked up. A failed scan does not change the result.
    if (pType == 1)
        scanChannelTimes(pIndex);
    return true;
}

int vxCacheFileAccessor::channelSampleCount(int pIndex)
{
    if (!validIndex(pIndex))
        return 0;
    // Scanning first is why this query and the next two are not const. Zero is returned for an
    // invalid index as well as for a channel without samples.
    scanChannelTimes(pIndex);
    return mChannels[pIndex]->sampleCount();
}

bool vxCacheFileAccessor::channelSampleTime(int pIndex, int pSample, int &pTime)
{
    if (!validIndex(pIndex))
        return false;
    scanChannelTimes(pIndex);
    return mChannels[pIndex]->sampleTime(pSample, pTime);
}

bool vxCacheFileAccessor::channelNextTime(int pIndex, int pTime, int &pNext)
{
    if (!validIndex(pIndex))
        return false;
    scanChannelTimes(pIndex);
    return mChannels[pIndex]->nextTime(pTime, pNext);
}

bool vxCacheFileAccessor::isArrayChannel(int pIndex) const
{
    return validIndex(pIndex) && vxCacheIsArrayType(mChannels[pIndex]->dataType());
}

void *vxCacheFileAccessor::allocateSampleBuffer(int pIndex, uint32_t pCount) const
{
    if (!isArrayChannel(pIndex))
        return nullptr;
    const size_t lBytes = vxCacheElementSize(mChannels[pIndex]->dataType()) * size_t(pCount);
    // `malloc(0)` may return null, so at least one byte is requested; null then means a failed
    // allocation or a channel that is not an array. The caller releases the buffer with `free`.
    return std::malloc(lBytes > 0 ? lBytes : 1);
}

void vxCacheFileAccessor::extra(int pIndex, vxUtil::WString &pExtra) const
{
    if (pIndex >= 0 && pIndex < extraCount())
        pExtra = mExtras[size_t(pIndex)];
}

bool vxCacheFileAccessor::copyDefinitionsTo(vxCacheFileAccessor &pOther)
{
    for (int lIndex = 0; lIndex < channelCount(); ++lIndex) {
        // The source times must be complete before they are copied. The copy stops at the first
        // name the target already has: channels added before it stay, and no extras are copied.
        scanChannelTimes(lIndex);
        int lCopied = 0;
        if (!pOther.copyChannelDefinition(*mChannels[size_t(lIndex)], lCopied))
            return false;
    }
    for (const vxUtil::WString &lExtra : mExtras)
        pOther.addExtra(lExtra);
    return true;
}

bool vxCacheFileAccessor::copyChannelDefinition(const vxCacheChannel &pSource, int &pIndex)
{
    if (!addChannel(pSource.name(), pSource.interpretation(), pSource.dataType(), pIndex))
        return false;
    vxCacheChannel &lChannel = *mChannels[size_t(pIndex)];
    lChannel.setStartTime(pSource.startTime());
    lChannel.setEndTime(pSource.endTime());
    lChannel.setSamplingRate(pSource.samplingRate());
    // The type is set on the channel itself, not through `setChannelSamplingType`, so the target's
    // files are not scanned; an irregular channel gets its times from the source below.
    lChannel.setSamplingType(pSource.samplingType());
    if (pSource.samplingType() == 1)
        lChannel.copyTimesFrom(pSource);
    return true;
}

bool vxCacheFileAccessor::clampChannelRanges(int pStart, int pEnd)
{
    // Ranges are only narrowed. Clamping to 250..600 turns 0..1000 into 250..600 and leaves
    // 300..500 alone.
    for (vxCacheChannel *lChannel : mChannels) {
        if (lChannel->startTime() < pStart)
            lChannel->setStartTime(pStart);
        if (lChannel->endTime() > pEnd)
            lChannel->setEndTime(pEnd);
    }
    return true;
}

bool vxCacheFileAccessor::timeRange(int &pStart, int &pEnd) const
{
    if (mChannels.empty())
        return false;
    // Locals collect the union of the ranges, so the outputs are written only on success: 0..500
    // and 250..1000 give 0..1000. No scan happens here; a caller needing current irregular times
    // scans first, as `firstFrameTime` does.
    int lStart = mChannels.front()->startTime();
    int lEnd = mChannels.front()->endTime();
    for (const vxCacheChannel *lChannel : mChannels) {
        lStart = lChannel->startTime() < lStart ? lChannel->startTime() : lStart;
        lEnd = lChannel->endTime() > lEnd ? lChannel->endTime() : lEnd;
    }
    pStart = lStart;
    pEnd = lEnd;
    return true;
}

bool vxCacheFileAccessor::nextTimeAcrossChannels(int pTime, int &pNext)
{
    scanIrregularTimes();
    bool lFound = false;
    for (const vxCacheChannel *lChannel : mChannels) {
        int lNext = 0;
        // The found flag is tested before the comparison, so whatever the caller left in the
        // output is never compared. The smallest candidate wins: next times 500 and 400 give 400.
        if (lChannel->nextTime(pTime, lNext) && (!lFound || lNext < pNext)) {
            pNext = lNext;
            lFound = true;
        }
    }
    return lFound;
}

bool vxCacheFileAccessor::previousTimeAcrossChannels(int pTime, int &pPrevious)
{
    scanIrregularTimes();
    bool lFound = false;
    for (const vxCacheChannel *lChannel : mChannels) {
        int lPrevious = 0;
        // The mirror of the search above: the largest of the channels' earlier times is kept, so
        // 250 and 400 give 400. With no earlier sample in any channel the output stays untouched.
        if (lChannel->previousTime(pTime, lPrevious) && (!lFound || lPrevious > pPrevious)) {
            pPrevious = lPrevious;
            lFound = true;
        }
    }
    return lFound;
}

} // namespace pqxsdk_2012_0
