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
    for (int i = 0; i < kItems; ++i)
        pArray.Add(i & 1023);
}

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

void LayerArraySumLocked(benchmark::State &cState)
{
    IntItems lArray;
    FillLayerArray(lArray);
    const std::vector<int> lVector = FilledVector();
    double lSdk = 0.0, lPlain = 0.0;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        void *lBuffer = lArray.GetLocked(KPqxLayerElementArray::eLOCK_READ, ePqxInt);
        const int lCount = lArray.GetStorage()->GetCount();
        const int64_t lSum = std::accumulate(static_cast<const int *>(lBuffer), static_cast<const int *>(lBuffer) + lCount, int64_t(0));
        lArray.Release(&lBuffer, ePqxInt);
        benchmark::DoNotOptimize(lSum);
        lSdk += Since(t0);
        t0 = Clock::now();
        const int64_t lPlainSum = std::accumulate(lVector.begin(), lVector.end(), int64_t(0));
        benchmark::DoNotOptimize(lPlainSum);
        lPlain += Since(t0);
    }
    Report(cState, "locked sum ns", lSdk, "vector sum ns", lPlain, kItems);
}

void LayerArrayConvertedCopy(benchmark::State &cState)
{
    IntItems lArray;
    FillLayerArray(lArray);
    const std::vector<int> lVector = FilledVector();
    double lSdk = 0.0, lPlain = 0.0;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        void *lBuffer = lArray.GetLocked(KPqxLayerElementArray::eLOCK_READ, ePqxDouble);
        if (!lBuffer)
            cState.SkipWithError("no converted copy");
        benchmark::DoNotOptimize(lBuffer);
        lArray.Release(&lBuffer, ePqxDouble);
        lSdk += Since(t0);
        t0 = Clock::now();
        std::vector<double> lDoubles(lVector.size());
        std::transform(lVector.begin(), lVector.end(), lDoubles.begin(), [](int v) { return double(v); });
        benchmark::DoNotOptimize(lDoubles.data());
        lPlain += Since(t0);
    }
    Report(cState, "converted ns", lSdk, "transform ns", lPlain, kItems);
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
        benchmark::DoNotOptimize(lSum);
        lSdk += Since(t0);
    }
    cState.counters["GetAt ns"] = lSdk * 1e9 / (double(cState.iterations()) * kItems);
}

} // namespace

BENCHMARK(LayerArrayAppend)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LayerArraySumLocked)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(LayerArrayConvertedCopy)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LayerArrayGetAt)->Unit(benchmark::kMillisecond)->Iterations(3);
