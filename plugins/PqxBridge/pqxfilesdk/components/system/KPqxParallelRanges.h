#pragma once
/// \file KPqxParallelRanges.h
/// Runs a step over the items 0 .. count - 1 in contiguous ranges on several threads (the
/// caller's among them), for loops whose items are independent of each other: each item is
/// handled by one thread only, so the results do not depend on the split. Counts below
/// `kMinItemsPerThread` per thread run on the caller's thread alone; a thread that cannot be
/// started leaves its range to the caller.

#include <algorithm>
#include <cstdint>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace pqxsdk_2012_0 {

/// Items each thread takes at least.
constexpr int kPqxMinItemsPerThread = 1 << 15;
/// The most threads a loop uses.
constexpr int kPqxMostRangeThreads = 8;

/// pStep(begin, end) for ranges covering 0 .. pCount - 1.
template <typename Step>
void KPqxForEachRange(int pCount, Step &&pStep)
{
    const int lHardware = int(std::max(1u, std::thread::hardware_concurrency()));
    const int lRanges = std::max(1, std::min({lHardware, kPqxMostRangeThreads, pCount / kPqxMinItemsPerThread}));
    if (lRanges == 1) {
        if (pCount > 0)
            pStep(0, pCount);
        return;
    }
    const auto lBegin = [pCount, lRanges](int r) { return int(int64_t(pCount) * r / lRanges); };
    std::vector<std::thread> lThreads;
    int lStarted = 1;
    try {
        lThreads.reserve(size_t(lRanges - 1));
        for (; lStarted < lRanges; ++lStarted)
            lThreads.emplace_back([&pStep, lBegin, lStarted] { pStep(lBegin(lStarted), lBegin(lStarted + 1)); });
    } catch (const std::system_error &) {
    } catch (const std::bad_alloc &) {
    }
    pStep(lBegin(0), lBegin(1));
    // Ranges no thread was started for.
    if (lStarted < lRanges)
        pStep(lBegin(lStarted), lBegin(lRanges));
    for (std::thread &lThread : lThreads)
        lThread.join();
}

} // namespace pqxsdk_2012_0
