/// \file vxCacheFileAccessorWrite.cpp
/// Writing a cache frame by frame, values of caches kept in memory, and the description.
#include "vxCache/vxCacheDataType.h"
#include "vxCache/vxCacheDescription.h"
#include "vxCache/vxCacheFileAccessor.h"

namespace pqxsdk_2012_0 {

// Type 2 gives each frame a file of its own, while type 1 adds a block to the one file, which must
// already be open. Channel data belongs between this call and endFrame.
bool vxCacheFileAccessor::beginFrame(int pTime)
{
    if (!mDataFileIO)
        return false;
    // A frame file covers a single time, so a frame at 250 gets a header running from 250 to 250.
    if (mCacheType == 2 && mDataFileIO->open(frameFileName(pTime)))
        mDataFileIO->writeHeader(vxUtil::WString("0.1", vxUtil::EncodingUtf8), pTime, pTime);
    if (!mDataFileIO->isOpen())
        return false;
    const bool lBegun = mDataFileIO->beginTimeBlock() == 0;
    // Blocks sharing one file need a TIME chunk to be told apart; a frame file carries its time in
    // its header and name.
    if (mCacheType == 1)
        return mDataFileIO->writeTime(pTime);
    return lBegun;
}

// With values kept in memory, a failed store ends the call before the file is touched. Otherwise
// the channel keeps just the time. Type 0 has no file to write, so success then depends on the
// channel alone.
bool vxCacheFileAccessor::addChannelData(int pIndex, int pTime, void *pData, uint32_t pCount)
{
    if (!validIndex(pIndex))
        return false;
    vxCacheChannel &lChannel = *mChannels[size_t(pIndex)];
    if (mKeepInMemory) {
        if (!lChannel.addData(pData, pCount, true, pTime, true))
            return false;
    } else {
        lChannel.addTime(pTime);
    }
    return mCacheType != 0 ? writeChannelData(pIndex, pTime, pData, pCount) : true;
}

// The time parameter goes unused because the block around the data already stands for it. The
// channel's type decides how pData is read, so the buffer must match it: vector types need three
// numbers for each of the pCount elements.
bool vxCacheFileAccessor::writeChannelData(int pIndex, int, const void *pData, uint32_t pCount)
{
    if (!validIndex(pIndex) || !mDataFileIO || !mDataFileIO->isOpen())
        return false;
    const vxCacheChannel &lChannel = *mChannels[size_t(pIndex)];
    if (!mDataFileIO->writeChannelName(lChannel.name()))
        return false;
    switch (lChannel.dataType()) {
    case vxCacheDoubleArray:
        return mDataFileIO->writeDoubleArray(static_cast<const double *>(pData), pCount);
    case vxCacheDoubleVectorArray:
        return mDataFileIO->writeDoubleVectorArray(static_cast<const double *>(pData), pCount);
    case vxCacheInt32Array:
        return mDataFileIO->writeInt32Array(static_cast<const int32_t *>(pData), pCount);
    case vxCacheFloatArray:
        return mDataFileIO->writeFloatArray(static_cast<const float *>(pData), pCount);
    case vxCacheFloatVectorArray:
        return mDataFileIO->writeFloatVectorArray(static_cast<const float *>(pData), pCount);
    default:
        return false;
    }
}

bool vxCacheFileAccessor::endFrame()
{
    if (!mDataFileIO || !mDataFileIO->isOpen())
        return false;
    // Kept instead of returned at once, since a frame file has to be closed even when ending its
    // block failed.
    const bool lEnded = mDataFileIO->endTimeBlock() == 0;
    if (mCacheType == 2)
        // The close flushes the file: its result tells whether the frame reached the disk.
        return mDataFileIO->iff().close() == 0 && lEnded;
    return lEnded;
}

bool vxCacheFileAccessor::addChannelValue(int pIndex, int pTime, double pValue)
{
    if (!mKeepInMemory || !validIndex(pIndex))
        return false;
    mChannels[size_t(pIndex)]->addValue(pValue, pTime);
    return true;
}

bool vxCacheFileAccessor::channelValue(int pIndex, int pTime, double &pValue)
{
    return mKeepInMemory && validIndex(pIndex) && mChannels[size_t(pIndex)]->blockValue(pTime, pValue);
}

bool vxCacheFileAccessor::writeDescription()
{
    // From here on addChannelValue and channelValue answer false, and addChannelData no longer
    // stores values.
    mKeepInMemory = false;
    vxCacheDescription lDescription(descriptionFileName(mDirectory, mBaseName));
    lDescription.setCacheType(mCacheType);
    int lStart = 0;
    int lEnd = 0;
    timeRange(lStart, lEnd);
    lDescription.setTimeRange(lStart, lEnd);
    lDescription.setTimePerFrame(mTimePerFrame);
    lDescription.setVersion(vxUtil::WString("2.0", vxUtil::EncodingUtf8));
    for (const vxUtil::WString &lExtra : mExtras)
        lDescription.addExtra(lExtra);
    for (const vxCacheChannel *lChannel : mChannels)
        lDescription.addChannel(lChannel->name(), lChannel->dataType(), lChannel->interpretation(),
                                lChannel->samplingType(), lChannel->samplingRate(), lChannel->startTime(),
                                lChannel->endTime());
    return lDescription.write();
}

} // namespace pqxsdk_2012_0
