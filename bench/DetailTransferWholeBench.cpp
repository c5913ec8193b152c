// The whole detail transfer onto a target of 1 M vertices (a 999 × 999 grid) from a source whose
// working level has 10,000 faces (a 100 × 100 grid at ten times the spacing, waved and lifted),
// with all three samplers: the level's positions, one sculpt layer and the joint weights of two
// joints.
//   BM_WholeTransfer/<threads>: the run (preparation, transfer loop, finish) on 1 or 2 threads,
//     its transfer loop (the "Transfer details" timer) split into location and sampling: the
//     same vertices located alone in the same run (the transfer node's closest point, as in
//     BM_TransferClosestPoint) give the location, the rest of the loop is the samplers' work.
//     The 2-thread case also prints the speed-up of its loop and run over the 1-thread case.
//     The scene is made afresh for every run, untimed.
#include "BenchSupport.h"

#include "Bakeworks/AttributeTransfer.h"
#include "Rovez/MeshBoneData.h"

#include "Kernel.h"
#include "LayerMeshData.h"
#include "SubdivisionLevel.h"
#include "SurfacePoint.h"
#include "Timer.h"
#include "TransformationPalette.h"
#include "scene/SceneTestSupport.h"

#include <omp.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>

using namespace kalvex;

namespace {

constexpr unsigned s_iTargetQuads = 999; // (999 + 1)² vertices
constexpr unsigned s_iSourceQuads = 100;
constexpr float s_fSourceSpacing = float(s_iTargetQuads) / float(s_iSourceQuads);

test::PlainMesh WavedSource()
{
    test::PlainMesh m = test::Grid(s_iSourceQuads, s_iSourceQuads);
    for (Vector &p : m.m_aPositions)
        p = Vector(p.x * s_fSourceSpacing, p.y * s_fSourceSpacing,
                   0.5f + std::sin(p.x * 0.4f) * std::cos(p.y * 0.3f));
    return m;
}

// One sculpt layer moving every source vertex up by a small amount that varies over the grid.
void AddSourceLayer(SubdivisionLevel &cLevel)
{
    LayerMeshData *pLayer = cLevel.AddLayer();
    if (!pLayer)
        return;
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
    {
        const unsigned iRecord = pLayer->LayerVertexIndex(v, true);
        pLayer->SetVertexData(iRecord, v, 1.0f);
        pLayer->SetVertexDelta(iRecord, v, Vector(0.0f, 0.0f, 0.01f * float(v % 7)), false);
    }
    pLayer->FinishChanges();
}

// Two joints whose weights blend across the grid.
bool WeighSource(SubdivisionLevel &cLevel)
{
    auto *pData = dynamic_cast<MeshBoneData *>(cLevel.ChildByClass(MeshBoneData::StaticClass(), true));
    if (!pData || !pData->m_pSkeleton || unsigned(pData->m_aVertexData.size()) != cLevel.VertexCount())
        return false;
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
    {
        const float t = std::clamp(cLevel.VertexPosition(v).x / float(s_iTargetQuads), 0.0f, 1.0f);
        MeshBoneData::VertexData &r = pData->m_aVertexData[v];
        r.m_aBones[0] = 1;
        r.m_aWeights[0] = 1.0f - t;
        r.m_aBones[1] = 2;
        r.m_aWeights[1] = t;
    }
    return true;
}

double TransferLoopSeconds()
{
    const General::Timer::StatTable &aStats = General::Timer::s_aStats;
    for (unsigned i = 0; i < aStats.ItemCount(); ++i)
        if (aStats[i].m_pName && std::strcmp(aStats[i].m_pName, "Transfer details") == 0)
            return double(aStats[i].m_iTotal) * 1e-9;
    return 0.0;
}

struct OneThreadFigures
{
    double m_fLoop = 0.0;
    double m_fRun = 0.0;
};
OneThreadFigures s_cOneThread;

void BM_WholeTransfer(benchmark::State &state)
{
    bench::QuietLog cQuiet;
    const int iThreads = int(state.range(0));
    const int iPrevious = omp_get_max_threads();
    omp_set_num_threads(iThreads);
    double fRun = 1e9, fLoop = 1e9, fLocate = 1e9;
    long iLocated = 0;
    unsigned iVertices = 0, iWorkingFaces = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        test::SceneFixture cScene;
        XGeometry *pTarget = cScene.AddGeometry(test::Grid(s_iTargetQuads, s_iTargetQuads), 1);
        XGeometry *pSource = cScene.AddGeometry(WavedSource(), 1);
        SubdivisionLevel &S = *pSource->LowestLevel();
        AddSourceLayer(S);
        if (!WeighSource(S))
        {
            state.SkipWithError("the source got no joint weights");
            break;
        }
        SubdivisionLevel &T = *pTarget->HighestLevel();
        iVertices = T.VertexCount();
        iWorkingFaces = S.FaceCount();

        // Location alone, of the vertices the transfer is about to locate.
        AttributeTransfer cLocator;
        cLocator.m_iMethod.SetValue(0, Attribute::tfSilent);
        cLocator.m_fSearchDistance.SetValue(4.0f, Attribute::tfSilent);
        SurfacePoint cWarm;
        cLocator.LocateSource(&T, T.VertexPosition(0), T.VertexNormal(0), &S, cWarm); // builds the picker
        const int n = int(T.VertexCount());
        auto t0 = std::chrono::steady_clock::now();
        long iHits = 0;
#pragma omp parallel for schedule(static) reduction(+ : iHits)
        for (int i = 0; i < n; ++i)
        {
            SurfacePoint c;
            iHits += cLocator.LocateSource(&T, T.VertexPosition(unsigned(i)), T.VertexNormal(unsigned(i)), &S, c) ? 1 : 0;
        }
        fLocate = std::min(fLocate, bench::SecondsSince(t0));
        iLocated = iHits;

        AttributeTransfer cNode;
        cNode.m_pTarget.SetValue(pTarget, Attribute::tfSilent);
        cNode.m_pSource.SetValue(pSource, Attribute::tfSilent);
        cNode.m_iMethod.SetValue(0, Attribute::tfSilent);
        cNode.m_fSearchDistance.SetValue(4.0f, Attribute::tfSilent);
        cNode.m_iSubdivideTargetTo.SetValue(1, Attribute::tfSilent);
        cNode.m_bTransferSculptLayers.SetValue(true, Attribute::tfSilent);
        cNode.m_bTransferJointWeights.SetValue(true, Attribute::tfSilent);
        General::Timer::ResetAll();
        state.ResumeTiming();

        t0 = std::chrono::steady_clock::now();
        try
        {
            cNode.Run();
        }
        catch (Error *pError)
        {
            state.SkipWithError(pError->Message().toStdString().c_str());
            pError->Discard();
            break;
        }
        fRun = std::min(fRun, bench::SecondsSince(t0));
        fLoop = std::min(fLoop, TransferLoopSeconds());

        state.PauseTiming();
        if (!pTarget->ChildByClass(TransformationPalette::StaticClass(), 0u) || pTarget->LayerCount() == 0)
            state.SkipWithError("a sampler wrote nothing");
        state.ResumeTiming();
    }
    omp_set_num_threads(iPrevious);
    if (iThreads == 1)
        s_cOneThread = {fLoop, fRun};
    state.counters["target vertices"] = double(iVertices);
    state.counters["working faces"] = double(iWorkingFaces);
    state.counters["located"] = double(iLocated);
    state.counters["run s"] = fRun;
    state.counters["transfer loop s"] = fLoop;
    state.counters["location s"] = fLocate;
    state.counters["sampling s"] = fLoop - fLocate;
    state.counters["location Mvert/s"] = double(iVertices) / fLocate * 1e-6;
    if (iThreads == 2 && s_cOneThread.m_fLoop > 0.0)
    {
        state.counters["loop speed-up"] = s_cOneThread.m_fLoop / fLoop;
        state.counters["run speed-up"] = s_cOneThread.m_fRun / fRun;
    }
}
BENCHMARK(BM_WholeTransfer)->Arg(1)->Arg(2)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
