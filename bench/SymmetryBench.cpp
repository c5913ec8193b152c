// Topological symmetry and unsubdivision on large levels: the symmetry walk over a
// million-quad level, the tangent-mirror table of level 3 above a 64 k-quad base (4 M faces),
// mirroring a sculpt layer with an offset on every vertex of that level (world plane and
// tangent space), and unsubdividing a 4 M-quad level. Times are the best of the iterations;
// peak memory is the growth of the resident size over the operation (Linux: the peak is reset
// before each), beside the bytes the framework's arrays registered at the end.
#include "BenchSupport.h"
#include "brush/Operations/VertexOperation.h"
#include "foundation/MemoryAccount.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "mesh/XGeometry.h"
#include "subdivision/SubdivisionSettings.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestMeshes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>

using namespace kalvex;
using kalvex::bench::PeakGrowth;

namespace {

/// A full level 0 of n × n quads centred on the origin (symmetric across x = 0), in a new
/// geometry, with its adjacency built.
XGeometry *GridGeometry(unsigned n)
{
    auto *pGeometry = new XGeometry();
    auto *pLevel = new XSubdivisionLevel(n * n, (n + 1) * (n + 1), 0u, 0u, true);
    test::SetGridVertices(*pLevel, n, 1.0f, false);
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        pLevel->SetVertexPosition(v, pLevel->VertexPosition(v) - Vector(0.5f * float(n), 0.5f * float(n), 0.0f));
    test::SetGridCorners(*pLevel, n, false);
    pLevel->BuildAdjacency(true);
    pGeometry->AddLevel(pLevel, false);
    return pGeometry;
}

/// Seeds on either side of x = 0 in the first row of an n × n grid.
void SeedGrid(XSubdivisionLevel &cLevel, unsigned n)
{
    if (!cLevel.InitSymmetry(n / 2 - 1, n / 2))
        std::abort();
}

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

/// Runs the timed call once per iteration after the untimed set-up, keeping the best time.
template <class Setup, class Call>
void Measure(benchmark::State &state, Setup fSetup, Call fCall)
{
    double fBest = 1e30, fPeak = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        fSetup();
        PeakGrowth cPeak;
        cPeak.Start();
        state.ResumeTiming();
        const auto tStart = std::chrono::steady_clock::now();
        fCall();
        const double fTime = Milliseconds(std::chrono::steady_clock::now() - tStart);
        state.PauseTiming();
        fPeak = std::max(fPeak, cPeak.Growth());
        fBest = std::min(fBest, fTime);
        state.ResumeTiming();
    }
    state.counters["best_ms"] = fBest;
    state.counters["peak_MB"] = fPeak;
    state.counters["registered_MB"] = double(detail::RegisteredMemoryTotal()) / (1024.0 * 1024.0);
}

void BM_InitSymmetry1MFaces(benchmark::State &state)
{
    detail::SubdivisionSettings::SetLevelMessages(false);
    std::unique_ptr<XGeometry> pGeometry(GridGeometry(1024));
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    Measure(state, [] {}, [&] { SeedGrid(*pLevel, 1024); });
    state.counters["faces"] = pLevel->FaceCount();
}
BENCHMARK(BM_InitSymmetry1MFaces)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Level 3 of a 256 × 256 base with its symmetry set up on the base.
struct Level3Fixture
{
    Level3Fixture()
    {
        detail::SubdivisionSettings::SetLevelMessages(false);
        m_pGeometry.reset(GridGeometry(256));
        XSubdivisionLevel *pBase = m_pGeometry->GetLowestLevel();
        SeedGrid(*pBase, 256);
        for (int i = 0; i < 3; ++i)
            if (!m_pGeometry->GetHighestLevel()->MapNextLevel(true))
                std::abort();
        m_pLevel = m_pGeometry->GetHighestLevel();
    }
    std::unique_ptr<XGeometry> m_pGeometry;
    XSubdivisionLevel *m_pLevel = nullptr;
};

void BM_PrepareTangentMirrorLevel3(benchmark::State &state)
{
    Level3Fixture cFixture;
    XSubdivisionLevel *pLevel = cFixture.m_pLevel;
    Measure(state, [&] { pLevel->m_aSymmetry.Clear(); }, [&] { pLevel->PrepareTangentMirror(); });
    state.counters["faces"] = pLevel->FaceCount();
}
BENCHMARK(BM_PrepareTangentMirrorLevel3)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MirrorLayerLevel3(benchmark::State &state)
{
    Level3Fixture cFixture;
    XSubdivisionLevel *pLevel = cFixture.m_pLevel;
    pLevel->PrepareTangentMirror();
    Layer3D *pLayer = cFixture.m_pGeometry->CreateSculptLayer(nullptr, nullptr);
    pLayer->LockToLevel(pLevel);
    LayerLevel *pData = pLayer->FindLayerLevel(pLevel);
    pData->SetVertexCount(pLevel->VertexCount());
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
    {
        pData->SetVertexData(v, v, 1.0f);
        pData->SetVertexDelta(v, v, Vector(0.001f * float(v % 7), 0.002f, 0.0f), false);
    }
    const int iAxis = int(state.range(0));
    std::unique_ptr<Operations::VertexOperation> pOperation;
    Measure(state, [&] { pOperation = std::make_unique<Operations::VertexOperation>(pLevel, pData); },
            [&] { pLevel->Mirror(*pOperation, pData, pData, 0, iAxis); });
    state.counters["vertices"] = pLevel->VertexCount();
}
BENCHMARK(BM_MirrorLayerLevel3)->Arg(0)->Arg(3)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Unsubdivide4MFaces(benchmark::State &state)
{
    detail::SubdivisionSettings::SetLevelMessages(false);
    std::unique_ptr<XGeometry> pGeometry;
    Measure(state, [&] { pGeometry.reset(GridGeometry(2048)); },
            [&] {
                if (!pGeometry->GetLowestLevel()->Unsubdivide())
                    std::abort();
            });
    state.counters["faces"] = 2048.0 * 2048.0;
}
BENCHMARK(BM_Unsubdivide4MFaces)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
