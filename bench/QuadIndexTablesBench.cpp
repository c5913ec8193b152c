// The static quad index tables: building each family for L = 0 to 11 (time and bytes), and
// reading an existing table from 1, 2 and 8 threads, which takes no lock.
#include "SubdivisionLevel.h"
#include "subdivision/QuadIndexTables.h"

#include <benchmark/benchmark.h>

namespace {

using kalvex::SubdivisionLevel;

using Request = const kalvex::Store<unsigned int> &(*)(unsigned);

// Times the build of table L alone: the tables below it exist, L itself is released first.
void BuildTable(benchmark::State &cState, Request pRequest, unsigned iEntriesPerSide)
{
    const unsigned L = unsigned(cState.range(0));
    for (auto _ : cState)
    {
        cState.PauseTiming();
        kalvex::detail::ReleaseQuadIndexTables();
        if (L > 0)
            pRequest(L - 1);
        cState.ResumeTiming();
        benchmark::DoNotOptimize(&pRequest(L));
    }
    const double fSide = double((1u << L) + iEntriesPerSide);
    cState.counters["bytes"] = fSide * fSide * 4.0;
    cState.SetItemsProcessed(int64_t(cState.iterations()) * int64_t(fSide * fSide));
    kalvex::detail::ReleaseQuadIndexTables();
}

void BM_BuildQuadIndexTable(benchmark::State &cState)
{
    BuildTable(cState, &SubdivisionLevel::QuadIndexTable, 0);
}

// The inverted and vertex tables are timed with their quad index table already built.
void BM_BuildInvertedQuadIndexTable(benchmark::State &cState)
{
    const unsigned L = unsigned(cState.range(0));
    for (auto _ : cState)
    {
        cState.PauseTiming();
        kalvex::detail::s_aInvertedQuadIndexTables.Release();
        SubdivisionLevel::QuadIndexTable(L);
        if (L > 0)
            SubdivisionLevel::InvertedQuadIndexTable(L - 1);
        cState.ResumeTiming();
        benchmark::DoNotOptimize(&SubdivisionLevel::InvertedQuadIndexTable(L));
    }
    const double fEntries = double(1u << L) * double(1u << L);
    cState.counters["bytes"] = fEntries * 4.0;
    cState.SetItemsProcessed(int64_t(cState.iterations()) * int64_t(fEntries));
    kalvex::detail::ReleaseQuadIndexTables();
}

void BM_BuildQuadVertexIndexTable(benchmark::State &cState)
{
    const unsigned L = unsigned(cState.range(0));
    for (auto _ : cState)
    {
        cState.PauseTiming();
        kalvex::detail::s_aQuadVertexIndexTables.Release();
        SubdivisionLevel::QuadIndexTable(L);
        if (L > 0)
            SubdivisionLevel::QuadVertexIndexTable(L - 1);
        cState.ResumeTiming();
        benchmark::DoNotOptimize(&SubdivisionLevel::QuadVertexIndexTable(L));
    }
    const double fSide = double((1u << L) + 1);
    cState.counters["bytes"] = fSide * fSide * 4.0;
    cState.SetItemsProcessed(int64_t(cState.iterations()) * int64_t(fSide * fSide));
    kalvex::detail::ReleaseQuadIndexTables();
}

// Existing tables, as the sculpt kernels request them per face: an index into the list.
void BM_ReadExistingTable(benchmark::State &cState)
{
    if (cState.thread_index() == 0)
        SubdivisionLevel::QuadVertexIndexTable(8);
    unsigned L = 0;
    for (auto _ : cState)
    {
        benchmark::DoNotOptimize(&SubdivisionLevel::QuadVertexIndexTable(L));
        L = (L + 1) & 7;
    }
}

} // namespace

BENCHMARK(BM_BuildQuadIndexTable)->DenseRange(0, 11)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildInvertedQuadIndexTable)->DenseRange(0, 11)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildQuadVertexIndexTable)->DenseRange(0, 11)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadExistingTable)->Threads(1)->Threads(2)->Threads(8);
