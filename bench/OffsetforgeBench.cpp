// The strong smoothing of a 10,201-vertex plate (100 × 100 quads) over 100 steps, once per
// weight type, and flattening a geometry with 1,002,001 texture coordinates into its layout.
#include "BenchSupport.h"
#include "Offsetforge/Offsetforge.h"
#include "mesh/XGeometry.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestMeshes.h"
#include "unwrapper/UnwrapOperation.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace kalvex;

using kalvex::bench::QuietLog;

namespace {

/// An n × n grid of quads with one texture coordinate per vertex when asked, and its sides
/// linked.
XSubdivisionLevel *Grid(unsigned n, bool bTCs)
{
    // A row of n quads has n + 1 vertices: n = 100 gives 101 × 101 = 10,201, n = 1000 gives
    // 1,002,001.
    const unsigned iVertices = (n + 1) * (n + 1);
    auto *pLevel = new XSubdivisionLevel(n * n, iVertices, 0u, bTCs ? iVertices : 0u, true);
    // The texture coordinate component is added before SetGridCorners is asked to fill the corners
    // with it.
    if (bTCs)
        pLevel->AddFaceComponent(Topology::compTCI);
    test::SetGridVertices(*pLevel, n, 1.0f / float(n), bTCs);
    test::SetGridCorners(*pLevel, n, bTCs);
    // Comes last because the sides are linked from the corners set above.
    pLevel->BuildAdjacency(true);
    return pLevel;
}

void StrongSmooth(benchmark::State &cState)
{
    QuietLog cQuiet;
    std::unique_ptr<XSubdivisionLevel> pLevel(Grid(100, false));
    Offsetforge cNode;
    cNode.m_iSteps.SetValue(100, Attribute::tfSilent);
    cNode.m_iWeightType.SetValue(int(cState.range(0)), Attribute::tfSilent);
    cNode.m_fStrength.SetValue(0.5f, Attribute::tfSilent);
    cNode.m_iLock.SetValue(1, Attribute::tfSilent);
    cNode.m_fVolumeFactor.SetValue(0.5f, Attribute::tfSilent);
    cNode.m_fLockWeight.SetValue(0.5f, Attribute::tfSilent);
    cNode.m_fEdgeWeight.SetValue(0.5f, Attribute::tfSilent);
    // The plate is built once per run, so each iteration smooths the level as the previous one
    // left it.
    for (auto _ : cState)
        cNode.StrongSmooth(*pLevel);
    cState.counters["vertices"] = double(pLevel->VertexCount());
}
// Four runs, with weight types 0, 1, 2 and 3 read through range(0).
BENCHMARK(StrongSmooth)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void Flatten(benchmark::State &cState)
{
    QuietLog cQuiet;
    auto pScene = std::make_unique<XScene>();
    detail::MakeSceneCurrent(pScene.get());
    auto *pGeometry = new XGeometry();
    pGeometry->AddLevel(Grid(1000, true), false);
    pScene->AddGeometry(pGeometry, nullptr);
    for (auto _ : cState)
    {
        // A new operation for each iteration, since ExecuteAndInvert switches it between
        // flattening and undoing.
        UnwrapOperation cOperation;
        cOperation.m_pGeometry = pGeometry;
        cOperation.m_cBox = AxisAlignedBoundingBox(Vector(-0.5f, -0.5f, 0.0f), Vector(0.5f, 0.5f, 0.0f));
        cOperation.m_bFlattenCommand = true;
        cOperation.ExecuteAndInvert();
        // The undo stays off the clock, yet it must run so that the next iteration again starts
        // from an unflattened geometry.
        cState.PauseTiming();
        cOperation.ExecuteAndInvert(); // the unflatten removes the flat geometry
        cState.ResumeTiming();
    }
    // Read before the reset, while the scene that was given pGeometry still exists.
    cState.counters["texture coordinates"] = double(pGeometry->LowestLevel()->TCCount());
    pScene.reset();
    // Clears the current scene so that no pointer to the destroyed one stays behind for later
    // benchmarks.
    detail::MakeSceneCurrent(nullptr);
}
BENCHMARK(Flatten)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
