/// \file vxCacheFileAccessorRead.cpp
/// Opening a cache, reading a channel's data at one time and element counts on the direct
/// path.
#include "iff/VLIB/vlibChunk.h"
#include "vxCache/vxCacheDataType.h"
#include "vxCache/vxCacheDescription.h"
#include "vxCache/vxCacheFileAccessor.h"

#include <memory>

namespace pqxsdk_2012_0 {

// Takes the cache's layout from its description and registers the channels; samples are fetched
// later, by the read methods. It fails only when the description cannot be read, and by then the
// directory and base name have already been replaced.
bool vxCacheFileAccessor::openForRead(const vxUtil::WString &pBaseName, const vxUtil::WString &pDirectory)
{
    mDirectory = pDirectory;
    mBaseName = pBaseName;
    auto lDescription = std::make_unique<vxCacheDescription>(descriptionFileName(mDirectory, mBaseName));
    if (!lDescription->read())
        return false;
    mKeepInMemory = false;
    mCacheType = lDescription->cacheType();
    setTimePerFrame(lDescription->timePerFrame());
    for (int lIndex = 0; lIndex < lDescription->extraCount(); ++lIndex) {
        vxUtil::WString lExtra;
        lDescription->extra(lIndex, lExtra);
        mExtras.push_back(lExtra);
    }
    for (int lRecord = 0; lRecord < lDescription->channelCount(); ++lRecord) {
        vxUtil::WString lName;
        vxUtil::WString lInterpretation;
        int lType = 0;
        lDescription->channelName(lRecord, lName);
        lDescription->channelInterpretation(lRecord, lInterpretation);
        lDescription->channelDataType(lRecord, lType);
        int lIndex = 0;
        // A record that addChannel refuses is skipped without failing the open. Record numbers and
        // channel indices can then differ, so the settings below go to lIndex but are read with
        // lRecord.
        if (!addChannel(lName, lInterpretation, lType, lIndex))
            continue;
        vxCacheChannel &lChannel = *mChannels[size_t(lIndex)];
        lChannel.setSamplingType(lDescription->channelSamplingType(lRecord));
        lChannel.setSamplingRate(lDescription->channelSamplingRate(lRecord));
        // readChannelData rejects times outside this start and end without looking at the files.
        lChannel.setStartTime(lDescription->channelStartTime(lRecord));
        lChannel.setEndTime(lDescription->channelEndTime(lRecord));
    }
    return true;
}

bool vxCacheFileAccessor::hasChannelData(int pIndex, int pTime)
{
    if (!validIndex(pIndex))
        return false;
    if (mKeepInMemory) {
        int lBlock = 0;
        return mChannels[size_t(pIndex)]->findBlock(pTime, lBlock, true);
    }
    // Type 1 keeps all times in one file that stays open between calls, while type 2 has a file
    // for each frame, opened and closed around the lookup. A null mDataFileIO is caught in
    // positionOnChannel.
    if (mCacheType == 1)
        return locateChannel(pIndex, pTime, mDataFileIO);
    if (mCacheType != 2 || !mDataFileIO || !mDataFileIO->open(frameFileName(pTime)))
        return false;
    const bool lFound = locateChannel(pIndex, pTime, mDataFileIO);
    mDataFileIO->close();
    return lFound;
}

bool vxCacheFileAccessor::elementCount(int pIndex, int pTime, uint32_t &pCount)
{
    if (!validIndex(pIndex))
        return false;
    vxCacheChannel &lChannel = *mChannels[size_t(pIndex)];
    if (mKeepInMemory) {
        // The pointer is only needed for the call: the array belongs to the cache and must not be
        // freed here.
        void *lData = nullptr;
        return lChannel.blockData(lData, pCount, pTime);
    }
    scanChannelTimes(pIndex);
    int lTime = pTime;
    // A time without a sample takes the count of the sample before it, or of the first one when
    // none is earlier. With samples at 0 and 250, time 100 uses the sample at 0, and so does time
    // -50.
    if (!lChannel.hasSampleAt(pTime) && !lChannel.previousTime(pTime, lTime))
        lTime = lChannel.startTime();
    if (mCacheType == 1)
        return elementCountInOpenFile(pIndex, lTime, pCount, mDataFileIO);
    if (mCacheType != 2 || !mDataFileIO || !mDataFileIO->open(frameFileName(lTime)))
        return false;
    const bool lCounted = elementCountInOpenFile(pIndex, lTime, pCount, mDataFileIO);
    mDataFileIO->close();
    return lCounted;
}

// pCount is the number of elements the caller's buffer has room for. A direct file read fails when
// the stored count differs, but reports that count in pCountOut so that the caller can allocate
// again.
bool vxCacheFileAccessor::readChannelData(int pIndex, int pTime, uint32_t pCount, void *&pBuffer,
                                          uint32_t &pCountOut)
{
    pCountOut = 0;
    if (!validIndex(pIndex))
        return false;
    vxCacheChannel &lChannel = *mChannels[size_t(pIndex)];
    if (pTime < lChannel.startTime() || pTime > lChannel.endTime())
        return false;
    // pBuffer is pointed at the cache's own array and pCount is not looked at, so callers must
    // check pCountOut and must not free the new pointer.
    if (mKeepInMemory)
        return lChannel.blockData(pBuffer, pCountOut, pTime);
    // While the read-ahead thread runs, reads have to go through its window. A failure on this
    // path leaves pCountOut at 0, unlike a count mismatch on the direct path.
    if (mBufferedRead || threadRunning()) {
        if (!bufferedRead(pIndex, pTime, pCount, pBuffer))
            return false;
        pCountOut = pCount;
        return true;
    }
    if (mCacheType == 1)
        return readFromOpenFile(pIndex, pTime, pCount, pBuffer, pCountOut, mDataFileIO);
    if (mCacheType != 2 || !mDataFileIO || !mDataFileIO->open(frameFileName(pTime)))
        return false;
    const bool lRead = readFromOpenFile(pIndex, pTime, pCount, pBuffer, pCountOut, mDataFileIO);
    mDataFileIO->close();
    return lRead;
}

// On success the I/O stands inside the time block, just before the channel's element count, and
// the caller must call leaveTimeBlock. On failure there is nothing left to leave.
bool vxCacheFileAccessor::positionOnChannel(int pIndex, int pTime, vxCacheFileIffIO *pIO)
{
    if (!validIndex(pIndex) || !pIO || !pIO->isOpen())
        return false;
    int32_t lFound = 0;
    // The frame's file was already chosen by its time, so its next time block is taken without
    // comparing pTime.
    if (mCacheType == 2) {
        if (!pIO->findNextTimeBlock())
            return false;
    } else if (mCacheType != 1 || !pIO->findTime(pTime, lFound)) {
        return false;
    }
    if (pIO->findChannel(mChannels[size_t(pIndex)]->name()))
        return true;
    pIO->leaveTimeBlock();
    return false;
}

bool vxCacheFileAccessor::locateChannel(int pIndex, int pTime, vxCacheFileIffIO *pIO)
{
    if (!positionOnChannel(pIndex, pTime, pIO))
        return false;
    pIO->leaveTimeBlock();
    return true;
}

bool vxCacheFileAccessor::elementCountInOpenFile(int pIndex, int pTime, uint32_t &pCount, vxCacheFileIffIO *pIO)
{
    if (!positionOnChannel(pIndex, pTime, pIO))
        return false;
    pCount = pIO->readElementCount();
    // The check reads the header of the chunk after the count, so it must follow readElementCount.
    // pCount is set even when the check fails; callers must go by the return value.
    const bool lHeld = arrayHoldsCount(pIndex, pCount, pIO);
    pIO->leaveTimeBlock();
    return lHeld;
}

// Reads the next chunk's header and compares its size with the bytes the count needs; the array
// can then no longer be read from its header. The product is formed in 64 bits, as 1073741824
// elements of 4 bytes would wrap to 0 in 32 bits and match an empty chunk.
bool vxCacheFileAccessor::arrayHoldsCount(int pIndex, uint32_t pCount, vxCacheFileIffIO *pIO)
{
    vxIffTag lId = 0;
    uint32_t lSize = 0;
    const size_t lElement = vxCacheElementSize(mChannels[size_t(pIndex)]->dataType());
    return vlibReadChunk(pIO->iff().file(), &lId, &lSize) && uint64_t(lSize) == uint64_t(pCount) * lElement;
}

bool vxCacheFileAccessor::readFromOpenFile(int pIndex, int pTime, uint32_t pCount, void *pBuffer,
                                           uint32_t &pCountOut, vxCacheFileIffIO *pIO)
{
    if (!positionOnChannel(pIndex, pTime, pIO))
        return false;
    const uint32_t lStored = pIO->readElementCount();
    pCountOut = lStored;
    bool lRead = false;
    // If the caller asks for 100 elements and 80 are stored, nothing is written to pBuffer and the
    // result is false with pCountOut 80. If the counts match but the array cannot be read,
    // pCountOut still holds the count, so only the return value tells success.
    if (lStored == pCount) {
        lRead = readArray(pIndex, pBuffer, pCount, pIO);
    } else {
        // The stored count is only reported when the data chunk that follows holds it; nothing
        // is allocated for a count that comes from the file.
        if (!arrayHoldsCount(pIndex, lStored, pIO))
            pCountOut = 0;
    }
    pIO->leaveTimeBlock();
    return lRead;
}

// pCount counts elements, not scalars: for the vector types pBuffer needs room for three numbers
// per element.
bool vxCacheFileAccessor::readArray(int pIndex, void *pBuffer, uint32_t pCount, vxCacheFileIffIO *pIO)
{
    if (!validIndex(pIndex) || !pIO)
        return false;
    switch (mChannels[size_t(pIndex)]->dataType()) {
    case vxCacheDoubleArray:
        return pIO->readDoubleArray(static_cast<double *>(pBuffer), pCount);
    case vxCacheDoubleVectorArray:
        return pIO->readDoubleVectorArray(static_cast<double *>(pBuffer), pCount);
    case vxCacheInt32Array:
        return pIO->readInt32Array(static_cast<int32_t *>(pBuffer), pCount);
    case vxCacheFloatArray:
        return pIO->readFloatArray(static_cast<float *>(pBuffer), pCount);
    case vxCacheFloatVectorArray:
        return pIO->readFloatVectorArray(static_cast<float *>(pBuffer), pCount);
    default:
        return false;
    }
}

} // namespace pqxsdk_2012_0
