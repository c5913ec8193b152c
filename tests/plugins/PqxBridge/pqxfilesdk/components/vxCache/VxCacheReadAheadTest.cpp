// The read-ahead window of the cache accessor: buffer size, window order, the buffered path on
// the caller's thread and on the read-ahead thread, failed starts, frames that never come, and
// every array type read alike on every path.
#include "VxCacheAccessorFixture.h"

#include "iff/VLIB/vxSemaphore.h"
#include "iff/VLIB/vxThread.h"
#include "vxCache/vxCacheDataType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace vxaccessortest;
using pqxsdk_2012_0::vxCacheDoubleArray;
using pqxsdk_2012_0::vxCacheDoubleVectorArray;
using pqxsdk_2012_0::vxCacheElementSize;
using pqxsdk_2012_0::vxCacheFloatVectorArray;
using pqxsdk_2012_0::vxCacheInt32Array;
using pqxsdk_2012_0::vxCacheNumberSize;

// Frames lie 250 ticks apart, so the cache covers times 0 to 49750, and a test reaches frame n by
// asking for time n * 250.
constexpr int kRaFrames = 200;
constexpr uint32_t kRaPoints = 4;

// Gives every element of every frame its own value: a frame has 12 floats, fewer than the step of
// 100, so the ranges never overlap. Frame 3, element 5 is 305. The largest, 19911, is still exact
// in a float, which lets the tests compare with plain equality.
float RaValue(int pFrame, uint32_t pElement)
{
    return float(pFrame) * 100.0f + float(pElement);
}

std::vector<float> RaFrame(int pFrame)
{
    // Three floats to a point make 12 floats, while the accessor is given and returns the count in
    // points, 4.
    std::vector<float> lValues(kRaPoints * 3);
    for (uint32_t i = 0; i < lValues.size(); ++i)
        lValues[i] = RaValue(pFrame, i);
    return lValues;
}

/// A cache of the type with one float-vector channel "p" sampled every 250 ticks.
void RaWriteCache(const VxScratchFolder &pFolder, int pType)
{
    vxCacheFileIffIO *lIO = nullptr;
    AccessorPtr lAccessor = WritingAccessor(pFolder, "ra", pType, &lIO);
    int lChannel = 0;
    ASSERT_TRUE(lAccessor->addChannel(Text("p"), Text("Points"), 6, lChannel));
    for (int lFrame = 0; lFrame < kRaFrames; ++lFrame) {
        std::vector<float> lValues = RaFrame(lFrame);
        // Each frame is bracketed by beginFrame and endFrame with the same tick time its data
        // carries; frame 2 is written at 500.
        ASSERT_TRUE(lAccessor->beginFrame(lFrame * 250));
        ASSERT_TRUE(lAccessor->addChannelData(lChannel, lFrame * 250, lValues.data(), kRaPoints));
        ASSERT_TRUE(lAccessor->endFrame());
    }
    if (pType == 1)
        lIO->close();
    ASSERT_TRUE(lAccessor->writeDescription());
}

/// Polls until the condition holds, for at most ten seconds.
bool RaWaitUntil(const std::function<bool()> &pCondition)
{
    // The steady clock keeps the limit at ten seconds even if the system time is changed. The
    // condition is tested before the deadline, so it runs at least once, and a false result means
    // that it timed out.
    const auto lEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!pCondition()) {
        if (std::chrono::steady_clock::now() > lEnd)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

/// The times frame reads began for, in order, from whichever thread read them.
struct RaBufferLog
{
    void Attach(vxCacheFileAccessor &pAccessor, bool pPrint = false)
    {
        // The hook holds a bare pointer to this log, so no read may begin once the log is
        // destroyed. It locks because a read may start on the read-ahead thread while a test is
        // polling Times().
        pAccessor.setBufferHook([this, pPrint](int pTime) {
            std::lock_guard<std::mutex> lLock(mMutex);
            mTimes.push_back(pTime);
            if (pPrint) {
                std::printf("read %d\n", pTime);
                // Flushed at once, so the line is out before the reading thread goes on and keeps
                // its place in the captured output.
                std::fflush(stdout);
            }
        });
    }
    std::vector<int> Times()
    {
        // Returns a copy made under the lock, which the caller can look through while the thread
        // goes on appending.
        std::lock_guard<std::mutex> lLock(mMutex);
        return mTimes;
    }
    std::mutex mMutex;
    std::vector<int> mTimes;
};

/// An accessor that tells when it is deleted, for the thread's reference.
class RaWatchedAccessor : public vxCacheFileAccessor
{
public:
    // Only a reference to the flag is kept, so the flag must outlive the accessor; the tests
    // declare it first.
    explicit RaWatchedAccessor(std::atomic<bool> &pDeleted) : mDeleted(pDeleted) {}

protected:
    // Being protected, it cannot be run by a test directly: deletion comes when the last reference
    // is released. The flag is atomic because that may happen on either thread.
    ~RaWatchedAccessor() override { mDeleted.store(true); }

private:
    std::atomic<bool> &mDeleted;
};

class VxCacheReadAhead : public ::testing::Test
{
protected:
    // Every test gets a freshly written type 2 cache. A fatal failure inside the helper only
    // returns from the helper, but googletest then skips the test body.
    void SetUp() override { RaWriteCache(mFolder, 2); }
    void TearDown() override
    {
        // Both refusals are static switches that outlast a single accessor. Resetting them here
        // keeps a test that returned early from making thread or semaphore creation fail in the
        // next one.
        vxUtil::Thread::refuseStarts(0);
        vxUtil::Semaphore::refuseCreation(false);
    }

    /// Opens the cache into the accessor given (a fresh one when null).
    AccessorPtr Open(vxCacheFileAccessor *pAccessor = nullptr)
    {
        AccessorPtr lAccessor(pAccessor ? pAccessor : new vxCacheFileAccessor);
        lAccessor->setDataFileIO(new vxCacheFileIffIO(vxCacheFileIO::ModeRead));
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void.
        // After a failed open the accessor is still returned, and the reads that follow fail too.
        EXPECT_TRUE(lAccessor->openForRead(Text("ra"), Text(FolderText(mFolder))));
        return lAccessor;
    }

    // Reads one frame through whichever path the accessor is set to and compares it with what was
    // written. The output starts as -1, a value no frame contains, so an element left unwritten
    // shows up.
    static void ExpectFrame(vxCacheFileAccessor &pAccessor, int pFrame)
    {
        std::vector<float> lOut(kRaPoints * 3, -1.0f);
        void *lBuffer = lOut.data();
        uint32_t lCount = 0;
        ASSERT_TRUE(pAccessor.readChannelData(0, pFrame * 250, kRaPoints, lBuffer, lCount)) << pFrame;
        EXPECT_EQ(lCount, kRaPoints);
        EXPECT_EQ(lOut, RaFrame(pFrame)) << pFrame;
    }

    // The stop only asks the thread to leave; the wait returns once it has. After both, the log
    // and the captured output can no longer grow.
    static void StopAndWait(vxCacheFileAccessor &pAccessor)
    {
        pAccessor.stopMultiThreadRead();
        pAccessor.waitForMultiThreadRead();
    }

    VxScratchFolder mFolder;
};

TEST_F(VxCacheReadAhead, BufferSizeAndRunningState)
{
    AccessorPtr lAccessor = Open();
    EXPECT_EQ(lAccessor->bufferSize(), 3u);
    lAccessor->setBufferSize(2);
    // Three is the smallest window: a request for 2 leaves 3, and shrinking at 3 changes nothing.
    // From 20, one shrink gives 18.
    EXPECT_EQ(lAccessor->bufferSize(), 3u);
    lAccessor->shrinkBufferSize();
    EXPECT_EQ(lAccessor->bufferSize(), 3u);
    lAccessor->setBufferSize(20);
    lAccessor->shrinkBufferSize();
    EXPECT_EQ(lAccessor->bufferSize(), 18u);
    EXPECT_FALSE(lAccessor->isMultiThreadReadRunning());
    // With no thread running there is nothing to stop and no request pending, and both calls say
    // so by returning false.
    EXPECT_FALSE(lAccessor->stopMultiThreadRead());
    int lTime = 0;
    EXPECT_FALSE(lAccessor->pendingRequest(lTime));

    ASSERT_TRUE(lAccessor->startMultiThreadRead(false));
    EXPECT_TRUE(lAccessor->isMultiThreadReadRunning());
    // A second start is refused while a thread runs, and the refusal must leave the first thread
    // working.
    EXPECT_FALSE(lAccessor->startMultiThreadRead(true));
    EXPECT_TRUE(lAccessor->isMultiThreadReadRunning());
    StopAndWait(*lAccessor);
    EXPECT_FALSE(lAccessor->isMultiThreadReadRunning());
}

TEST_F(VxCacheReadAhead, WindowFillsInOrderAroundTheRequest)
{
    // The requested time comes first, then the later frames, and the single earlier frame last.
    // With five slots around 500 that is three frames ahead, 750, 1000 and 1250, and then 250;
    // with three slots there is one on each side.
    const struct
    {
        unsigned mSize;
        std::vector<int> mOrder;
    } kCases[] = {
        {3, {500, 750, 250}},
        {5, {500, 750, 1000, 1250, 250}},
    };
    for (const auto &lCase : kCases) {
        SCOPED_TRACE(lCase.mSize);
        AccessorPtr lAccessor = Open();
        lAccessor->setBufferSize(lCase.mSize);
        std::vector<int> lWindow;
        // The order is first computed without a thread, then the log must show the thread reading
        // in that same order.
        lAccessor->bufferWindow(500, lWindow);
        EXPECT_EQ(lWindow, lCase.mOrder);
        RaBufferLog lLog;
        lLog.Attach(*lAccessor);
        ASSERT_TRUE(lAccessor->startMultiThreadRead(false));
        lAccessor->requestTime(500);
        // The log gets its entry when a read begins, so its size alone would be reached while the
        // last frame is still loading. Requiring that no time is left to buffer waits for the
        // window to be full.
        EXPECT_TRUE(RaWaitUntil([&] {
            int lUnused = 0;
            return lLog.Times().size() >= lCase.mOrder.size() && !lAccessor->nextTimeToBuffer(lUnused);
        }));
        StopAndWait(*lAccessor);
        EXPECT_EQ(lLog.Times(), lCase.mOrder);
    }
}

TEST_F(VxCacheReadAhead, VerboseFillLevelPrecedesEachRead)
{
    AccessorPtr lAccessor = Open();
    // With four slots each frame is worth 25%. The level is printed before the read, so the last
    // line says 75% and not 100%.
    lAccessor->setBufferSize(4);
    RaBufferLog lLog;
    lLog.Attach(*lAccessor, true);
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(lAccessor->startMultiThreadRead(true));
    lAccessor->requestTime(500);
    // The result is kept and asserted only after the capture has ended, so a timeout here does not
    // leave stdout redirected.
    const bool lFilled = RaWaitUntil([&] { return lLog.Times().size() >= 4; });
    // The thread must be gone before the text is collected, or a line could still arrive after the
    // capture.
    StopAndWait(*lAccessor);
    const std::string lPrinted = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(lFilled);
    EXPECT_EQ(lPrinted, "cacheBuffer 0% full\nread 500\ncacheBuffer 25% full\nread 750\n"
                        "cacheBuffer 50% full\nread 1000\ncacheBuffer 75% full\nread 250\n");
}

TEST_F(VxCacheReadAhead, BufferedPathWithoutThreadReadsOnTheCallersThread)
{
    AccessorPtr lDirect = Open();
    AccessorPtr lBuffered = Open();
    RaBufferLog lLog;
    lLog.Attach(*lBuffered);
    ASSERT_TRUE(lBuffered->setBufferedRead(true));
    // Runs forward, jumps ahead to 7 and 199, then goes back to 3, so the window has to follow in
    // both directions.
    for (int lFrame : {0, 1, 2, 7, 199, 3}) {
        ExpectFrame(*lBuffered, lFrame);
        ExpectFrame(*lDirect, lFrame);
    }
    // Each frame is read once, when asked for; one still held comes from memory.
    ExpectFrame(*lBuffered, 199);
    // Six entries for seven reads: the second request for frame 199 adds none, although frame 3
    // was read in between. No neighbours appear either, since nothing reads ahead without the
    // thread.
    EXPECT_EQ(lLog.Times(), (std::vector<int>{0, 250, 500, 1750, 49750, 750}));

    // Room for eight points, so the request for five below stays within the buffer whatever is
    // copied.
    std::vector<float> lOut(kRaPoints * 3 * 2);
    void *lBuffer = lOut.data();
    uint32_t lCount = 0;
    // Time 125 lies between the frames at 0 and 250. Nothing is interpolated or rounded to a
    // neighbour; the read fails.
    EXPECT_FALSE(lBuffered->readChannelData(0, 125, kRaPoints, lBuffer, lCount));
    // Asking for five points when the frame stores four fails as a whole, and the count stays 0
    // instead of reporting a partial copy.
    EXPECT_FALSE(lBuffered->readChannelData(0, 500, kRaPoints + 1, lBuffer, lCount));
    EXPECT_EQ(lCount, 0u);
}

TEST_F(VxCacheReadAhead, ThreadedReadsGiveTheDirectPathsData)
{
    std::atomic<bool> lDeleted{false};
    AccessorPtr lAccessor = Open(new RaWatchedAccessor(lDeleted));
    ASSERT_TRUE(lAccessor->startMultiThreadRead(false));
    for (int lFrame = 0; lFrame < kRaFrames; ++lFrame)
        ExpectFrame(*lAccessor, lFrame);
    // A restart right after a stop waits for the old thread and reads on.
    lAccessor->stopMultiThreadRead();
    ASSERT_TRUE(lAccessor->startMultiThreadRead(false));
    std::vector<int> lOrder(kRaFrames);
    for (int i = 0; i < kRaFrames; ++i)
        lOrder[size_t(i)] = i;
    // A fixed seed gives the same order on each run with a given standard library. The shuffle
    // forces far jumps both ways, where the window is of little help and the reader has to wait
    // for the thread.
    std::shuffle(lOrder.begin(), lOrder.end(), std::mt19937(7));
    for (int lFrame : lOrder)
        ExpectFrame(*lAccessor, lFrame);

    // A time already in the window is copied at once and becomes the request.
    lAccessor->requestTime(2500);
    // Once nothing is left to buffer, the three slots hold 2500, 2750 and 2250, so frame 11 at
    // 2750 is already in memory.
    ASSERT_TRUE(RaWaitUntil([&] {
        int lUnused = 0;
        return !lAccessor->nextTimeToBuffer(lUnused);
    }));
    ExpectFrame(*lAccessor, 11);
    int lRequested = 0;
    EXPECT_TRUE(lAccessor->pendingRequest(lRequested));
    EXPECT_EQ(lRequested, 2750);

    // The thread's reference goes when it leaves: the owner's release then deletes the accessor.
    StopAndWait(*lAccessor);
    // The owner's pointer alone keeps the accessor alive now. If the thread still held a
    // reference, the reset would not delete it and the next check would fail.
    EXPECT_FALSE(lDeleted.load());
    lAccessor.reset();
    EXPECT_TRUE(lDeleted.load());
}

TEST_F(VxCacheReadAhead, FailedStartsLeaveNothingRunning)
{
    std::atomic<bool> lDeleted{false};
    AccessorPtr lAccessor = Open(new RaWatchedAccessor(lDeleted));
    // Makes the thread itself fail to start, whereas the second half of the test fails earlier, at
    // the semaphore.
    vxUtil::Thread::refuseStarts(11);
    EXPECT_FALSE(lAccessor->startMultiThreadRead(false));
    EXPECT_FALSE(lAccessor->isMultiThreadReadRunning());
    vxUtil::Thread::refuseStarts(0);
    // Without a thread the reader does not wait: it reads the frame itself.
    ExpectFrame(*lAccessor, 4);

    AccessorPtr lOther = Open();
    vxUtil::Semaphore::refuseCreation(true);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(lOther->startMultiThreadRead(false));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Error: semaphore creation failed in vxCacheFileAccessor::startMultiThreadRead()\n");
    EXPECT_FALSE(lOther->isMultiThreadReadRunning());
    vxUtil::Semaphore::refuseCreation(false);
    // The same accessor starts normally once semaphores can be created again, so the failed
    // attempt left no state that blocks a later one.
    EXPECT_TRUE(lOther->startMultiThreadRead(false));
    StopAndWait(*lOther);

    // Deletion at this reset shows that the failed start holds no reference on behalf of a thread
    // that never ran.
    lAccessor.reset();
    EXPECT_TRUE(lDeleted.load());
}

TEST_F(VxCacheReadAhead, FrameThatCannotBeBufferedFailsAndTheThreadRests)
{
    AccessorPtr lAccessor = Open();
    lAccessor->setBufferSize(20);
    // Frames of this cache have files of their own, so removing one makes only time 500
    // unreadable; frame 3 is still read at the end. It must go before the thread starts, or the
    // frame might already be buffered.
    std::filesystem::remove(Narrow(lAccessor->frameFileName(500)));
    ASSERT_TRUE(lAccessor->startMultiThreadRead(false));
    std::vector<float> lOut(kRaPoints * 3);
    void *lBuffer = lOut.data();
    uint32_t lCount = 0;
    const auto lStart = std::chrono::steady_clock::now();
    EXPECT_FALSE(lAccessor->readChannelData(0, 500, kRaPoints, lBuffer, lCount));
    // The reader must be told that the frame will not come, rather than wait for it without end.
    EXPECT_LT(std::chrono::steady_clock::now() - lStart, std::chrono::seconds(5));
    // The failed frame cost the window one shrink step, 20 to 18, as shrinkBufferSize() does.
    EXPECT_EQ(lAccessor->bufferSize(), 18u);
    // The rest of the window is read once; then the thread waits for a new request.
    ASSERT_TRUE(RaWaitUntil([&] {
        int lUnused = 0;
        return !lAccessor->nextTimeToBuffer(lUnused);
    }));
    // One more pass is allowed because the thread may be in the middle of one when the count is
    // taken. A thread that kept retrying the missing frame would go far beyond that in 100 ms, and
    // past the limit of 60 as well.
    const unsigned lPasses = lAccessor->bufferLoopPasses();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_LE(lAccessor->bufferLoopPasses(), lPasses + 1);
    EXPECT_LT(lPasses, 60u);
    // The resting thread has to wake for a new request and serve it.
    ExpectFrame(*lAccessor, 3);
    StopAndWait(*lAccessor);
}

/// Frames of five elements, one channel of each array type, whose bytes differ within every
/// number, so that a number turned wrongly, or not at all, shows.
constexpr int kRaTypedFrames = 6;
constexpr uint32_t kRaTypedElements = 5;

// Builds the bytes of one frame in the machine's own order, used both as input for writing and as
// the expected result.
std::vector<uint8_t> RaTypedFrame(int pType, int pFrame)
{
    std::vector<uint8_t> lBytes(kRaTypedElements * vxCacheElementSize(pType));
    // Counts single numbers, not elements: five float vectors are 60 bytes, or 15 numbers of 4
    // bytes.
    const size_t lNumbers = lBytes.size() / vxCacheNumberSize(pType);
    for (size_t i = 0; i < lNumbers; ++i) {
        // The fraction .3 has no exact binary form, so the low bytes are filled instead of being
        // zero as in a whole number. Number 2 of frame 2 is 2000 + 0.25 - 7.3 = 1992.95.
        const double lValue = pFrame * 1000.0 + double(i) * 0.125 - 7.3;
        if (pType == vxCacheDoubleArray || pType == vxCacheDoubleVectorArray) {
            std::memcpy(&lBytes[i * 8], &lValue, 8);
        } else if (pType == vxCacheInt32Array) {
            // Stepping by 65537 changes the low and the high half of the integer together. Number
            // 2 of frame 1 is 7919 + 131074 - 3 = 138990.
            const int32_t lNumber = pFrame * 7919 + int32_t(i) * 65537 - 3;
            std::memcpy(&lBytes[i * 4], &lNumber, 4);
        } else {
            const float lNumber = float(lValue);
            std::memcpy(&lBytes[i * 4], &lNumber, 4);
        }
    }
    return lBytes;
}

void RaWriteTypedCache(const VxScratchFolder &pFolder)
{
    AccessorPtr lAccessor = WritingAccessor(pFolder, "typed", 2);
    for (int lType = vxCacheDoubleArray; lType <= vxCacheFloatVectorArray; ++lType) {
        // Builds names such as "c6" from a single digit, which works for type numbers below 10.
        const char lName[] = {'c', char('0' + lType), 0};
        int lIndex = 0;
        ASSERT_TRUE(lAccessor->addChannel(Text(lName), Text("Points"), lType, lIndex));
    }
    for (int lFrame = 0; lFrame < kRaTypedFrames; ++lFrame) {
        ASSERT_TRUE(lAccessor->beginFrame(lFrame * 250));
        for (int lType = vxCacheDoubleArray; lType <= vxCacheFloatVectorArray; ++lType) {
            std::vector<uint8_t> lBytes = RaTypedFrame(lType, lFrame);
            // The channel index is derived from the type, which holds because the channels were
            // added in type order, starting at 0. The reading test relies on the same rule.
            ASSERT_TRUE(lAccessor->addChannelData(lType - vxCacheDoubleArray, lFrame * 250, lBytes.data(),
                                                  kRaTypedElements));
        }
        ASSERT_TRUE(lAccessor->endFrame());
    }
    ASSERT_TRUE(lAccessor->writeDescription());
}

TEST_F(VxCacheReadAhead, EveryArrayTypeReadsAlikeOnEveryPath)
{
    VxScratchFolder lFolder;
    RaWriteTypedCache(lFolder);
    // Frames held in the window keep the file's byte order until they are copied out or handed
    // out whole: each path must give the numbers the cache was written with.
    enum RaPath { Direct, Buffered, Threaded, KeptAfterBuffering };
    for (RaPath lPath : {Direct, Buffered, Threaded, KeptAfterBuffering}) {
        SCOPED_TRACE(int(lPath));
        AccessorPtr lAccessor = ReadingAccessor(lFolder, "typed");
        ASSERT_TRUE(lAccessor);
        // The kept path also starts with a buffered read, so that the block it hands out
        // afterwards comes from the window.
        if (lPath == Buffered || lPath == KeptAfterBuffering) {
            ASSERT_TRUE(lAccessor->setBufferedRead(true));
        }
        if (lPath == Threaded) {
            ASSERT_TRUE(lAccessor->startMultiThreadRead(false));
        }
        for (int lFrame = 0; lFrame < kRaTypedFrames; ++lFrame) {
            for (int lType = vxCacheDoubleArray; lType <= vxCacheFloatVectorArray; ++lType) {
                const std::vector<uint8_t> lExpected = RaTypedFrame(lType, lFrame);
                // Filled with 0xEE so that bytes the read leaves untouched do not pass for zeros.
                std::vector<uint8_t> lOut(lExpected.size(), 0xEE);
                void *lBuffer = lOut.data();
                uint32_t lCount = 0;
                const int lChannel = lType - vxCacheDoubleArray;
                ASSERT_TRUE(lAccessor->readChannelData(lChannel, lFrame * 250, kRaTypedElements, lBuffer, lCount));
                EXPECT_EQ(lOut, lExpected) << "type " << lType << " frame " << lFrame;
                if (lPath != KeptAfterBuffering)
                    continue;
                // The block just buffered, handed out as the channel's own array, twice.
                lAccessor->setKeepInMemory(true);
                // Handing the array out a second time catches a byte order turned in place on each
                // request: a second turn would undo the first.
                for (int lTwice = 0; lTwice < 2; ++lTwice) {
                    // A null buffer asks for the accessor's own array instead of a copy. The
                    // pointer stays the accessor's, so the test does not free it.
                    void *lHeld = nullptr;
                    ASSERT_TRUE(lAccessor->readChannelData(lChannel, lFrame * 250, kRaTypedElements, lHeld, lCount));
                    ASSERT_EQ(lCount, kRaTypedElements);
                    EXPECT_EQ(std::memcmp(lHeld, lExpected.data(), lExpected.size()), 0) << "type " << lType;
                }
                // Switched off again so that the next channel is first copied out through the
                // window like this one.
                lAccessor->setKeepInMemory(false);
            }
        }
        // Done on every path; where no thread was started there is nothing to end.
        lAccessor->stopMultiThreadRead();
        lAccessor->waitForMultiThreadRead();
    }
}

} // namespace
