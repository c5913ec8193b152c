/// \file vxCacheFileAccessorBuffer.cpp
/// The read-ahead window: requests, the window around the time asked for last, frame reads into
/// the channels' blocks, the buffered read path and the read-ahead thread's loop.
#include "iff/VLIB/vxError.h"
#include "vxCache/vxCacheDataType.h"
#include "vxCache/vxCacheFileAccessor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

namespace pqxsdk_2012_0 {

namespace {

constexpr unsigned kVxSmallestBuffer = 3;
// A waiting reader looks again at least this often, so that it never depends on one post.
constexpr int kVxReaderRecheckMilliseconds = 50;

/// Locks the mutex when it exists, for the scope.
class VxOptionalLock
{
public:
    explicit VxOptionalLock(vxUtil::Mutex *pMutex) : mMutex(pMutex)
    {
        if (mMutex)
            mMutex->lock();
    }
    VxOptionalLock(const VxOptionalLock &) = delete;
    VxOptionalLock &operator=(const VxOptionalLock &) = delete;
    ~VxOptionalLock()
    {
        if (mMutex)
            mMutex->unlock();
    }

private:
    vxUtil::Mutex *mMutex;
};

/// The size of the data file; 0 when it cannot be told.
uint64_t vxDataFileSize(const vxUtil::WString &pName)
{
    std::error_code lError;
    const uintmax_t lSize = std::filesystem::file_size(std::filesystem::path(pName.toUtf8()), lError);
    return lError ? 0 : uint64_t(lSize);
}

unsigned vxShrunkSize(unsigned pSize)
{
    return pSize - std::max(1u, unsigned(double(pSize) * 0.1));
}

} // namespace

bool vxCacheFileAccessor::createSynchronisation()
{
    try {
        if (!mStateMutex)
            mStateMutex = new vxUtil::Mutex;
        if (!mWorkSemaphore)
            mWorkSemaphore = new vxUtil::Semaphore(0);
        if (!mDataReadySemaphore)
            mDataReadySemaphore = new vxUtil::Semaphore(0);
        if (!mRequestMutex)
            mRequestMutex = new vxUtil::Mutex;
        if (!mBufferMutex)
            mBufferMutex = new vxUtil::Mutex;
    } catch (const vxUtil::Error &) {
        std::printf("Error: semaphore creation failed in vxCacheFileAccessor::startMultiThreadRead()\n");
        std::fflush(stdout);
        return false;
    }
    return true;
}

bool vxCacheFileAccessor::startMultiThreadRead(bool pVerbose)
{
    if (threadRunning())
        return false;
    // A stopped thread may still be in its last pass: it must leave before a new one shares the
    // thread I/O and the window with the caller.
    waitForMultiThreadRead();
    mVerbose = pVerbose;
    // The times are settled here once; a scan that cannot finish would have to go on while the
    // thread runs, on the caller's I/O.
    if (!scanIrregularTimes() || !createSynchronisation())
        return false;
    {
        VxOptionalLock lLock(mStateMutex);
        mThreadRunning = true;
    }
    addRef();
    mTimesSettled.store(true);
    auto lThread = std::make_unique<vxUtil::Thread>(&vxCacheFileAccessor::bufferLoop, this);
    vxUtil::Error lStatus;
    lThread->start(lStatus);
    if (lStatus.code() != 0) {
        // Nothing runs: readers must not wait for frames, and the thread's reference goes.
        {
            VxOptionalLock lLock(mStateMutex);
            mThreadRunning = false;
        }
        mTimesSettled.store(false);
        release();
        return false;
    }
    mThread = std::move(lThread);
    return true;
}

bool vxCacheFileAccessor::stopMultiThreadRead()
{
    if (!mStateMutex)
        return false;
    VxOptionalLock lLock(mStateMutex);
    if (!mThreadRunning)
        return false;
    mThreadRunning = false;
    mWorkSemaphore->post();
    return true;
}

bool vxCacheFileAccessor::isMultiThreadReadRunning()
{
    return threadRunning();
}

bool vxCacheFileAccessor::threadRunning()
{
    if (!mStateMutex)
        return false;
    VxOptionalLock lLock(mStateMutex);
    return mThreadRunning;
}

void vxCacheFileAccessor::waitForMultiThreadRead()
{
    if (!mThread)
        return;
    mThread->wait();
    mThread.reset();
    mTimesSettled.store(false);
}

void vxCacheFileAccessor::setBufferSize(unsigned pFrames)
{
    if (pFrames < kVxSmallestBuffer)
        return;
    VxOptionalLock lLock(mBufferMutex);
    mBufferSize = pFrames;
}

unsigned vxCacheFileAccessor::bufferSize()
{
    VxOptionalLock lLock(mBufferMutex);
    return mBufferSize;
}

void vxCacheFileAccessor::shrinkBufferSize()
{
    setBufferSize(vxShrunkSize(bufferSize()));
}

void vxCacheFileAccessor::requestTime(int pTime)
{
    {
        VxOptionalLock lLock(mRequestMutex);
        mRequestPending = true;
        mRequestedTime = pTime;
        // A new request tries again what failed for the last one.
        mFailedTimes.clear();
    }
    if (mWorkSemaphore)
        mWorkSemaphore->post();
}

bool vxCacheFileAccessor::pendingRequest(int &pTime)
{
    VxOptionalLock lLock(mRequestMutex);
    pTime = mRequestedTime;
    return mRequestPending;
}

bool vxCacheFileAccessor::timeFailed(int pTime)
{
    VxOptionalLock lLock(mRequestMutex);
    return std::find(mFailedTimes.begin(), mFailedTimes.end(), pTime) != mFailedTimes.end();
}

void vxCacheFileAccessor::markTimeFailed(int pTime)
{
    VxOptionalLock lLock(mRequestMutex);
    if (std::find(mFailedTimes.begin(), mFailedTimes.end(), pTime) == mFailedTimes.end())
        mFailedTimes.push_back(pTime);
}

void vxCacheFileAccessor::bufferWindow(int pTime, std::vector<int> &pWindow)
{
    const unsigned lSize = bufferSize();
    if (lSize < kVxSmallestBuffer)
        return;
    pWindow.push_back(pTime);
    int lTime = pTime;
    for (unsigned i = 0; i + 2 < lSize && nextTimeAcrossChannels(lTime, lTime); ++i)
        pWindow.push_back(lTime);
    int lPrevious = 0;
    if (previousTimeAcrossChannels(pTime, lPrevious))
        pWindow.push_back(lPrevious);
}

bool vxCacheFileAccessor::nextTimeToBuffer(int &pTime)
{
    int lRequested = 0;
    if (!pendingRequest(lRequested))
        return false;
    std::vector<int> lWindow;
    bufferWindow(lRequested, lWindow);
    const size_t lLength = lWindow.size();
    for (size_t i = 0; i < lLength; ++i) {
        const int lTime = lWindow[i];
        if (timeFailed(lTime))
            continue;
        for (vxCacheChannel *lChannel : mChannels) {
            int lBlock = 0;
            if (!lChannel->hasSampleAt(lTime) || lChannel->findBlock(lTime, lBlock, true))
                continue;
            pTime = lTime;
            if (mVerbose) {
                std::printf("cacheBuffer %d%% full\n", int(float(i) / float(lLength) * 100.0f));
                std::fflush(stdout);
            }
            return true;
        }
    }
    return false;
}

bool vxCacheFileAccessor::bufferTime(int pTime)
{
    int lRequested = 0;
    pendingRequest(lRequested);
    std::vector<int> lWindow;
    bufferWindow(lRequested, lWindow);
    return bufferFrame(pTime, lWindow, mThreadIO);
}

bool vxCacheFileAccessor::bufferFrame(int pTime, const std::vector<int> &pWindow, vxCacheFileIffIO *pIO)
{
    if (mBufferHook)
        mBufferHook(pTime);
    const unsigned lSize = bufferSize();
    for (vxCacheChannel *lChannel : mChannels) {
        if (unsigned(lChannel->blockCount()) > lSize)
            lChannel->evictOutside(pWindow);
    }
    if (!pIO || (mCacheType == 2 && !pIO->open(frameFileName(pTime))))
        return false;
    const auto lCloseFrameFile = [&]() {
        if (mCacheType == 2)
            pIO->close();
    };
    int32_t lFound = 0;
    const bool lPositioned = pIO->isOpen() && (mCacheType == 2   ? pIO->findNextTimeBlock()
                                               : mCacheType == 1 ? pIO->findTime(pTime, lFound)
                                                                 : false);
    if (!lPositioned) {
        lCloseFrameFile();
        return false;
    }
    // Counts come from the file: none can ask for more bytes than the data file holds.
    const uint64_t lFileSize = vxDataFileSize(mCacheType == 2 ? frameFileName(pTime) : oneFileName());
    vxUtil::WString lName;
    while (pIO->readChannelName(lName)) {
        const uint32_t lCount = pIO->readElementCount();
        int lIndex = 0;
        if (!findChannel(lName, lIndex))
            continue;
        vxCacheChannel &lChannel = *mChannels[size_t(lIndex)];
        const size_t lElement = vxCacheElementSize(lChannel.dataType());
        const uint64_t lBytes = uint64_t(lCount) * lElement;
        // The frame is read straight into the block the channel keeps, in the array of the frame
        // evicted for it when that has the same size.
        const size_t lArrayBytes = std::max<size_t>(1, size_t(lBytes));
        char *lArray = nullptr;
        if (lElement > 0 && lBytes <= lFileSize) {
            lArray = lChannel.takeSpare(lArrayBytes);
            if (!lArray)
                lArray = new (std::nothrow) char[lArrayBytes];
        }
        if (!lArray) {
            pIO->leaveTimeBlock();
            lCloseFrameFile();
            return false;
        }
        // The numbers stay as the file stores them: the reader's copy out of the block turns
        // them, so the read-ahead thread makes one pass over the frame instead of two.
        const bool lRead = pIO->readStoredArray(lChannel.dataType(), lArray, lCount);
        if (!lRead)
            delete[] lArray;
        if (!lRead || !lChannel.adoptData(lArray, lCount, pTime, true)) {
            pIO->leaveTimeBlock();
            lCloseFrameFile();
            return false;
        }
    }
    pIO->leaveTimeBlock();
    lCloseFrameFile();
    return true;
}

bool vxCacheFileAccessor::elementCountLocked(int pIndex, int pTime, uint32_t &pCount)
{
    if (!threadRunning())
        return elementCount(pIndex, pTime, pCount);
    VxOptionalLock lLock(mBufferMutex);
    return elementCount(pIndex, pTime, pCount);
}

bool vxCacheFileAccessor::bufferedRead(int pIndex, int pTime, uint32_t pCount, void *pBuffer)
{
    vxCacheChannel &lChannel = *mChannels[size_t(pIndex)];
    if (!lChannel.hasSampleAt(pTime))
        return false;
    const bool lCopied = lChannel.copyBlockData(pBuffer, pCount, pTime);
    requestTime(pTime);
    if (lCopied)
        return true;
    if (!threadRunning()) {
        int lRequested = pTime;
        pendingRequest(lRequested);
        std::vector<int> lWindow;
        bufferWindow(lRequested, lWindow);
        bufferFrame(pTime, lWindow, mDataFileIO);
    } else if (!awaitBlock(lChannel, pTime)) {
        return false;
    }
    return lChannel.copyBlockData(pBuffer, pCount, pTime);
}

bool vxCacheFileAccessor::awaitBlock(vxCacheChannel &pChannel, int pTime)
{
    for (;;) {
        int lBlock = 0;
        if (pChannel.findBlock(pTime, lBlock, true))
            return true;
        if (timeFailed(pTime) || !threadRunning())
            return pChannel.findBlock(pTime, lBlock, true);
        mDataReadySemaphore->timedWait(kVxReaderRecheckMilliseconds);
    }
}

void vxCacheFileAccessor::bufferLoop(void *pAccessor)
{
    static_cast<vxCacheFileAccessor *>(pAccessor)->runBufferLoop();
}

void vxCacheFileAccessor::runBufferLoop()
{
    mThreadIO = new vxCacheFileIffIO(vxCacheFileIO::ModeRead);
    if (mCacheType == 1)
        mThreadIO->open(oneFileName());
    while (threadRunning()) {
        mLoopPasses.fetch_add(1);
        mBufferMutex->lock();
        int lTime = 0;
        if (!nextTimeToBuffer(lTime)) {
            mBufferMutex->unlock();
            mWorkSemaphore->wait();
            continue;
        }
        if (bufferTime(lTime)) {
            mDataReadySemaphore->post();
            mBufferMutex->unlock();
            continue;
        }
        // A frame that cannot be read is not tried again for this request; a reader waiting for
        // it is woken to find that out.
        mBufferMutex->unlock();
        shrinkBufferSize();
        markTimeFailed(lTime);
        mDataReadySemaphore->post();
    }
    closeThreadIO();
    release();
}

void vxCacheFileAccessor::closeThreadIO()
{
    if (mThreadIO && mThreadIO->isOpen())
        mThreadIO->close();
    delete mThreadIO;
    mThreadIO = nullptr;
}

} // namespace pqxsdk_2012_0
