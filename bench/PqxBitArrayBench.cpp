// The SDK's sparse bit set beside std::vector<bool> and std::set<int> doing the same in the same
// run: setting 10 M ascending indices, reading 10 M random indices of that set, and setting 1 M
// random indices of a 10 M range. One thread; nanoseconds per operation and the ratios. Each
// contender builds its set in a scope of its own, and the blocks it freed are settled after
// the set is destroyed and before the next contender's clock starts: otherwise the 10 M freed
// nodes of std::set are consolidated inside the next bit array's first block growth, and the
// bit array's time holds the set's deferred frees. Destruction is not timed for any of them.
#include "PqxSdkBench.h"

#include "geometryconversion/KPqxBitArray.h"

#include <cstdlib>
#include <random>
#include <set>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

constexpr int kBitBenchRange = 10'000'000;

std::vector<int> BitBenchRandomIndices(int pCount, unsigned pSeed)
{
    std::mt19937 lRandom(pSeed);
    std::uniform_int_distribution<int> lIndex(0, kBitBenchRange - 1);
    std::vector<int> lIndices(static_cast<size_t>(pCount));
    for (int &i : lIndices)
        i = lIndex(lRandom);
    return lIndices;
}

/// Has the allocator merge the small blocks freed so far, as it does at its next request of a
/// large block, without handing memory back to the system (which would make the next
/// contender pay fresh page faults instead).
void SettleFreedBlocks()
{
    void *lLarge = std::malloc(size_t(1) << 16);
    benchmark::DoNotOptimize(lLarge);
    std::free(lLarge);
}

} // namespace

static void BM_BitArraySetAscending(benchmark::State &cState)
{
    double lSdk = 0.0, lVector = 0.0, lSet = 0.0;
    SettleFreedBlocks();
    for (auto _ : cState) {
        {
            const Clock::time_point t0 = Clock::now();
            KPqxBitArray lBits;
            for (int i = 0; i < kBitBenchRange; ++i)
                lBits.SetBit(i);
            lSdk += Since(t0);
            benchmark::DoNotOptimize(lBits.GetBitCount());
        }
        SettleFreedBlocks();
        {
            const Clock::time_point t0 = Clock::now();
            std::vector<bool> lFlags;
            for (int i = 0; i < kBitBenchRange; ++i) {
                if (size_t(i) >= lFlags.size())
                    lFlags.resize(size_t(i) + 1);
                lFlags[size_t(i)] = true;
            }
            lVector += Since(t0);
            benchmark::DoNotOptimize(lFlags.size());
        }
        SettleFreedBlocks();
        {
            const Clock::time_point t0 = Clock::now();
            std::set<int> lMembers;
            for (int i = 0; i < kBitBenchRange; ++i)
                lMembers.insert(lMembers.end(), i);
            lSet += Since(t0);
            benchmark::DoNotOptimize(lMembers.size());
        }
        SettleFreedBlocks();
    }
    pqxbench::Report(cState, "sdk_ns", lSdk, "vector_bool_ns", lVector, kBitBenchRange);
    cState.counters["set_ns"] = lSet * 1e9 / (double(cState.iterations()) * kBitBenchRange);
    cState.counters["sdk/set"] = lSdk / lSet;
}
BENCHMARK(BM_BitArraySetAscending)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_BitArrayGetRandom(benchmark::State &cState)
{
    KPqxBitArray lBits;
    std::vector<bool> lFlags(kBitBenchRange);
    for (int i = 0; i < kBitBenchRange; i += 3) {
        lBits.SetBit(i);
        lFlags[size_t(i)] = true;
    }
    const std::vector<int> lIndices = BitBenchRandomIndices(kBitBenchRange, 7);
    double lSdk = 0.0, lVector = 0.0;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        int lHits = 0;
        for (int i : lIndices)
            lHits += lBits.GetBit(i);
        lSdk += Since(t0);
        t0 = Clock::now();
        int lReference = 0;
        for (int i : lIndices)
            lReference += lFlags[size_t(i)];
        lVector += Since(t0);
        benchmark::DoNotOptimize(lHits);
        benchmark::DoNotOptimize(lReference);
    }
    pqxbench::Report(cState, "sdk_ns", lSdk, "vector_bool_ns", lVector, kBitBenchRange);
}
BENCHMARK(BM_BitArrayGetRandom)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_BitArraySetRandom(benchmark::State &cState)
{
    constexpr int kSets = 1'000'000;
    const std::vector<int> lIndices = BitBenchRandomIndices(kSets, 11);
    double lSdk = 0.0, lVector = 0.0, lSet = 0.0;
    SettleFreedBlocks();
    for (auto _ : cState) {
        {
            const Clock::time_point t0 = Clock::now();
            KPqxBitArray lBits;
            for (int i : lIndices)
                lBits.SetBit(i);
            lSdk += Since(t0);
            benchmark::DoNotOptimize(lBits.GetBitCount());
        }
        SettleFreedBlocks();
        {
            const Clock::time_point t0 = Clock::now();
            std::vector<bool> lFlags(kBitBenchRange);
            for (int i : lIndices)
                lFlags[size_t(i)] = true;
            lVector += Since(t0);
            benchmark::DoNotOptimize(lFlags.size());
        }
        SettleFreedBlocks();
        {
            const Clock::time_point t0 = Clock::now();
            std::set<int> lMembers(lIndices.begin(), lIndices.end());
            lSet += Since(t0);
            benchmark::DoNotOptimize(lMembers.size());
        }
        SettleFreedBlocks();
    }
    pqxbench::Report(cState, "sdk_ns", lSdk, "vector_bool_ns", lVector, kSets);
    cState.counters["set_ns"] = lSet * 1e9 / (double(cState.iterations()) * kSets);
    cState.counters["sdk/set"] = lSdk / lSet;
}
BENCHMARK(BM_BitArraySetRandom)->Unit(benchmark::kMillisecond)->Iterations(1);
