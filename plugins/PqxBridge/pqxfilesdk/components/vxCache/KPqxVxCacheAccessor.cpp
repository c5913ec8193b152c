/*
 * Adapts the cache library's vxCacheFileAccessor to the KPqxCacheAccessor interface. Incoming
 * UTF-8 text becomes WString and 64-bit times are narrowed to the library's 32-bit ticks, or
 * refused; results travel back the other way. OpenForRead and CreateForWrite each install a new
 * data-file I/O, which mDataIO also points to so that the single data file of a one-file cache can
 * be opened and closed here. A one-file cache being written needs WriteDescription after its last
 * frame, because that call closes the data file.
 */
#include "vxCache/KPqxVxCacheAccessor.h"

#include "iff/VLIB/vxWString.h"
#include "vxCache/vxCacheFileAccessor.h"
#include "vxCache/vxCacheFileIffIO.h"

#include <climits>

namespace pqxsdk_2012_0 {

namespace {

vxUtil::WString KPqxVxText(const char *pText)
{
    // Null becomes an empty text, so callers for which a name is required test for null themselves
    // before they convert.
    return vxUtil::WString(pText ? pText : "", vxUtil::EncodingUtf8);
}

/// Cache times are 32-bit ticks: wider ones name no sample.
bool KPqxVxTime(int64_t pTime, int &pTicks)
{
    // 2147483647 still passes; 2147483648 is refused rather than wrapping to a negative time that
    // might match a real sample.
    if (pTime < INT_MIN || pTime > INT_MAX)
        return false;
    pTicks = int(pTime);
    return true;
}

/// The value is taken by reference: it is read only after the call that fills it.
bool KPqxVxOut(bool pFound, const int &pValue, int64_t *pOut)
{
    // *pOut is written only on success. A null pOut makes the result false even if the value was
    // found, so these getters cannot serve as a mere existence test.
    if (pFound && pOut)
        *pOut = pValue;
    return pFound && pOut;
}

// pText is a reference for the same reason as in KPqxVxOut: the call that yields pFound fills it.
// On failure pOut keeps its former content.
bool KPqxVxString(bool pFound, const vxUtil::WString &pText, KString &pOut)
{
    if (pFound)
        pOut = KString(pText.toUtf8());
    return pFound;
}

} // namespace

KPqxVxCacheAccessor::KPqxVxCacheAccessor() : mAccessor(new vxCacheFileAccessor) {}

KPqxVxCacheAccessor::~KPqxVxCacheAccessor()
{
    // The library object is given up through release(), not delete.
    mAccessor->release();
}

bool KPqxVxCacheAccessor::OpenForRead(const char *pBaseName, const char *pFolder)
{
    if (!pBaseName || !pFolder)
        return false;
    // The I/O object is handed to the accessor before the description is read, and this class
    // never deletes it; mDataIO is just a second pointer to it.
    mDataIO = new vxCacheFileIffIO(vxCacheFileIO::ModeRead);
    mAccessor->setDataFileIO(mDataIO);
    if (!mAccessor->openForRead(KPqxVxText(pBaseName), KPqxVxText(pFolder)))
        return false;
    // The type is known only once openForRead has succeeded. Type 1 has a single data file, opened
    // at once so that a missing one fails here and not at the first read. Type 2 has a file per
    // frame, so none is opened yet. Other types are refused.
    if (mAccessor->cacheType() == 1)
        return mDataIO->open(mAccessor->oneFileName());
    return mAccessor->cacheType() == 2;
}

bool KPqxVxCacheAccessor::CreateForWrite(const char *pFolder, const char *pBaseName, int pFileMode,
                                         int64_t pTimePerFrame)
{
    int lTicks = 0;
    if (!pFolder || !pBaseName || (pFileMode != 0 && pFileMode != 1) || !KPqxVxTime(pTimePerFrame, lTicks))
        return false;
    // Folder, base name and type are set before oneFileName() is asked for below, since the path
    // of the data file depends on them.
    mAccessor->setDirectory(KPqxVxText(pFolder));
    mAccessor->setBaseName(KPqxVxText(pBaseName));
    // The interface counts file modes from 0 and the library cache types from 1: mode 0 (one file)
    // becomes type 1, mode 1 (one file per frame) becomes type 2.
    mAccessor->setCacheType(pFileMode == 0 ? 1 : 2);
    mAccessor->setTimePerFrame(lTicks);
    mDataIO = new vxCacheFileIffIO(vxCacheFileIO::ModeWrite);
    mAccessor->setDataFileIO(mDataIO);
    // A per-frame cache has no common data file to open, so only the one-file case goes on to open
    // it and write its header.
    if (pFileMode == 1)
        return true;
    return mDataIO->open(mAccessor->oneFileName()) && mDataIO->writeHeader(KPqxVxText("0.1"), 0, 1);
}

bool KPqxVxCacheAccessor::AddChannel(const char *pName, const char *pInterpretation, int pDataType, int *pIndex)
{
    int lIndex = -1;
    // The name is required; a null interpretation is passed on as empty text. *pIndex is stored
    // only on success, and a caller that does not need the index may pass null.
    if (!pName || !mAccessor->addChannel(KPqxVxText(pName), KPqxVxText(pInterpretation), pDataType, lIndex))
        return false;
    if (pIndex)
        *pIndex = lIndex;
    return true;
}

bool KPqxVxCacheAccessor::WriteDescription()
{
    // The data file is closed before the description is written; a file opened for reading stays
    // open, and isOpen() lets a second call skip the close. The type is tested first so that
    // mDataIO is not touched for a per-frame cache, whose I/O
    // KPqxCacheFileHandle::ReplaceDataFileIO can exchange without updating this pointer.
    if (mAccessor->cacheType() == 1 && mDataIO && mDataIO->mode() != vxCacheFileIO::ModeRead && mDataIO->isOpen())
        mDataIO->close();
    return mAccessor->writeDescription();
}

void KPqxVxCacheAccessor::SetReadAhead(bool pOn)
{
    mAccessor->setBufferedRead(pOn);
}

int KPqxVxCacheAccessor::FileCount() const
{
    return mAccessor->fileCount();
}

bool KPqxVxCacheAccessor::FileName(int pIndex, KString &pName) const
{
    vxUtil::WString lName;
    return KPqxVxString(mAccessor->fileName(pIndex, lName), lName, pName);
}

int64_t KPqxVxCacheAccessor::TimePerFrame() const
{
    return mAccessor->timePerFrame();
}

bool KPqxVxCacheAccessor::IsPerFrame() const
{
    // Any type but 1 counts as per frame, so the answer means something only after a successful
    // open or create.
    return mAccessor->cacheType() != 1;
}

int KPqxVxCacheAccessor::ChannelCount() const
{
    return mAccessor->channelCount();
}

bool KPqxVxCacheAccessor::ChannelName(int pChannel, KString &pName) const
{
    vxUtil::WString lName;
    return KPqxVxString(mAccessor->channelName(pChannel, lName), lName, pName);
}

bool KPqxVxCacheAccessor::FindChannel(const char *pName, int *pIndex) const
{
    int lIndex = -1;
    if (!pName || !mAccessor->findChannel(KPqxVxText(pName), lIndex))
        return false;
    if (pIndex)
        *pIndex = lIndex;
    return true;
}

int KPqxVxCacheAccessor::ChannelDataType(int pChannel) const
{
    int lType = 0;
    // 0 stands for a channel whose type could not be fetched.
    return mAccessor->channelDataType(pChannel, lType) ? lType : 0;
}

bool KPqxVxCacheAccessor::ChannelInterpretation(int pChannel, KString &pText) const
{
    vxUtil::WString lText;
    return KPqxVxString(mAccessor->channelInterpretation(pChannel, lText), lText, pText);
}

bool KPqxVxCacheAccessor::IsChannelRegular(int pChannel) const
{
    return mAccessor->isChannelRegular(pChannel);
}

bool KPqxVxCacheAccessor::ChannelSamplingRate(int pChannel, int64_t *pRate) const
{
    int lRate = 0;
    return KPqxVxOut(mAccessor->channelSamplingRate(pChannel, lRate), lRate, pRate);
}

bool KPqxVxCacheAccessor::ChannelStartTime(int pChannel, int64_t *pTime) const
{
    int lTime = 0;
    return KPqxVxOut(mAccessor->channelStartTime(pChannel, lTime), lTime, pTime);
}

bool KPqxVxCacheAccessor::ChannelEndTime(int pChannel, int64_t *pTime) const
{
    int lTime = 0;
    return KPqxVxOut(mAccessor->channelEndTime(pChannel, lTime), lTime, pTime);
}

int KPqxVxCacheAccessor::ChannelSampleCount(int pChannel) const
{
    return mAccessor->channelSampleCount(pChannel);
}

bool KPqxVxCacheAccessor::ChannelSampleTime(int pChannel, int pIndex, int64_t *pTime) const
{
    int lTime = 0;
    return KPqxVxOut(mAccessor->channelSampleTime(pChannel, pIndex, lTime), lTime, pTime);
}

bool KPqxVxCacheAccessor::ChannelNextTime(int pChannel, int64_t pTime, int64_t *pNext) const
{
    int lTime = 0;
    int lNext = 0;
    // The range check runs first: a time beyond 32 bits fails without the library being asked, and
    // lNext is read only after the call has filled it.
    return KPqxVxTime(pTime, lTime) && KPqxVxOut(mAccessor->channelNextTime(pChannel, lTime, lNext), lNext, pNext);
}

bool KPqxVxCacheAccessor::NextTime(int64_t pTime, int64_t *pNext) const
{
    int lTime = 0;
    int lNext = 0;
    return KPqxVxTime(pTime, lTime) && KPqxVxOut(mAccessor->nextTimeAcrossChannels(lTime, lNext), lNext, pNext);
}

bool KPqxVxCacheAccessor::ElementCount(int pChannel, int64_t pTime, unsigned *pCount) const
{
    int lTime = 0;
    uint32_t lCount = 0;
    // pCount is required here, unlike in Read, where the count is optional.
    if (!pCount || !KPqxVxTime(pTime, lTime) || !mAccessor->elementCountLocked(pChannel, lTime, lCount))
        return false;
    *pCount = lCount;
    return true;
}

bool KPqxVxCacheAccessor::BeginFrame(int64_t pTime)
{
    int lTime = 0;
    // The same range check guards AddChannelData, so a frame and its data are refused alike for a
    // time that does not fit.
    return KPqxVxTime(pTime, lTime) && mAccessor->beginFrame(lTime);
}

bool KPqxVxCacheAccessor::AddChannelData(int pChannel, int64_t pTime, const void *pValues, unsigned pCount)
{
    int lTime = 0;
    // The accessor copies what it keeps; the values are only read.
    return KPqxVxTime(pTime, lTime) && mAccessor->addChannelData(pChannel, lTime, const_cast<void *>(pValues), pCount);
}

bool KPqxVxCacheAccessor::EndFrame()
{
    return mAccessor->endFrame();
}

bool KPqxVxCacheAccessor::Read(int pChannel, int64_t pTime, void *pValues, unsigned pCapacity, unsigned *pCount)
{
    int lTime = 0;
    void *lBuffer = pValues;
    uint32_t lRead = 0;
    // Each failure here leaves *pCount unchanged; a null buffer or a time that does not fit is
    // caught before the library is called.
    if (!pValues || !KPqxVxTime(pTime, lTime) || !mAccessor->readOrEvaluate(pChannel, lTime, pCapacity, lBuffer, lRead))
        return false;
    if (pCount)
        *pCount = lRead;
    // An accessor that keeps its data in memory hands out its own array: the caller's gets a copy.
    return lBuffer == pValues;
}

} // namespace pqxsdk_2012_0
