// Arbitrary bytes split into a multi-channel cache's description and one data file in a scratch
// folder, opened as a one-file and as a per-frame cache: for every channel its times, element
// counts, reads with the stored count, evaluation at a few times in every mode, copies into a
// cache kept in memory and reads through the window of buffered frames; then every channel of a
// short range converted into a point-cache file through the cache handle. A crash, a sanitizer report, a leak or a hang is a finding.
#include "vxCache/KPqxCacheConversions.h"
#include "vxCache/KPqxCacheFileHandle.h"
#include "vxCache/vxCacheDataType.h"
#include "vxCache/vxCacheFileAccessor.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

void VxAccessorFuzzWrite(const std::string &pPath, const uint8_t *pData, size_t pSize)
{
    if (FILE *lFile = std::fopen(pPath.c_str(), "wb")) {
        if (pSize > 0)
            std::fwrite(pData, 1, pSize, lFile);
        std::fclose(lFile);
    }
}

/// Reads the channel at the time with its stored count when that fits the limit: the bytes of the
/// buffer read into, or none.
std::vector<uint8_t> VxAccessorFuzzRead(vxCacheFileAccessor &pAccessor, int pIndex, int pAt, size_t pElement,
                                        size_t pLimit, uint32_t &pStored)
{
    pStored = 0;
    if (!pAccessor.elementCount(pIndex, pAt, pStored) || pElement == 0 || uint64_t(pStored) * pElement > pLimit)
        return {};
    std::vector<uint8_t> lBytes(size_t(pStored) * pElement + 1);
    void *lBuffer = lBytes.data();
    uint32_t lCount = 0;
    pAccessor.readChannelData(pIndex, pAt, pStored, lBuffer, lCount);
    return lBytes;
}

void VxAccessorFuzzChannel(vxCacheFileAccessor &pAccessor, vxCacheFileAccessor &pMemory, int pIndex, size_t pLimit)
{
    int lStart = 0;
    int lEnd = 0;
    pAccessor.channelStartTime(pIndex, lStart);
    pAccessor.channelEndTime(pIndex, lEnd);
    const int lSamples = pAccessor.channelSampleCount(pIndex);
    int lTime = 0;
    for (int lSample = 0; lSample < lSamples && lSample < 8; ++lSample)
        pAccessor.channelSampleTime(pIndex, lSample, lTime);
    int lType = 0;
    pAccessor.channelDataType(pIndex, lType);
    const size_t lElement = vxCacheElementSize(lType);
    const int lMiddle = int((int64_t(lStart) + lEnd) / 2);
    for (int lAt : {lStart, lMiddle, lEnd, lStart - 1, lMiddle + 1}) {
        uint32_t lStored = 0;
        pAccessor.hasChannelData(pIndex, lAt);
        std::vector<uint8_t> lBytes = VxAccessorFuzzRead(pAccessor, pIndex, lAt, lElement, pLimit, lStored);
        if (lBytes.empty())
            continue;
        uint32_t lCount = 0;
        for (int lMode = 0; lMode <= 4; ++lMode) {
            pAccessor.setChannelInterpolation(pIndex, lMode);
            void *lBuffer = lBytes.data();
            pAccessor.evaluateChannel(pIndex, lAt, lStored, lBuffer, lCount);
        }
        int lTarget = 0;
        vxUtil::WString lName;
        if (pAccessor.channelName(pIndex, lName) && pMemory.findChannel(lName, lTarget))
            vxCacheFileAccessor::copyChannelData(pAccessor, pIndex, pMemory, lTarget, lAt, lAt == lMiddle);
    }
}

/// Reads the channel at its first, middle and last time through the window of buffered frames,
/// which reads whole frames of every channel and hands them out by copy.
void VxAccessorFuzzBuffered(vxCacheFileAccessor &pAccessor, int pIndex, size_t pLimit)
{
    int lStart = 0;
    int lEnd = 0;
    int lType = 0;
    pAccessor.channelStartTime(pIndex, lStart);
    pAccessor.channelEndTime(pIndex, lEnd);
    pAccessor.channelDataType(pIndex, lType);
    uint32_t lStored = 0;
    for (int lAt : {lStart, int((int64_t(lStart) + lEnd) / 2), lEnd})
        VxAccessorFuzzRead(pAccessor, pIndex, lAt, vxCacheElementSize(lType), pLimit, lStored);
}

void VxAccessorFuzzOpen(const std::filesystem::path &pFolder, int pType, size_t pLimit)
{
    auto *lAccessor = new vxCacheFileAccessor;
    auto *lIO = new vxCacheFileIffIO(vxCacheFileIO::ModeRead);
    lAccessor->setDataFileIO(lIO);
    const std::string lDirectory = pFolder.string() + "/";
    if (lAccessor->openForRead(vxUtil::WString("fz", vxUtil::EncodingUtf8),
                               vxUtil::WString(lDirectory.c_str(), vxUtil::EncodingUtf8))) {
        lAccessor->setCacheType(pType);
        if (pType != 1 || lIO->open(lAccessor->oneFileName())) {
            auto *lMemory = new vxCacheFileAccessor;
            lMemory->setKeepInMemory(true);
            lAccessor->copyDefinitionsTo(*lMemory);
            int lFirst = 0;
            int lLast = 0;
            if (lAccessor->timeRange(lFirst, lLast))
                lAccessor->nextTimeAcrossChannels(lFirst, lLast);
            for (int lIndex = 0; lIndex < lAccessor->channelCount() && lIndex < 16; ++lIndex)
                VxAccessorFuzzChannel(*lAccessor, *lMemory, lIndex, pLimit);
            lMemory->release();
            if (lAccessor->setBufferedRead(true)) {
                for (int lIndex = 0; lIndex < lAccessor->channelCount() && lIndex < 16; ++lIndex)
                    VxAccessorFuzzBuffered(*lAccessor, lIndex, pLimit);
            }
        }
    }
    lAccessor->release();
}

/// Converts each channel whose samples span at most a few hundred steps (a conversion steps
/// through every time of the range, and evaluation may answer at each).
void VxAccessorFuzzConvert(const std::filesystem::path &pFolder)
{
    const std::string lDirectory = pFolder.string() + "/";
    const std::string lPc2 = (pFolder / "out.pc2").string();
    KPqxCacheFileHandle lHandle;
    if (!lHandle.OpenForRead("fz", lDirectory.c_str()))
        return;
    for (int lIndex = 0; lIndex < lHandle.ChannelCount() && lIndex < 16; ++lIndex) {
        int lStart = 0;
        int lEnd = 0;
        int lStep = 250;
        if (!lHandle.ChannelStartTime(lIndex, &lStart) || !lHandle.ChannelEndTime(lIndex, &lEnd))
            continue;
        if (lHandle.IsChannelRegular(lIndex) && !lHandle.ChannelSamplingRate(lIndex, &lStep))
            continue;
        if (lStep <= 0 || lEnd < lStart || (int64_t(lEnd) - lStart) / lStep > 256)
            continue;
        KPqxConvertCacheToPc2(lPc2.c_str(), lDirectory.c_str(), "fz", lIndex, 250);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (iSize < 2)
        return 0;
    // The first two bytes give the length of the description; the rest is the data file.
    const size_t lDescription = std::min<size_t>(size_t(pData[0]) | size_t(pData[1]) << 8, iSize - 2);
    char lTemplate[] = "/tmp/vxaccessorfuzzXXXXXX";
    if (!mkdtemp(lTemplate))
        return 0;
    const std::filesystem::path lFolder(lTemplate);
    VxAccessorFuzzWrite((lFolder / "fz.xml").string(), pData + 2, lDescription);
    const uint8_t *lData = pData + 2 + lDescription;
    const size_t lDataSize = iSize - 2 - lDescription;
    VxAccessorFuzzWrite((lFolder / "fz.mc").string(), lData, lDataSize);
    VxAccessorFuzzWrite((lFolder / "fzFrame0.mc").string(), lData, lDataSize);
    // A stored array larger than the input cannot be in it: such counts are not read.
    VxAccessorFuzzOpen(lFolder, 1, iSize + 64);
    VxAccessorFuzzOpen(lFolder, 2, iSize + 64);
    VxAccessorFuzzConvert(lFolder);
    std::error_code lIgnored;
    std::filesystem::remove_all(lFolder, lIgnored);
    return 0;
}
