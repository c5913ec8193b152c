// Appending to and resizing the framework's stores.
#include "Store.h"

#include <benchmark/benchmark.h>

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

} // namespace
