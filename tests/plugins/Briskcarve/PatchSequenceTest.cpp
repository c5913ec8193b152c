#include "Briskcarve/PatchSequence.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <atomic>
#include <memory>
#include <random>
#include <vector>

using namespace kalvex;

// Patches with random corners (a quarter of them repeating one) on eight threads, twice on
// the same schedule object: each patch runs once, and only after every earlier patch that
// shares a corner with it has ended, not only the latest one per corner.
TEST(PatchSequence, EachPatchStartsAfterEveryEarlierPatchSharingACorner)
{
    PatchSequence cSequence;
    std::mt19937 cRandom(7);
    for (const size_t iCount : {size_t(3000), size_t(800)})
    {
        const uint32_t iSlots = 400;
        std::vector<uint32_t> aSlots(4 * iCount);
        for (size_t i = 0; i < iCount; ++i)
        {
            for (unsigned c = 0; c < 4; ++c)
                aSlots[4 * i + c] = uint32_t(cRandom() % iSlots);
            if (i % 4 == 0)
                aSlots[4 * i + 3] = aSlots[4 * i + 1];
        }
        std::vector<std::vector<size_t>> aUsers(iSlots);
        for (size_t i = 0; i < iCount; ++i)
            for (unsigned c = 0; c < 4; ++c)
                aUsers[aSlots[4 * i + c]].push_back(i);

        auto pEnded = std::make_unique<std::atomic<bool>[]>(iCount);
        auto pRuns = std::make_unique<std::atomic<int>[]>(iCount);
        std::atomic<size_t> iEarlyStarts{0};
        auto Run = [&](size_t i, int) {
            for (unsigned c = 0; c < 4; ++c)
                for (const size_t j : aUsers[aSlots[4 * i + c]])
                    if (j < i && !pEnded[j].load(std::memory_order_acquire))
                        ++iEarlyStarts;
            ++pRuns[i];
            // A little work, so that a patch started too early overlaps its neighbour.
            volatile unsigned iSink = 0;
            for (unsigned w = 0; w < 2000; ++w)
                iSink = iSink + w;
            pEnded[i].store(true, std::memory_order_release);
        };
        cSequence.Prepare(aSlots.data(), iCount, iSlots);
#pragma omp parallel num_threads(8)
        cSequence.Work(Run, omp_get_thread_num());

        EXPECT_EQ(iEarlyStarts.load(), 0u) << iCount << " patches";
        for (size_t i = 0; i < iCount; ++i)
            ASSERT_EQ(pRuns[i].load(), 1) << "patch " << i << " of " << iCount;
    }
}
