// The layer element array beside std::vector<int> in the same run: appending 10 M ints with
// `Add` (the lock steps and hooks included), summing them through a read-locked buffer, a
// converted copy into doubles beside std::transform, and reading item by item with `GetAt`.
#include "PqxSdkBench.h"

#include "geometry/KPqxLayerElementArray.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Report;
using pqxbench::Since;

namespace {

constexpr int kItems = 10000000;
using IntItems = KPqxLayerElementArrayTemplate<int>;

void FillLayerArray(IntItems &pArray)
{
    // The values run from 0 to 1023 over and over; FilledVector uses the same rule, so both sides
    // hold equal items.
    for (int i = 0; i < kItems; ++i)
        pArray.Add(i & 1023);
}

// Nothing is reserved, so the growth steps of the vector are part of the time when
// LayerArrayAppend measures this call.
std::vector<int> FilledVector()
{
    std::vector<int> lVector;
    for (int i = 0; i < kItems; ++i)
        lVector.push_back(i & 1023);
    return lVector;
}

void LayerArrayAppend(benchmark::State &cState)
{
    double lSdk = 0.0, lPlain = 0.0;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        {
            // The block ends after the clock is read, so construction and growth are timed and
            // freeing is not. The same holds for the vector below, and the array is gone before
            // the vector is filled.
            IntItems lArray;
            FillLayerArray(lArray);
            benchmark::DoNotOptimize(lArray.GetStorage()->GetItem(0));
            lSdk += Since(t0);
        }
        t0 = Clock::now();
        {
            std::vector<int> lVector = FilledVector();
            benchmark::DoNotOptimize(lVector.data());
            lPlain += Since(t0);
        }
    }
    Report(cState, "Add ns", lSdk, "push_back ns", lPlain, kItems);
}

/// Times the SDK step and the plain step in turn each iteration, over the same filled items.
template <typename SdkStep, typename PlainStep>
void TimeBeside(benchmark::State &cState, const char *pSdk, const char *pPlain, SdkStep &&pSdkStep,
                PlainStep &&pPlainStep)
{
    // Filling happens once and untimed. The steps work on the same containers in each iteration,
    // so a step has to leave the items and the lock state as it found them.
    IntItems lArray;
    FillLayerArray(lArray);
    const std::vector<int> lVector = FilledVector();
    double lSdk = 0.0, lPlain = 0.0;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        pSdkStep(lArray);
        lSdk += Since(t0);
        t0 = Clock::now();
        pPlainStep(lVector);
        lPlain += Since(t0);
    }
    Report(cState, pSdk, lSdk, pPlain, lPlain, kItems);
}

void LayerArraySumLocked(benchmark::State &cState)
{
    TimeBeside(
        cState, "locked sum ns", "vector sum ns",
        [](IntItems &pArray) {
            void *lBuffer = pArray.GetLocked(KPqxLayerElementArray::eLOCK_READ, ePqxInt);
            const auto *lItems = static_cast<const int *>(lBuffer);
            // The int64_t start value makes std::accumulate add in 64 bits: the items sum to
            // 5,114,877,120, more than a 32-bit int can hold.
            const int64_t lSum = std::accumulate(lItems, lItems + pArray.GetStorage()->GetCount(), int64_t(0));
            // The lock is given back inside the timed step, so the figure carries the cost of
            // locking and releasing as well as the sum.
            pArray.Release(&lBuffer, ePqxInt);
            benchmark::DoNotOptimize(lSum);
        },
        [](const std::vector<int> &pVector) {
            const int64_t lSum = std::accumulate(pVector.begin(), pVector.end(), int64_t(0));
            benchmark::DoNotOptimize(lSum);
        });
}

void LayerArrayConvertedCopy(benchmark::State &cState)
{
    TimeBeside(
        cState, "converted ns", "transform ns",
        [&](IntItems &pArray) {
            void *lBuffer = pArray.GetLocked(KPqxLayerElementArray::eLOCK_READ, ePqxDouble);
            if (!lBuffer)
                cState.SkipWithError("no converted copy");
            benchmark::DoNotOptimize(lBuffer);
            pArray.Release(&lBuffer, ePqxDouble);
        },
        [](const std::vector<int> &pVector) {
            // The vector is allocated, zeroed, filled and freed within the step, to stand beside a
            // copy that is needed only from GetLocked to Release.
            std::vector<double> lDoubles(pVector.size());
            std::transform(pVector.begin(), pVector.end(), lDoubles.begin(), [](int v) { return double(v); });
            benchmark::DoNotOptimize(lDoubles.data());
        });
}

void LayerArrayGetAt(benchmark::State &cState)
{
    IntItems lArray;
    FillLayerArray(lArray);
    double lSdk = 0.0;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        int64_t lSum = 0;
        for (int i = 0; i < kItems; ++i)
            lSum += lArray.GetAt(i);
        // The sum is handed over before the clock is read; without a use of it the compiler could
        // drop the reads.
        benchmark::DoNotOptimize(lSum);
        lSdk += Since(t0);
    }
    // Seconds over all iterations become nanoseconds per item: 0.06 s in 3 iterations is 6e7 ns
    // over 3e7 reads, 2 ns each.
    cState.counters["GetAt ns"] = lSdk * 1e9 / (double(cState.iterations()) * kItems);
}

} // namespace

BENCHMARK(LayerArrayAppend)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LayerArraySumLocked)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(LayerArrayConvertedCopy)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LayerArrayGetAt)->Unit(benchmark::kMillisecond)->Iterations(3);
