// Scene-wide face operations on a 4 M-face level: "Hide all" with the execution of its undo
// record, and selecting all faces; and resolving level identifiers in a scene of 1,000
// geometries. The interface is the built-in one: operations execute and are not stored.
#include "BenchSupport.h"
#include "mesh/XGeometry.h"
#include "objectmodel/SceneServices.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestMeshes.h"

#include <QtCore/QBuffer>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

using namespace kalvex;

using kalvex::bench::QuietLog;

namespace {

/// An n × n grid of quads.
XSubdivisionLevel *Grid(unsigned n)
{
    const unsigned iVertices = (n + 1) * (n + 1);
    auto *pLevel = new XSubdivisionLevel(n * n, iVertices, 0u, 0u, true);
    test::SetGridVertices(*pLevel, n, 1.0f, false);
    test::SetGridCorners(*pLevel, n, false);
    pLevel->m_iRecordedFaceCount = pLevel->FaceCount();
    return pLevel;
}

/// A current scene holding the geometries, each with one grid level of n × n quads.
struct BenchScene
{
    BenchScene(unsigned iGeometries, unsigned n)
    {
        detail::MakeSceneCurrent(m_pScene.get());
        for (unsigned i = 0; i < iGeometries; ++i)
        {
            auto *pGeometry = new XGeometry();
            pGeometry->AddLevel(Grid(n), false);
            m_pScene->AddGeometry(pGeometry, nullptr);
        }
    }
    ~BenchScene()
    {
        m_pScene.reset();
        detail::MakeSceneCurrent(nullptr);
    }

    QuietLog m_cQuiet;
    std::unique_ptr<XScene> m_pScene = std::make_unique<XScene>();
};

void ShowEveryFace(XSubdivisionLevel &cLevel)
{
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        cLevel.SetFaceVisible(f, true);
    cLevel.m_iHiddenFaceCount = 0;
}

// 2048 × 2048 = 4,194,304 faces.
constexpr unsigned s_iLargeGrid = 2048;

void BM_HideAll(benchmark::State &cState)
{
    BenchScene cScene(1, s_iLargeGrid);
    XSubdivisionLevel &cLevel = *dynamic_cast<XGeometry *>(cScene.m_pScene->Geometry(0))->GetLowestLevel();
    for (auto _ : cState)
    {
        cState.PauseTiming();
        ShowEveryFace(cLevel);
        cState.ResumeTiming();
        cScene.m_pScene->HideFaces(true, nullptr);
    }
    cState.counters["faces"] = double(cLevel.FaceCount());
}
BENCHMARK(BM_HideAll)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SelectAllFaces(benchmark::State &cState)
{
    BenchScene cScene(1, s_iLargeGrid);
    XSubdivisionLevel &cLevel = *dynamic_cast<XGeometry *>(cScene.m_pScene->Geometry(0))->GetLowestLevel();
    bool bSelect = true;
    for (auto _ : cState)
    {
        cScene.m_pScene->SelectAllFaces(bSelect);
        bSelect = !bSelect;
    }
    cState.counters["faces"] = double(cLevel.FaceCount());
}
BENCHMARK(BM_SelectAllFaces)->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_LevelByID(benchmark::State &cState)
{
    BenchScene cScene(1000, 1);
    std::vector<int> aIDs;
    std::mt19937 cRandom(7);
    for (int i = 0; i < 1000000; ++i)
    {
        auto *pGeometry = dynamic_cast<XGeometry *>(cScene.m_pScene->Geometry(unsigned(cRandom() % 1000)));
        aIDs.push_back(cScene.m_pScene->LevelID(pGeometry->GetLowestLevel()));
    }
    for (auto _ : cState)
        for (int iID : aIDs)
            benchmark::DoNotOptimize(XScene::LevelByID(iID));
    cState.counters["lookups"] = double(aIDs.size());
}
BENCHMARK(BM_LevelByID)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
