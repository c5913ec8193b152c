#pragma once
/// \file KPqxParallelRanges.h
/// Runs a step over the items 0 .. count - 1 in contiguous ranges on several threads (the
/// caller's among them, the others the process's piece threads), for loops whose items are
/// independent of each other: each item is handled by one thread only, so the results do not
/// depend on the split. Counts below `kMinItemsPerThread` per thread run on the caller's thread
/// alone.

#include "system/KPqxPieceQueue.h"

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

/// pRun(i) for i = 0 .. pCount - 1 at once: i = 0 on the caller's thread, each other one on a
/// thread of its own, and on the caller's thread after its own those no thread could be started
/// for. Returns when every call has returned.
template <typename Run>
void KPqxRunOnThreads(int pCount, Run &&pRun)
{
    if (pCount <= 0)
        return;
    std::vector<std::thread> lThreads;
    int lStarted = 1;
    try {
        lThreads.reserve(size_t(pCount - 1));
        for (; lStarted < pCount; ++lStarted)
            lThreads.emplace_back([&pRun, lStarted] { pRun(lStarted); });
    } catch (const std::system_error &) {
    } catch (const std::bad_alloc &) {
    }
    pRun(0);
    for (int i = lStarted; i < pCount; ++i)
        pRun(i);
    for (std::thread &lThread : lThreads)
        lThread.join();
}

/// The threads a loop over pCount items takes: one for a small count.
inline int KPqxRangeThreads(int pCount)
{
    const int lHardware = int(std::max(1u, std::thread::hardware_concurrency()));
    return std::max(1, std::min({lHardware, kPqxMostRangeThreads, pCount / kPqxMinItemsPerThread}));
}

/// pStep(begin, end) for ranges covering 0 .. pCount - 1.
template <typename Step>
void KPqxForEachRange(int pCount, Step &&pStep)
{
    const int lRanges = KPqxRangeThreads(pCount);
    if (lRanges == 1) {
        if (pCount > 0)
            pStep(0, pCount);
        return;
    }
    const auto lBegin = [pCount, lRanges](int r) { return int(int64_t(pCount) * r / lRanges); };
    KPqxRunPieces(lRanges, [&pStep, lBegin](int r) { pStep(lBegin(r), lBegin(r + 1)); });
}

/// pStep(begin, end) over chunks of pChunk items covering 0 .. pCount - 1, each thread taking
/// the next chunk as it finishes one: a thread the system holds back delays one chunk, not a
/// whole share of the items.
template <typename Step>
void KPqxForEachChunk(int pCount, int pChunk, const Step &pStep)
{
    const int lThreads = KPqxRangeThreads(pCount);
    if (lThreads == 1) {
        if (pCount > 0)
            pStep(0, pCount);
        return;
    }
    const int lChunks = int((int64_t(pCount) + pChunk - 1) / pChunk);
    KPqxRunPieces(lChunks,
                  [&](int c) { pStep(c * pChunk, int(std::min<int64_t>(pCount, int64_t(c + 1) * pChunk))); });
}

} // namespace pqxsdk_2012_0
