// The progress record, polled while a worker changes it, and worker threads.
#include "system/KPqxProgress.h"
#include "system/KPqxThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;

namespace k_pqx_progress_test {

// Checks the progress record on one thread, then shared by a worker and a polling reader, and last
// the life of a thread object. Progress is read as a percentage of a total with a status text, and
// a callback can follow it and cancel the work by answering false. The worker signals its end
// through an atomic counter that it raises last. A thread object holds one handle from Start until
// Wait or Kill gives it up, and a thread started suspended waits at a gate until Resume.
TEST(PqxProgress, AmountsStatusAndCallback)
{
    KPqxProgress lProgress;
    // This amount and text are set only to show that SetTotal clears both.
    lProgress.Update(3.0f, "old");
    lProgress.SetTotal(200.0f);
    EXPECT_EQ(lProgress.GetReportStep(), 1.0f);
    KString lStatus("x");
    EXPECT_EQ(lProgress.GetProgress(&lStatus), 0.0f);
    EXPECT_EQ(lStatus, "") << "the status is emptied";
    lProgress.Update(50.0f, "reading");
    // 50 of 200 is 25 percent.
    EXPECT_EQ(lProgress.GetProgress(&lStatus), 25.0f);
    EXPECT_EQ(lStatus, "reading");
    lProgress.Update(500.0f);
    EXPECT_EQ(lProgress.GetProgress(), 100.0f) << "at most 100";
    lProgress.Restart();
    EXPECT_EQ(lProgress.GetProgress(&lStatus), 0.0f);
    EXPECT_EQ(lStatus, "");
    lProgress.SetTotal(0.0f);
    EXPECT_EQ(lProgress.GetProgress(), 0.0f) << "0 / 0 is not finite";
    // 5 / 0 is infinite where 0 / 0 was not a number; both are reported as 0, so a reader never
    // gets a value outside 0 to 100.
    lProgress.Update(5.0f);
    EXPECT_EQ(lProgress.GetProgress(), 0.0f);

    std::vector<std::pair<float, std::string>> lCalls;
    bool lAnswer = true;
    // The answer is captured by reference, so the test can switch it to false later without
    // setting a new callback.
    lProgress.SetCallback([&](float pPercentage, const KString &pStatus) {
        lCalls.emplace_back(pPercentage, pStatus.BufferConst());
        return lAnswer;
    });
    lProgress.SetTotal(100.0f);
    // The first update is small and brings no text, and makes no call. The second brings one, and
    // the callback receives it.
    lProgress.Update(0.25f);
    EXPECT_TRUE(lCalls.empty()) << "below the report step";
    lProgress.Update(0.5f, "half");
    ASSERT_EQ(lCalls.size(), 1u);
    EXPECT_EQ(lCalls[0].second, "half");
    lProgress.Complete("done");
    ASSERT_EQ(lCalls.size(), 2u);
    EXPECT_EQ(lCalls[1], std::make_pair(100.0f, std::string("done")));
    EXPECT_EQ(lProgress.GetProgress(), 100.0f);
    EXPECT_FALSE(lProgress.IsCancelled());
    // A false answer marks the progress as cancelled, even when it comes from the final call made
    // by Complete.
    lAnswer = false;
    lProgress.Complete("stop");
    EXPECT_TRUE(lProgress.IsCancelled());
}

// Passed to the worker as a plain pointer, so it has to outlive the thread. mProgress is borrowed,
// and mRuns is also the signal that the worker has finished.
struct WorkerInput
{
    KPqxProgress *mProgress;
    std::atomic<int> mRuns{0};
};

void RunWorker(void *pArgument)
{
    auto *lInput = static_cast<WorkerInput *>(pArgument);
    lInput->mProgress->SetTotal(1000.0f);
    // Two different texts take turns, so a status read while it is being changed would show up as
    // neither of them.
    for (int i = 0; i < 1000; ++i)
        lInput->mProgress->Update(1.0f, i % 2 ? "odd step" : "even step");
    lInput->mProgress->Complete("done");
    // Raised after Complete, so a reader that sees it knows the final amount and text are already
    // set.
    ++lInput->mRuns;
}

TEST(PqxProgress, AWorkerAndAPollingReader)
{
    KPqxProgress lProgress;
    // Atomic because the callback may run on the worker while the test thread goes on.
    std::atomic<int> lCallbacks{0};
    lProgress.SetCallback([&](float, const KString &) {
        ++lCallbacks;
        return true;
    });
    WorkerInput lInput{&lProgress};
    KPqxThread lThread;
    ASSERT_TRUE(lThread.Start(&RunWorker, &lInput));
    float lLast = 0.0f;
    KString lStatus;
    // The worker may finish before the first pass, leaving the loop without a single check. The
    // checks after Wait therefore stand on their own.
    while (lInput.mRuns.load() == 0) {
        const float lNow = lProgress.GetProgress(&lStatus);
        EXPECT_GE(lNow, 0.0f);
        EXPECT_LE(lNow, 100.0f);
        const std::string lText = lStatus.BufferConst();
        // The empty text is allowed because the reader can look before the first update.
        EXPECT_TRUE(lText.empty() || lText == "odd step" || lText == "even step" || lText == "done") << lText;
        lLast = lNow;
    }
    EXPECT_TRUE(lThread.Wait());
    EXPECT_EQ(lProgress.GetProgress(&lStatus), 100.0f);
    EXPECT_EQ(lStatus, "done");
    EXPECT_GT(lCallbacks.load(), 100);
    (void)lLast;
}

void CountRun(void *pArgument)
{
    ++*static_cast<std::atomic<int> *>(pArgument);
}

TEST(PqxThread, StartWaitSuspendAndKill)
{
    // Declared before the thread object, so the counter is still there when that object is
    // destroyed.
    std::atomic<int> lRuns{0};
    KPqxThread lThread;
    EXPECT_FALSE(lThread.Wait()) << "no handle";
    EXPECT_FALSE(lThread.Kill());
    EXPECT_FALSE(lThread.Start(nullptr, nullptr));
    ASSERT_TRUE(lThread.Start(&CountRun, &lRuns));
    // CountRun may have returned by now, and the second start is still refused: the handle counts,
    // not the running function. Wait releases it, and then the object can be used again.
    EXPECT_FALSE(lThread.Start(&CountRun, &lRuns)) << "one thread at a time";
    EXPECT_TRUE(lThread.Wait());
    EXPECT_EQ(lRuns.load(), 1);
    EXPECT_FALSE(lThread.HasHandle());

    ASSERT_TRUE(lThread.Start(&CountRun, &lRuns, true));
    EXPECT_EQ(lRuns.load(), 1) << "suspended: nothing runs";
    EXPECT_TRUE(lThread.Resume());
    // The gate opens once, so a second Resume has nothing to release.
    EXPECT_FALSE(lThread.Resume());
    EXPECT_TRUE(lThread.Wait());
    EXPECT_EQ(lRuns.load(), 2);

    ASSERT_TRUE(lThread.Start(&CountRun, &lRuns));
    // A thread that was let go is not cut off: its run still counts, from 2 to 3.
    EXPECT_TRUE(lThread.Kill()) << "waits for the end, then releases";
    EXPECT_EQ(lRuns.load(), 3);
    EXPECT_FALSE(lThread.HasHandle());

    ASSERT_TRUE(lThread.Start(&CountRun, &lRuns, true));
    EXPECT_TRUE(lThread.Kill());
    EXPECT_EQ(lRuns.load(), 3) << "killed at the start gate: never ran";
    {
        KPqxThread lHeld;
        // The destructor has to end a thread that nobody resumed. Waiting for it at the closed
        // gate would block this test for good.
        ASSERT_TRUE(lHeld.Start(&CountRun, &lRuns, true));
    }
    EXPECT_EQ(lRuns.load(), 3) << "destroyed at the start gate";
}

} // namespace k_pqx_progress_test
