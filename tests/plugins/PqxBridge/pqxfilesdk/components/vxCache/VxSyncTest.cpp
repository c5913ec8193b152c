// The cache library's semaphore, recursive mutex and scoped lock, across threads.
#include "iff/VLIB/vxError.h"
#include "iff/VLIB/vxMutex.h"
#include "iff/VLIB/vxSemaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace pqxsdk_2012_0;

TEST(VxSync, SemaphoreCountsAndWakesAWaitingThread)
{
    vxUtil::Semaphore lSemaphore(0);
    EXPECT_FALSE(lSemaphore.tryWait());
    lSemaphore.post();
    EXPECT_TRUE(lSemaphore.tryWait());
    EXPECT_FALSE(lSemaphore.tryWait());
    EXPECT_EQ(vxUtil::Semaphore::maximumCount(), 2147483647);

    std::atomic<bool> lWoken{false};
    std::thread lWaiter([&] {
        lSemaphore.wait();
        lWoken = true;
    });
    // It doesn't matter whether the waiter already waits: a count posted early is kept until
    // wait() takes it. If the wake-up were lost, the join below would not return.
    lSemaphore.post();
    lWaiter.join();
    EXPECT_TRUE(lWoken);
    EXPECT_FALSE(lSemaphore.tryWait()) << "the waiter took the one count";

    vxUtil::Semaphore lTwo(2);
    EXPECT_TRUE(lTwo.tryWait());
    EXPECT_TRUE(lTwo.tryWait());
    EXPECT_FALSE(lTwo.tryWait());
}

TEST(VxSync, ASemaphoreTheSystemRefusesThrowsCodeOne)
{
    // Both counts are negative; the cast gives -2147483648, the lowest 32-bit value.
    for (int32_t lCount : {-1, static_cast<int32_t>(0x80000000u)}) {
        try {
            vxUtil::Semaphore lSemaphore(lCount);
            // Reached only if the constructor accepts the count. The failure is recorded and the
            // loop goes on to the next one.
            ADD_FAILURE() << "made with count " << lCount;
        } catch (const vxUtil::Error &lError) {
            EXPECT_EQ(lError.code(), 1);
            EXPECT_TRUE(lError.hasMessage());
            EXPECT_STRNE(lError.message(), "");
        }
    }
}

TEST(VxSync, MutexIsRecursiveAndGuardsACounter)
{
    vxUtil::Mutex lMutex;
    lMutex.lock();
    // With a mutex that isn't recursive this second lock would block the thread on itself. Each
    // lock needs its own unlock, or the threads below could never get in.
    lMutex.lock();
    lMutex.unlock();
    lMutex.unlock();

    // A plain long, so that the mutex alone protects it. Increments lost to a race would leave the
    // total below 4 * 250000.
    long lCounter = 0;
    std::vector<std::thread> lThreads;
    for (int lThread = 0; lThread < 4; ++lThread) {
        lThreads.emplace_back([&] {
            for (int lStep = 0; lStep < 250000; ++lStep) {
                vxUtil::MutexLock lLock(lMutex, true);
                lLock.lock();
                ++lCounter;
                lLock.unlock();
            }
        });
    }
    for (std::thread &lThread : lThreads)
        lThread.join();
    EXPECT_EQ(lCounter, 1000000);
}

TEST(VxSync, AScopedLockReleasesOnlyWhatItStillHolds)
{
    vxUtil::Mutex lMutex;
    // Whether another thread can take the mutex now.
    auto lFree = [&] {
        bool lTaken = false;
        // The probe needs its own thread: the mutex is recursive, so the calling thread could take
        // it again even while holding it.
        std::thread([&] {
            vxUtil::MutexLock lProbe(lMutex, true);
            lProbe.lock();
            lTaken = true;
            lProbe.unlock();
        }).join();
        return lTaken;
    };
    {
        vxUtil::MutexLock lNever(lMutex, true);
        EXPECT_FALSE(lNever.locked());
        EXPECT_TRUE(lNever.armed());
    }
    EXPECT_TRUE(lFree());

    // Held once by this thread besides the lock: the lock's destructor must not release that.
    lMutex.lock();
    {
        vxUtil::MutexLock lLock(lMutex, true);
        lLock.lock();
        lLock.unlock();
        // The second unlock has to do nothing. Otherwise it would release the hold taken by
        // lMutex.lock() above.
        lLock.unlock();
    }
    lMutex.unlock();
    EXPECT_TRUE(lFree());

    EXPECT_THROW(
        {
            vxUtil::MutexLock lLock(lMutex, true);
            lLock.lock();
            throw std::runtime_error("leaves the scope locked");
        },
        std::runtime_error);
    EXPECT_TRUE(lFree()) << "an armed lock left locked releases the mutex";

    lMutex.lock();
    {
        vxUtil::MutexLock lUnarmed(lMutex, false);
        lUnarmed.lock();
    }
    // Two holds are left here, the direct one and the one lUnarmed took and did not give back, so
    // two unlocks are needed.
    lMutex.unlock();
    lMutex.unlock();
    EXPECT_TRUE(lFree()) << "an unarmed lock leaves the release to its user";
}
