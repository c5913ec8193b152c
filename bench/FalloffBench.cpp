// Falloff-table look-ups, the per-texel and per-vertex cost of every brush dab.
#include "FalloffValue.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

void FalloffLookups(benchmark::State &cState)
{
    constexpr int64_t s_iLookups = 100'000'000;
    kalvex::Store<float> aTable("bench falloff");
    aTable.SetItemCount(2000);
    for (uint32_t i = 0; i < 2000; ++i)
        aTable[i] = 1.0f - float(i) / 1999.0f;
    // Distances as a dab produces them, and the factors it writes: one block, reused.
    constexpr size_t s_iBlock = 4096;
    std::vector<float> aDistances(s_iBlock), aFactors(s_iBlock);
    for (size_t i = 0; i < s_iBlock; ++i)
        aDistances[i] = float((i * 2654435761u) % s_iBlock) / float(s_iBlock - 1);
    for (auto _ : cState)
    {
        for (int64_t iDone = 0; iDone < s_iLookups; iDone += int64_t(s_iBlock))
        {
            for (size_t i = 0; i < s_iBlock; ++i)
                aFactors[i] = kalvex::FalloffValue(aTable, aDistances[i]);
            benchmark::DoNotOptimize(aFactors.data());
            benchmark::ClobberMemory();
        }
    }
    const int64_t iPerRun = (s_iLookups + int64_t(s_iBlock) - 1) / int64_t(s_iBlock) * int64_t(s_iBlock);
    // Seconds per look-up, printed with its SI prefix (ns).
    cState.counters["per_lookup"] = benchmark::Counter(
        double(iPerRun), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FalloffLookups)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
