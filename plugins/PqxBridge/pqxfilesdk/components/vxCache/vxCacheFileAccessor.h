#pragma once
/// \file vxCacheFileAccessor.h
/// `vxCacheFileAccessor`: one multi-channel cache, a folder holding an XML description and
/// either one data file for the whole cache (type 1) or one data file per sample time (type 2).
/// It creates caches frame by frame, opens existing ones, answers channel and time questions,
/// reads a channel's data at one time and evaluates it between samples. Times are ticks; a
/// frame lasts the time per frame. Sample buffers handed out or taken in are C heap arrays
/// (malloc and free). Holders share it by reference count; the last `release` deletes it.
///
/// Reading can keep a window of frames around the time asked for last in the channels' blocks,
/// filled on the caller's thread (buffered read) or by a read-ahead thread with a data-file I/O
/// of its own. Lock order between the caller and the thread: the buffer mutex first, then the
/// request mutex or one channel's mutex; the state mutex is never held with another.

#include "iff/VLIB/vxMutex.h"
#include "iff/VLIB/vxSemaphore.h"
#include "iff/VLIB/vxThread.h"
#include "iff/VLIB/vxWString.h"
#include "vxCache/vxCacheChannel.h"
#include "vxCache/vxCacheFileIffIO.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace pqxsdk_2012_0 {

class vxCacheFileAccessor
{
public:
    /// The extension of data files and of the description.
    static constexpr const char *kDataExtension = ".mc";
    static constexpr const char *kDescriptionExtension = ".xml";
    static constexpr int kDefaultTimePerFrame = 250;

    vxCacheFileAccessor() = default;
    vxCacheFileAccessor(const vxCacheFileAccessor &) = delete;
    vxCacheFileAccessor &operator=(const vxCacheFileAccessor &) = delete;

    // Lifetime and set-up.
    void addRef();
    void release();
    /// Takes ownership of the I/O (read mode to open a cache, write mode to create one).
    void setDataFileIO(vxCacheFileIffIO *pIO);
    void setDirectory(const vxUtil::WString &pDirectory) { mDirectory = pDirectory; }
    void setBaseName(const vxUtil::WString &pBaseName) { mBaseName = pBaseName; }
    void directory(vxUtil::WString &pDirectory) const { pDirectory = mDirectory; }
    void baseName(vxUtil::WString &pBaseName) const { pBaseName = mBaseName; }
    void setCacheType(int pType) { mCacheType = pType; }
    int cacheType() const { return mCacheType; }
    /// A time per frame of 0 or less is refused (the previous value stays).
    void setTimePerFrame(int pTicks);
    int timePerFrame() const { return mTimePerFrame; }
    void setKeepInMemory(bool pKeep) { mKeepInMemory = pKeep; }
    bool setBufferedRead(bool pOn);
    /// Per-frame caches only; otherwise false and the caller keeps the I/O.
    bool replaceDataFileIO(vxCacheFileIffIO *pIO);
    vxUtil::WString frameFileName(int pTime) const;
    vxUtil::WString oneFileName() const;
    static vxUtil::WString descriptionFileName(const vxUtil::WString &pDirectory, const vxUtil::WString &pBaseName);
    int fileCount();
    bool fileName(int pIndex, vxUtil::WString &pName);

    // Description, channels and extras.
    bool openForRead(const vxUtil::WString &pBaseName, const vxUtil::WString &pDirectory);
    bool writeDescription();
    bool addChannel(const vxUtil::WString &pName, const vxUtil::WString &pInterpretation, int pDataType, int &pIndex);
    bool findChannel(const vxUtil::WString &pName, int &pIndex) const;
    int channelCount() const { return int(mChannels.size()); }
    bool channelName(int pIndex, vxUtil::WString &pName) const;
    bool channelInterpretation(int pIndex, vxUtil::WString &pText) const;
    bool channelDataType(int pIndex, int &pType) const;
    bool channelStartTime(int pIndex, int &pTime) const;
    bool channelEndTime(int pIndex, int &pTime) const;
    bool isChannelRegular(int pIndex) const;
    bool channelSamplingRate(int pIndex, int &pRate) const;
    bool channelInterpolation(int pIndex, int &pMode) const;
    bool setChannelInterpolation(int pIndex, int pMode);
    bool setChannelSamplingType(int pIndex, int pType);
    int channelSampleCount(int pIndex);
    bool channelSampleTime(int pIndex, int pSample, int &pTime);
    bool channelNextTime(int pIndex, int pTime, int &pNext);
    bool isArrayChannel(int pIndex) const;
    void *allocateSampleBuffer(int pIndex, uint32_t pCount) const;
    void addExtra(const vxUtil::WString &pExtra) { mExtras.push_back(pExtra); }
    int extraCount() const { return int(mExtras.size()); }
    void extra(int pIndex, vxUtil::WString &pExtra) const;
    bool copyDefinitionsTo(vxCacheFileAccessor &pOther);
    bool copyChannelDefinition(const vxCacheChannel &pSource, int &pIndex);
    bool clampChannelRanges(int pStart, int pEnd);

    // Times across channels.
    bool timeRange(int &pStart, int &pEnd) const;
    bool nextTimeAcrossChannels(int pTime, int &pNext);
    bool previousTimeAcrossChannels(int pTime, int &pPrevious);

    // Writing.
    bool beginFrame(int pTime);
    bool addChannelData(int pIndex, int pTime, void *pData, uint32_t pCount);
    bool endFrame();
    bool addChannelValue(int pIndex, int pTime, double pValue);
    bool channelValue(int pIndex, int pTime, double &pValue);

    // Reading.
    bool hasChannelData(int pIndex, int pTime);
    bool elementCount(int pIndex, int pTime, uint32_t &pCount);
    /// With keep in memory the buffer pointer is replaced by the channel's own array.
    bool readChannelData(int pIndex, int pTime, uint32_t pCount, void *&pBuffer, uint32_t &pCountOut);
    bool evaluateChannel(int pIndex, int pTime, uint32_t pCount, void *&pBuffer, uint32_t &pCountOut);
    bool readOrEvaluate(int pIndex, int pTime, uint32_t pCount, void *&pBuffer, uint32_t &pCountOut);
    static bool copyChannelData(vxCacheFileAccessor &pSource, int pSourceIndex, vxCacheFileAccessor &pTarget,
                                int pTargetIndex, int pTime, bool pFallBack);
    static bool copyChannelDataByName(vxCacheFileAccessor &pSource, const vxUtil::WString &pSourceName,
                                      vxCacheFileAccessor &pTarget, const vxUtil::WString &pTargetName, int pTime,
                                      bool pFallBack);

    // Read-ahead.
    /// Starts the read-ahead thread; false while one runs or when it cannot be started. A start
    /// after a stop first waits for the old thread to leave.
    bool startMultiThreadRead(bool pVerbose);
    /// Asks the thread to stop after its current pass; does not wait. False when none runs.
    bool stopMultiThreadRead();
    bool isMultiThreadReadRunning();
    /// Returns once a started read-ahead thread has left its loop.
    void waitForMultiThreadRead();
    /// Sizes below 3 are ignored.
    void setBufferSize(unsigned pFrames);
    unsigned bufferSize();
    /// Shrinks the window by a tenth, by at least one frame, never below 3.
    void shrinkBufferSize();
    void requestTime(int pTime);
    /// The time asked for last; false before any request.
    bool pendingRequest(int &pTime);
    /// The time, up to size - 2 following times and the preceding one.
    void bufferWindow(int pTime, std::vector<int> &pWindow);
    /// The first time of the window around the request that some channel has a sample at but no
    /// block for, passing over times that failed for this request.
    bool nextTimeToBuffer(int &pTime);
    bool bufferTime(int pTime);
    /// Reads every channel of the frame at the time into blocks through the I/O, first giving up
    /// one block outside the window in every channel over the buffer size.
    bool bufferFrame(int pTime, const std::vector<int> &pWindow, vxCacheFileIffIO *pIO);
    bool elementCountLocked(int pIndex, int pTime, uint32_t &pCount);
    /// Test seams: called with each time a frame read begins for, on the reading thread; and
    /// the number of passes of the thread's loop.
    void setBufferHook(std::function<void(int)> pHook) { mBufferHook = std::move(pHook); }
    unsigned bufferLoopPasses() const { return mLoopPasses.load(); }

    // Low-level steps.
    bool writeChannelData(int pIndex, int pTime, const void *pData, uint32_t pCount);
    bool locateChannel(int pIndex, int pTime, vxCacheFileIffIO *pIO);
    bool elementCountInOpenFile(int pIndex, int pTime, uint32_t &pCount, vxCacheFileIffIO *pIO);
    bool readFromOpenFile(int pIndex, int pTime, uint32_t pCount, void *pBuffer, uint32_t &pCountOut,
                          vxCacheFileIffIO *pIO);
    bool readArray(int pIndex, void *pBuffer, uint32_t pCount, vxCacheFileIffIO *pIO);
    bool interpolateLinear(int pIndex, int pTime, int pPrevious, int pNext, uint32_t pCount, void *&pBuffer,
                           uint32_t &pCountOut);
    bool interpolateCubic(int pIndex, int pTime, int pPrevious, int pNext, uint32_t pCount, void *&pBuffer,
                          uint32_t &pCountOut);
    bool listFrameTimes(std::vector<int> &pTimes);
    bool scanIrregularTimes();
    bool scanChannelTimes(int pIndex);
    bool scanOneFileTimes(int pIndex);

protected:
    /// Prints a message when a synchronisation object cannot be destroyed.
    virtual ~vxCacheFileAccessor();

private:
    bool validIndex(int pIndex) const { return pIndex >= 0 && pIndex < int(mChannels.size()); }
    /// The smallest start time, once the irregular channels are scanned; false when every
    /// channel is empty.
    bool firstFrameTime(int &pTime);
    /// Positions the I/O on the channel's entry at the time, inside its time block (steps shared
    /// by the readers); a block without the channel is left again.
    bool positionOnChannel(int pIndex, int pTime, vxCacheFileIffIO *pIO);
    /// Whether the array chunk at the I/O's position holds the count of the channel's elements
    /// (the chunk is consumed). Counts read from a file are trusted only then.
    bool arrayHoldsCount(int pIndex, uint32_t pCount, vxCacheFileIffIO *pIO);
    /// Adds the time to the irregular channel when the per-frame file of the time holds it.
    void recordTimeFromFrameFile(vxCacheChannel &pChannel, int pTime);
    bool scanFrameTimes(vxCacheChannel &pChannel, const std::vector<int> &pTimes);
    /// Reads the sample at the time into a fresh buffer of the count (null on failure).
    void *readTemporary(int pIndex, int pTime, uint32_t pCount);
    /// Reads the samples at both ends of an interpolation into fresh buffers; false (nothing
    /// left allocated) for a zero count, no output buffer, or a failed read.
    bool readSpan(int pIndex, int pPrevious, int pNext, uint32_t pCount, const void *pBuffer, void *&pA, void *&pB);
    bool retryIrregular(int pIndex, int pTime, uint32_t pCount, void *&pBuffer, uint32_t &pCountOut);
    bool bufferedRead(int pIndex, int pTime, uint32_t pCount, void *pBuffer);
    /// Waits for the thread to buffer the channel's block at the time; false once the time failed
    /// for the current request or the thread stopped.
    bool awaitBlock(vxCacheChannel &pChannel, int pTime);
    static void bufferLoop(void *pAccessor);
    void runBufferLoop();
    bool createSynchronisation();
    bool threadRunning();
    bool timeFailed(int pTime);
    void markTimeFailed(int pTime);
    void closeThreadIO();

    vxCacheFileIffIO *mDataFileIO = nullptr;
    vxCacheFileIffIO *mThreadIO = nullptr;
    int mCacheType = 0;
    bool mKeepInMemory = false;
    vxUtil::WString mDirectory;
    vxUtil::WString mBaseName;
    int mTimePerFrame = kDefaultTimePerFrame;
    bool mBufferedRead = false;
    std::vector<vxUtil::WString> mExtras;
    std::vector<vxCacheChannel *> mChannels;
    int mReferenceCount = 1;
    bool mThreadRunning = false;
    std::unique_ptr<vxUtil::Thread> mThread;
    vxUtil::Semaphore *mWorkSemaphore = nullptr;
    vxUtil::Semaphore *mDataReadySemaphore = nullptr;
    unsigned int mBufferSize = 3;
    int mRequestedTime = 0;
    bool mRequestPending = false;
    std::vector<int> mFailedTimes; // for the current request, under the request mutex
    vxUtil::Mutex *mStateMutex = nullptr;
    vxUtil::Mutex *mRequestMutex = nullptr;
    vxUtil::Mutex *mBufferMutex = nullptr;
    bool mVerbose = false;
    std::function<void(int)> mBufferHook;
    std::atomic<unsigned> mLoopPasses{0};
    // Set while a read-ahead thread may run: the sample times stay as the start's scan left them.
    std::atomic<bool> mTimesSettled{false};
};

} // namespace pqxsdk_2012_0
