// The SDK's recursive lock: made at its first Enter, one section however many threads race for
// it, exclusion also without memory, and the scope guard.
#include "core/memory/KPqxCriticalSection.h"

#include "../../../CountingMemory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;
using namespace std::chrono_literals;

namespace pqx_critical_section_test {

/// A second thread that tries to enter the lock as soon as it is made; joined at the end.
class Contender
{
public:
    // pLock is held by reference, so the lock must outlive this object. The promise is set while
    // the lock is held, which makes a ready future proof of entry.
    explicit Contender(pqxsdk_2012_0::KPqxCriticalSection &pLock)
        : mSign(mEntered.get_future())
        , mThread([this, &pLock] {
            pLock.Enter();
            mEntered.set_value();
            pLock.Leave();
        })
    {
    }
    // The join waits until the thread has entered and left, so a test must release the lock before
    // this runs or it hangs.
    ~Contender() { mThread.join(); }

    // Waiting does not consume the result, so a test can ask again after a first false.
    bool EnteredWithin(std::chrono::milliseconds pWait) { return mSign.wait_for(pWait) == std::future_status::ready; }

private:
    std::promise<void> mEntered;
    std::future<void> mSign;
    // Declared last because members are built in this order: the thread may use the promise at
    // once, and the future must have been taken before.
    std::thread mThread;
};

class KPqxCriticalSection : public CountingMemory
{
protected:
    /// Eight threads enter the lock together and count under it.
    static long CountUnder(pqxsdk_2012_0::KPqxCriticalSection &pLock)
    {
        // A plain long, so only the lock keeps increments from being lost. The full sum is 8 *
        // 100000 = 800000.
        long lCounter = 0;
        std::atomic<int> lReady{0};
        std::vector<std::thread> lThreads;
        for (int t = 0; t < 8; ++t)
            lThreads.emplace_back([&] {
                lReady.fetch_add(1);
                // Spinning until all eight are ready makes their first Enter calls collide, which
                // is what tests the creation of the section.
                while (lReady.load() < 8) {
                }
                for (int i = 0; i < 100000; ++i) {
                    KPqxScopedLock lGuard(&pLock);
                    ++lCounter;
                }
            });
        for (std::thread &lThread : lThreads)
            lThread.join();
        return lCounter;
    }
};

TEST_F(KPqxCriticalSection, TheSameThreadEntersTwiceAndOthersWaitForBothLeaves)
{
    pqxsdk_2012_0::KPqxCriticalSection lLock;
    lLock.Enter();
    lLock.Enter();
    lLock.Leave();
    // Declared after the lock, so it is destroyed and joined before the lock goes away.
    Contender lOther(lLock);
    EXPECT_FALSE(lOther.EnteredWithin(100ms)) << "one Leave of two lets nobody in";
    lLock.Leave();
    EXPECT_TRUE(lOther.EnteredWithin(10s));
}

TEST_F(KPqxCriticalSection, TheSectionIsMadeAtTheFirstEnterOnly)
{
    {
        pqxsdk_2012_0::KPqxCriticalSection lNeverEntered;
    }
    // Both counts must be zero for the sum to be: an unused lock neither allocates nor frees.
    EXPECT_EQ(Counts().mAllocs + Counts().mFrees, 0u);
    {
        pqxsdk_2012_0::KPqxCriticalSection lLock;
        lLock.Enter();
        lLock.Leave();
        lLock.Enter();
        lLock.Leave();
        // Two Enter calls share one allocation, the size of a recursive mutex.
        EXPECT_EQ(Counts().mAllocs, 1u);
        EXPECT_EQ(Counts().mSizes.front(), sizeof(std::recursive_mutex));
    }
    EXPECT_EQ(Counts().mFrees, 1u);
    EXPECT_EQ(Counts().mLive, 0);
}

TEST_F(KPqxCriticalSection, ThreadsRacingForAFreshLockShareOneSection)
{
    for (int lRound = 0; lRound < 20; ++lRound) {
        // Each round needs a fresh lock and fresh counts, because the race exists only at the
        // first Enter.
        Counts() = MemoryCounts();
        {
            pqxsdk_2012_0::KPqxCriticalSection lLock;
            EXPECT_EQ(CountUnder(lLock), 800000);
        }
        // A thread that lost the race gives its section back: one stays alive until the end.
        EXPECT_EQ(Counts().mLive, 0);
        // More than one allocation is allowed, since several threads may each make a section
        // before one wins.
        EXPECT_GE(Counts().mAllocs, 1u);
    }
}

TEST_F(KPqxCriticalSection, WithoutMemoryTheLockStillExcludes)
{
    // Set before the first Enter, so the section cannot be allocated and exclusion has to come
    // from elsewhere.
    Counts().mFail = true;
    pqxsdk_2012_0::KPqxCriticalSection lLock;
    EXPECT_EQ(CountUnder(lLock), 800000);
    lLock.Enter();
    Contender lOther(lLock);
    EXPECT_FALSE(lOther.EnteredWithin(100ms));
    lLock.Leave();
    EXPECT_TRUE(lOther.EnteredWithin(10s));
}

TEST_F(KPqxCriticalSection, TheScopedLockLeavesWhenAnExceptionPasses)
{
    pqxsdk_2012_0::KPqxCriticalSection lLock;
    try {
        // Unwinding destroys the guard before the handler runs, and that releases the lock.
        KPqxScopedLock lGuard(&lLock);
        throw std::runtime_error("passing");
    } catch (const std::runtime_error &) {
    }
    Contender lOther(lLock);
    EXPECT_TRUE(lOther.EnteredWithin(10s));
}

TEST_F(KPqxCriticalSection, TheMutexLocksAgainOnTheSameThread)
{
    // One Lock is followed by two successful Unlocks, so passing true already takes the mutex
    // once.
    KPqxMutex lMutex(true);
    EXPECT_TRUE(lMutex.Lock());
    EXPECT_TRUE(lMutex.Unlock());
    EXPECT_TRUE(lMutex.Unlock());
}

} // namespace pqx_critical_section_test
