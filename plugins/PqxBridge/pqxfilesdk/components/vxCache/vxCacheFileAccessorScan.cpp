/// \file vxCacheFileAccessorScan.cpp
/// Finding the sample times of irregular channels in the data files: the frame files listed in
/// the cache folder (listed once per scan), or the time blocks of the single data file.
#include "iff/VLIB/vxError.h"
#include "iff/VLIB/vxFile.h"
#include "iff/VLIB/vxFileSystem.h"
#include "iff/VLIB/vxPath.h"
#include "vxCache/vxCacheFileAccessor.h"

#include <charconv>
#include <climits>
#include <memory>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

/// The number at the start of the text (it ends at the first non-digit); false without digits
/// or when it does not fit.
bool vxAccessorLeadingNumber(const std::string &pText, int64_t &pNumber)
{
    const char *lEnd = pText.data() + pText.size();
    return std::from_chars(pText.data(), lEnd, pNumber).ec == std::errc();
}

bool vxAccessorIsScanned(const vxCacheChannel &pChannel)
{
    return pChannel.samplingType() != 1 || !pChannel.isEmpty();
}

/// Scans open data files: only a reading I/O may, since opening a file for writing empties it.
bool vxAccessorCanScan(const vxCacheFileIffIO *pIO)
{
    return pIO && pIO->mode() == vxCacheFileIO::ModeRead;
}

} // namespace

bool vxCacheFileAccessor::listFrameTimes(std::vector<int> &pTimes)
{
    pTimes.clear();
    std::unique_ptr<vxUtil::File> lFolder(vxUtil::FileSystem::instance().openFile(mDirectory));
    if (!lFolder)
        return false;
    vxUtil::Error lStatus;
    std::vector<vxUtil::WString> lNames;
    lFolder->listDirectory(lStatus, lNames, false);
    if (lStatus.code() != 0)
        return false;
    int lStart = 0;
    int lEnd = 0;
    timeRange(lStart, lEnd);
    const std::string lPrefix = std::string(mBaseName.toUtf8()) + "Frame";
    for (const vxUtil::WString &lName : lNames) {
        if (lName == "." || lName == "..")
            continue;
        const std::string lBase = vxUtil::Path(lName, u'/').baseName().toUtf8();
        if (lBase.compare(0, lPrefix.size(), lPrefix) != 0)
            continue;
        const std::string lRest = lBase.substr(lPrefix.size());
        const size_t lTickAt = lRest.find("Tick");
        int64_t lFrame = 0;
        int64_t lTick = 0;
        if (!vxAccessorLeadingNumber(lRest.substr(0, lTickAt), lFrame) ||
            (lTickAt != std::string::npos && !vxAccessorLeadingNumber(lRest.substr(lTickAt + 4), lTick)))
            continue;
        // Frame numbers come from outside: a time that does not fit the tick range is left out.
        if (lFrame > INT_MAX || lFrame < INT_MIN || lTick > INT_MAX || lTick < INT_MIN)
            continue;
        const int64_t lTime = lFrame * mTimePerFrame + lTick;
        if (lTime >= lStart && lTime <= lEnd)
            pTimes.push_back(int(lTime));
    }
    return true;
}

void vxCacheFileAccessor::recordTimeFromFrameFile(vxCacheChannel &pChannel, int pTime)
{
    if (!mDataFileIO->open(frameFileName(pTime)))
        return;
    if (mDataFileIO->findNextTimeBlock() && mDataFileIO->findChannel(pChannel.name()))
        pChannel.addTime(pTime);
    mDataFileIO->close();
}

bool vxCacheFileAccessor::scanIrregularTimes()
{
    // The read-ahead thread shares the times unguarded, and the scan would use the caller's I/O.
    if (mTimesSettled.load())
        return true;
    std::vector<int> lTimes;
    bool lListed = false;
    for (int lIndex = 0; lIndex < channelCount(); ++lIndex) {
        vxCacheChannel &lChannel = *mChannels[size_t(lIndex)];
        if (vxAccessorIsScanned(lChannel))
            continue;
        if (!vxAccessorCanScan(mDataFileIO))
            return false;
        if (mCacheType == 2) {
            if (!lListed && !listFrameTimes(lTimes))
                return false;
            lListed = true;
            for (int lTime : lTimes)
                recordTimeFromFrameFile(lChannel, lTime);
        } else if (mCacheType == 1 && !scanOneFileTimes(lIndex)) {
            return false;
        }
    }
    return true;
}

bool vxCacheFileAccessor::scanChannelTimes(int pIndex)
{
    if (!validIndex(pIndex))
        return false;
    vxCacheChannel &lChannel = *mChannels[size_t(pIndex)];
    if (vxAccessorIsScanned(lChannel))
        return true;
    if (!vxAccessorCanScan(mDataFileIO))
        return false;
    if (mCacheType == 1)
        return scanOneFileTimes(pIndex);
    std::vector<int> lTimes;
    if (mCacheType != 2 || !listFrameTimes(lTimes))
        return false;
    for (int lTime : lTimes)
        recordTimeFromFrameFile(lChannel, lTime);
    return true;
}

bool vxCacheFileAccessor::scanOneFileTimes(int pIndex)
{
    if (!validIndex(pIndex) || mCacheType != 1 || !vxAccessorCanScan(mDataFileIO) || !mDataFileIO->isOpen())
        return false;
    vxCacheChannel &lChannel = *mChannels[size_t(pIndex)];
    mDataFileIO->reopen();
    while (mDataFileIO->findNextTimeBlock()) {
        int32_t lTime = 0;
        if (!mDataFileIO->readTimeValue(lTime))
            break;
        if (mDataFileIO->findChannel(lChannel.name()))
            lChannel.addTime(lTime);
        mDataFileIO->leaveTimeBlock();
    }
    return true;
}

} // namespace pqxsdk_2012_0
