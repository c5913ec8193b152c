// Sculpt layers of a geometry: fading a layer (its offsets applied to the level, then the
// level's normals) and merging one layer into another.
#include "BenchSupport.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestMeshes.h"

#include <QtCore/QBuffer>

#include <benchmark/benchmark.h>

#include <memory>

using kalvex::bench::QuietLog;

namespace {

constexpr unsigned s_iRecords = 1u << 20; // about 1 M
constexpr unsigned s_iGrid = 2048;        // 2048² ≈ 4 M faces

/// A geometry whose one level is a grid of about 4 M quads.
struct GridGeometry
{
    GridGeometry()
    {
        const unsigned n = s_iGrid;
        auto *pLevel = new XSubdivisionLevel(n * n, (n + 1) * (n + 1), 0, 0, true);
        kalvex::test::SetGridVertices(*pLevel, n, 1.0f, false);
        kalvex::test::SetGridCorners(*pLevel, n, false);
        pLevel->BuildAdjacency(true);
        m_pGeometry->AddLevel(pLevel, false);
        m_pLevel = pLevel;
    }
    /// A layer with a finished record on every iStride-th vertex from iFirst.
    Layer3D *Layer(unsigned iFirst, unsigned iStride)
    {
        Layer3D *pLayer = m_pGeometry->CreateSculptLayer(nullptr, nullptr);
        LayerLevel *pEntry = pLayer->FindLayerLevel(m_pLevel);
        pEntry->SetVertexCount(s_iRecords);
        for (unsigned r = 0; r < s_iRecords; ++r)
        {
            LayerLevel::VertexData &cRecord = pEntry->m_aRecords[r];
            cRecord.m_iVertex = iFirst + r * iStride;
            cRecord.m_vDelta = kalvex::Vector(0.0f, 0.0f, 0.01f * float(r % 7));
            cRecord.m_fMask = 1.0f;
        }
        return pLayer;
    }

    QuietLog m_cQuiet;
    std::unique_ptr<kalvex::XGeometry> m_pGeometry = std::make_unique<kalvex::XGeometry>();
    XSubdivisionLevel *m_pLevel = nullptr;
};

void BM_FadeLayer(benchmark::State &state)
{
    GridGeometry g;
    Layer3D *pLayer = g.Layer(0, 4);
    pLayer->LockToLevel(g.m_pLevel);
    float fTransparency = 1.0f;
    for (auto _ : state)
    {
        fTransparency = fTransparency == 1.0f ? 0.5f : 1.0f;
        pLayer->ChangeTransparency(fTransparency, true, false);
    }
    state.counters["faces"] = double(g.m_pLevel->FaceCount());
    state.counters["records"] = double(s_iRecords);
}
BENCHMARK(BM_FadeLayer)->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_MergeLayers(benchmark::State &state)
{
    GridGeometry g;
    // Half of the source's vertices are the target's, half are new to it.
    Layer3D *pTarget = g.Layer(0, 2);
    Layer3D *pSource = g.Layer(0, 3);
    LayerLevel *pEntry = pTarget->FindLayerLevel(g.m_pLevel);
    kalvex::Store<LayerLevel::VertexData> aSaved("bench saved records");
    pEntry->m_aRecords.Copy(aSaved);
    double fMerged = 0.0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(pTarget->MergeFrom(pSource, 0.5f));
        fMerged = double(pEntry->VertexCount());
        state.PauseTiming();
        aSaved.Copy(pEntry->m_aRecords);
        pEntry->m_iRecordCount = s_iRecords;
        state.ResumeTiming();
    }
    state.counters["merged"] = fMerged;
}
BENCHMARK(BM_MergeLayers)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
