// Appending to and resizing the framework's stores, and the first touch of a large new store
// (huge pages) beside malloc + memset of the same size.
#include "Store.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Vec3
{
    float x, y, z;
};

void StoreAddTenMillionVectors(benchmark::State &cState)
{
    const uint32_t iCount = 10'000'000;
    for (auto _ : cState)
    {
        kalvex::Store<Vec3> aStore("bench vectors");
        for (uint32_t i = 0; i < iCount; ++i)
            aStore.Add(Vec3{float(i), 0.f, 1.f});
        benchmark::DoNotOptimize(aStore.Items());
    }
    // Time per add: the inverse of items_per_second.
    cState.SetItemsProcessed(int64_t(cState.iterations()) * iCount);
}
BENCHMARK(StoreAddTenMillionVectors)->Unit(benchmark::kMillisecond);

// The same appends into a std::vector, side by side: on machines where touching fresh memory
// is slow, both are bound by it rather than by the append itself.
void StdVectorPushBackTenMillionVectors(benchmark::State &cState)
{
    const uint32_t iCount = 10'000'000;
    for (auto _ : cState)
    {
        std::vector<Vec3> aVector;
        for (uint32_t i = 0; i < iCount; ++i)
            aVector.push_back(Vec3{float(i), 0.f, 1.f});
        benchmark::DoNotOptimize(aVector.data());
    }
    cState.SetItemsProcessed(int64_t(cState.iterations()) * iCount);
}
BENCHMARK(StdVectorPushBackTenMillionVectors)->Unit(benchmark::kMillisecond);

// Appends into a store whose capacity was set beforehand: the cost of Add itself.
void StoreAddIntoReservedStore(benchmark::State &cState)
{
    const uint32_t iCount = 10'000'000;
    kalvex::Store<Vec3> aStore("bench reserved");
    aStore.Resize(iCount);
    for (auto _ : cState)
    {
        aStore.SetItemCount(0);
        for (uint32_t i = 0; i < iCount; ++i)
            aStore.Add(Vec3{float(i), 0.f, 1.f});
        benchmark::DoNotOptimize(aStore.Items());
    }
    cState.SetItemsProcessed(int64_t(cState.iterations()) * iCount);
}
BENCHMARK(StoreAddIntoReservedStore)->Unit(benchmark::kMillisecond);

void StoreResizeHundredMegabytes(benchmark::State &cState)
{
    const uint32_t iBytes = 100'000'000;
    for (auto _ : cState)
    {
        cState.PauseTiming();
        kalvex::Store<unsigned char> aStore("bench resize");
        aStore.SetItemCount(iBytes);
        std::memset(aStore.Items(), 1, iBytes);
        cState.ResumeTiming();
        aStore.Resize(iBytes + 1);
        benchmark::DoNotOptimize(aStore.Items());
        cState.PauseTiming();
        aStore.Clear();
        cState.ResumeTiming();
    }
    cState.SetBytesProcessed(int64_t(cState.iterations()) * iBytes);
}
BENCHMARK(StoreResizeHundredMegabytes)->Unit(benchmark::kMillisecond);

void PlainMemcpyHundredMegabytes(benchmark::State &cState)
{
    const size_t iBytes = 100'000'000;
    std::vector<unsigned char> aFrom(iBytes, 1);
    for (auto _ : cState)
    {
        cState.PauseTiming();
        unsigned char *pTo = new unsigned char[iBytes + 1];
        cState.ResumeTiming();
        std::memcpy(pTo, aFrom.data(), iBytes);
        benchmark::DoNotOptimize(pTo);
        cState.PauseTiming();
        delete[] pTo;
        cState.ResumeTiming();
    }
    cState.SetBytesProcessed(int64_t(cState.iterations()) * int64_t(iBytes));
}
BENCHMARK(PlainMemcpyHundredMegabytes)->Unit(benchmark::kMillisecond);

/// The seconds since t0.
double Since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A new 340 MB store written once (allocation and first touch, so the page faults count),
// then malloc + memset of the same size in the same iteration; the ratio is store / malloc.
void FirstTouchOfLargeStore(benchmark::State &cState)
{
    constexpr uint32_t s_iBytes = 340u << 20;
    double fStore = 0, fMalloc = 0;
    for (auto _ : cState)
    {
        auto t0 = std::chrono::steady_clock::now();
        {
            kalvex::Store<unsigned char> aStore("bench first touch");
            aStore.SetItemCount(s_iBytes, false);
            std::memset(aStore.Items(), 1, s_iBytes);
            benchmark::DoNotOptimize(aStore.Items());
            fStore += Since(t0);
        }
        t0 = std::chrono::steady_clock::now();
        {
            auto *p = static_cast<unsigned char *>(std::malloc(s_iBytes));
            std::memset(p, 1, s_iBytes);
            benchmark::DoNotOptimize(p);
            fMalloc += Since(t0);
            std::free(p);
        }
    }
    const double n = double(cState.iterations());
    cState.counters["store ms"] = 1000.0 * fStore / n;
    cState.counters["malloc+memset ms"] = 1000.0 * fMalloc / n;
    cState.counters["store/malloc"] = fStore / fMalloc;
}
BENCHMARK(FirstTouchOfLargeStore)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
