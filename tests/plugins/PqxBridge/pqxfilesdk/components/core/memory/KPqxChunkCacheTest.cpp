// The cache of mapped chunks: reuse of the best fitting idle chunk with the caller's new bytes
// intact (large and populated chunks too), the cap, threads taking and giving back at once, and the array arena's use of the
// process cache (no SDK blocks, the host's handlers respected, emptied by the last manager).
#include "core/memory/KPqxChunkCache.h"

#include "../../../CountingMemory.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxArrayArena.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_chunk_cache_test {

constexpr size_t kMiB = size_t(1) << 20;

/// True when every byte of the room holds the value.
bool Holds(const void *pRoom, size_t pBytes, unsigned char pValue)
{
    const auto *lBytes = static_cast<const unsigned char *>(pRoom);
    for (size_t i = 0; i < pBytes; ++i)
        if (lBytes[i] != pValue)
            return false;
    return true;
}

TEST(PqxChunkCache, ReusesTheBestFittingIdleChunkWithTheNewBytes)
{
    KPqxChunkCache lCache(64 * kMiB);
    size_t lBytes = 0;
    EXPECT_EQ(lCache.Take(0, lBytes), nullptr);
    EXPECT_EQ(lBytes, 0u);

    size_t lTwoBytes = 0, lThreeBytes = 0;
    void *lTwo = lCache.Take(2 * kMiB, lTwoBytes);
    void *lThree = lCache.Take(3 * kMiB - 100, lThreeBytes);
    ASSERT_TRUE(lTwo && lThree);
    EXPECT_EQ(lTwoBytes, 2 * kMiB);
    EXPECT_GE(lThreeBytes, 3 * kMiB - 100);
    std::memset(lTwo, 0xA1, lTwoBytes);
    std::memset(lThree, 0xA2, lThreeBytes);
    lCache.GiveBack(lThree, lThreeBytes);
    lCache.GiveBack(lTwo, lTwoBytes);
    EXPECT_EQ(lCache.GetIdleCount(), 2);
    EXPECT_EQ(lCache.GetIdleBytes(), lTwoBytes + lThreeBytes);

    // The smallest chunk that fits, whatever the order they came back in; one more than twice
    // the size asked for stays idle.
    size_t lAgainBytes = 0;
    void *lAgain = lCache.Take(kMiB + kMiB / 2, lAgainBytes);
    EXPECT_EQ(lAgain, lTwo);
    EXPECT_EQ(lAgainBytes, lTwoBytes);
    size_t lSmallBytes = 0;
    void *lSmall = lCache.Take(kMiB, lSmallBytes);
    ASSERT_TRUE(lSmall);
    EXPECT_NE(lSmall, lThree);
    EXPECT_EQ(lCache.GetIdleCount(), 1);

    // What the taker writes is what it reads, on every page (the idle mark must not drop it).
    std::memset(lAgain, 0x5C, lAgainBytes);
    EXPECT_TRUE(Holds(lAgain, lAgainBytes, 0x5C));
    lCache.GiveBack(lAgain, lAgainBytes);
    lCache.GiveBack(lSmall, lSmallBytes);

    // Large chunks start on a 2 MiB boundary and come in whole 2 MiB pages.
    size_t lLargeBytes = 0;
    void *lLarge = lCache.Take(KPqxChunkCache::kLargePageChunk + 1, lLargeBytes);
    ASSERT_TRUE(lLarge);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(lLarge) % (2 * kMiB), 0u);
    EXPECT_EQ(lLargeBytes, KPqxChunkCache::kLargePageChunk + 2 * kMiB);
    std::memset(lLarge, 0x33, lLargeBytes);
    EXPECT_TRUE(Holds(lLarge, lLargeBytes, 0x33));
    lCache.GiveBack(lLarge, lLargeBytes);

    // A chunk whose pages several threads mapped in before handing it out.
    size_t lPopulatedBytes = 0;
    void *lPopulated = lCache.Take(KPqxChunkCache::kPopulateChunk + 3 * kMiB, lPopulatedBytes);
    ASSERT_TRUE(lPopulated);
    EXPECT_EQ(lPopulatedBytes, KPqxChunkCache::kPopulateChunk + 4 * kMiB);
    std::memset(lPopulated, 0x44, lPopulatedBytes);
    EXPECT_TRUE(Holds(lPopulated, lPopulatedBytes, 0x44));
    lCache.GiveBack(lPopulated, lPopulatedBytes);

    lCache.Empty();
    EXPECT_EQ(lCache.GetIdleCount(), 0);
    EXPECT_EQ(lCache.GetIdleBytes(), 0u);
}

TEST(PqxChunkCache, IdleChunksStayWithinTheCap)
{
    KPqxChunkCache lCache(8 * kMiB);
    EXPECT_EQ(lCache.GetCap(), 8 * kMiB);
    std::vector<std::pair<void *, size_t>> lChunks;
    for (int i = 0; i < 3; ++i) {
        size_t lBytes = 0;
        void *lChunk = lCache.Take(3 * kMiB, lBytes);
        ASSERT_TRUE(lChunk);
        lChunks.emplace_back(lChunk, lBytes);
    }
    for (const auto &[lChunk, lBytes] : lChunks)
        lCache.GiveBack(lChunk, lBytes);
    // The chunk idle longest went back to the system.
    EXPECT_EQ(lCache.GetIdleCount(), 2);
    EXPECT_LE(lCache.GetIdleBytes(), 8 * kMiB);
    size_t lBytes = 0;
    void *lReused = lCache.Take(3 * kMiB, lBytes);
    EXPECT_TRUE(lReused == lChunks[1].first || lReused == lChunks[2].first);
    lCache.GiveBack(lReused, lBytes);

    // A chunk above the cap is never kept, nor is any after closing.
    void *lHuge = lCache.Take(10 * kMiB, lBytes);
    ASSERT_TRUE(lHuge);
    lCache.GiveBack(lHuge, lBytes);
    EXPECT_EQ(lCache.GetIdleCount(), 2);
    lCache.Close();
    EXPECT_EQ(lCache.GetIdleCount(), 0);
    void *lLate = lCache.Take(kMiB, lBytes);
    ASSERT_TRUE(lLate);
    lCache.GiveBack(lLate, lBytes);
    EXPECT_EQ(lCache.GetIdleCount(), 0);

    // The process cache holds at most 1 GiB.
    EXPECT_GT(KPqxChunkCache::Process().GetCap(), 0u);
    EXPECT_LE(KPqxChunkCache::Process().GetCap(), 1024 * kMiB);
}

TEST(PqxChunkCache, ThreadsNeverShareAChunk)
{
    // Each thread fills the chunks it takes with its own byte and checks them before giving
    // them back: a chunk handed to two threads at once, or a write the idle mark dropped,
    // shows as a foreign byte.
    KPqxChunkCache lCache(16 * kMiB);
    std::atomic<int> lFaults{0};
    std::vector<std::thread> lThreads;
    for (int t = 0; t < 4; ++t) {
        lThreads.emplace_back([&lCache, &lFaults, t] {
            const auto lMark = static_cast<unsigned char>(0x10 + t);
            for (int i = 0; i < 150; ++i) {
                size_t lBytes = 0;
                void *lChunk = lCache.Take(size_t(256 + 64 * ((i + t) % 4)) << 10, lBytes);
                if (!lChunk) {
                    ++lFaults;
                    continue;
                }
                std::memset(lChunk, lMark, lBytes);
                std::this_thread::yield();
                if (!Holds(lChunk, lBytes, lMark))
                    ++lFaults;
                lCache.GiveBack(lChunk, lBytes);
            }
        });
    }
    for (std::thread &lThread : lThreads)
        lThread.join();
    EXPECT_EQ(lFaults.load(), 0);
    EXPECT_GT(lCache.GetIdleCount(), 0);
    EXPECT_LE(lCache.GetIdleBytes(), 16 * kMiB);
}

TEST(PqxChunkCache, ArenaChunksAreNoSdkBlocksAndTheLastManagerEmptiesTheCache)
{
    // The C library's own handlers, as in a program that installs none (fixtures that counted
    // leave wrappers behind).
    const KPqxMemoryHandlers lLibrary = {nullptr, &std::malloc, &std::calloc, &std::realloc, &std::free,
                                         &malloc_usable_size, nullptr, nullptr, nullptr, nullptr, nullptr};
    ASSERT_TRUE(KPqxSetMemoryHandlers(&lLibrary));
    ASSERT_TRUE(KPqxMemUsesLibraryHeap());
    if (!KPqxArrayArena::kMapsChunks)
        GTEST_SKIP() << "arena chunks are heap blocks in this build";
    KPqxChunkCache &lProcess = KPqxChunkCache::Process();
    lProcess.Empty();
    unsigned char *lFirst = nullptr;
    {
        KPqxArrayArena lArena;
        lFirst = lArena.Take(8 * kMiB);
        ASSERT_TRUE(lFirst);
        std::memset(lFirst, 7, 8 * kMiB);
    }
    EXPECT_EQ(lProcess.GetIdleCount(), 1);
    {
        // The next arena's arrays land in the chunk the first gave back.
        KPqxArrayArena lArena;
        unsigned char *lSecond = lArena.Take(8 * kMiB);
        EXPECT_EQ(lSecond, lFirst);
        EXPECT_EQ(lProcess.GetIdleCount(), 0);
    }
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    ASSERT_TRUE(lManager);
    EXPECT_EQ(lProcess.GetIdleCount(), 1);
    lManager->Destroy();
    EXPECT_EQ(lProcess.GetIdleCount(), 0);
}

class PqxChunkCacheCounted : public CountingMemory
{
};

TEST_F(PqxChunkCacheCounted, ArenaUsesTheHostsHandlersWhenInstalled)
{
    EXPECT_FALSE(KPqxMemUsesLibraryHeap());
    KPqxChunkCache::Process().Empty();
    {
        KPqxArrayArena lArena;
        ASSERT_TRUE(lArena.Take(8 * kMiB));
        EXPECT_EQ(Counts().mLive, 1);
        Counts().mFail = true;
        EXPECT_EQ(lArena.Take(16 * kMiB), nullptr);
        Counts().mFail = false;
    }
    EXPECT_EQ(Counts().mLive, 0);
    EXPECT_EQ(KPqxChunkCache::Process().GetIdleCount(), 0);
}

} // namespace pqx_chunk_cache_test
