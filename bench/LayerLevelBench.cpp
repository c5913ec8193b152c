// Sculpt-layer level data: merging a stroke's pending records, the whole-level passes that
// show or hide a layer and its mask, and the record lookup that every dab makes.
#include "BenchSupport.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QBuffer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

using kalvex::bench::QuietLog;

namespace {

constexpr unsigned s_iRecords = 1u << 20;      // about 1 M
constexpr unsigned s_iLevelVertices = 4u << 20; // about 4 M

/// A level with iVertices vertices and a layer whose data has a finished record on every
/// fourth vertex.
struct LayerOnLevel
{
    explicit LayerOnLevel(unsigned iVertices)
    {
        m_cLevel.SetVertexCount(iVertices);
        m_cLayer.m_pLevelData = m_pData;
        m_pData->m_pLevel = &m_cLevel;
        m_pData->m_pLayer = &m_cLayer;
        m_pData->SetVertexCount(s_iRecords);
        for (unsigned i = 0; i < s_iRecords; ++i)
        {
            m_pData->m_aRecords[i].m_iVertex = 4 * i;
            m_pData->m_aRecords[i].m_fMask = 0.5f;
            m_pData->m_aRecords[i].m_vDelta = kalvex::Vector(0.0f, 0.01f, 0.0f);
        }
    }

    XSubdivisionLevel m_cLevel;
    Layer3D m_cLayer;
    LayerLevel *m_pData = new LayerLevel();
};

// 1 M pending records (odd vertices, in random order) into 1 M finished ones (even vertices).
void BM_FinishChanges(benchmark::State &cState)
{
    QuietLog cQuiet;
    std::vector<unsigned> aOdd(s_iRecords);
    for (unsigned i = 0; i < s_iRecords; ++i)
        aOdd[i] = 2 * i + 1;
    std::shuffle(aOdd.begin(), aOdd.end(), std::mt19937(17));
    for (auto _ : cState)
    {
        cState.PauseTiming();
        LayerLevel cData;
        cData.SetVertexCount(s_iRecords);
        for (unsigned i = 0; i < s_iRecords; ++i)
            cData.m_aRecords[i].m_iVertex = 2 * i;
        for (unsigned iVertex : aOdd)
            cData.LayerVertexIndex(iVertex, true);
        cState.ResumeTiming();
        benchmark::DoNotOptimize(cData.FinishChanges());
        cState.PauseTiming();
        if (cData.VertexCount() != 2 * s_iRecords)
            cState.SkipWithError("merge lost records");
        cState.ResumeTiming();
    }
}
BENCHMARK(BM_FinishChanges)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ApplyToLevel(benchmark::State &cState)
{
    LayerOnLevel cSetup(s_iLevelVertices);
    float fFactor = 1.0f;
    for (auto _ : cState)
    {
        cSetup.m_pData->ApplyToLevel(fFactor);
        fFactor = -fFactor;
    }
}
BENCHMARK(BM_ApplyToLevel)->Unit(benchmark::kMillisecond);

void BM_ShowMaskOnLevel(benchmark::State &cState)
{
    LayerOnLevel cSetup(s_iLevelVertices);
    for (auto _ : cState)
        cSetup.m_pData->ShowMaskOnLevel();
}
BENCHMARK(BM_ShowMaskOnLevel)->Unit(benchmark::kMillisecond);

// 10 M look-ups of random vertices, a quarter of which have a record.
void BM_LayerVertexIndex(benchmark::State &cState)
{
    LayerOnLevel cSetup(s_iLevelVertices);
    constexpr unsigned s_iLookups = 10000000;
    std::vector<unsigned> aVertices(s_iLookups);
    std::mt19937 cRandom(29);
    for (unsigned &iVertex : aVertices)
        iVertex = cRandom() % s_iLevelVertices;
    for (auto _ : cState)
    {
        unsigned iFound = 0;
        for (unsigned iVertex : aVertices)
            iFound += cSetup.m_pData->LayerVertexIndex(iVertex, false) != ~0u;
        benchmark::DoNotOptimize(iFound);
    }
    cState.counters["per_lookup"] =
        benchmark::Counter(double(s_iLookups), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayerVertexIndex)->Unit(benchmark::kMillisecond);

} // namespace
