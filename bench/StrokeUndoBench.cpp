// The stroke records at sculpting sizes on a 1000 × 1000 quad grid (1 M faces, of the kernel's
// mesh class): one stroke point of a vertex operation whose brush covers about 2 000 vertices,
// undo and redo of a 500 000-vertex record with and without a sculpt layer, and the region
// normal update of 10 000 vertices on a 1 M and a 4 M face grid (which must not grow with the
// mesh). The memory blocks are summed before and after: the normal update keeps no per-vertex
// map.
#include "Block.h"
#include "PickHit.h"
#include "brush/Operations/NormalUpdater.h"
#include "brush/Operations/StrokeRecord.h"
#include "brush/Operations/VertexOperation.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "mesh/XMesh.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestMeshes.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

/// A cells × cells grid of unit quads on the class the kernel makes meshes of (a subdivision
/// level, whose adjacency reads are virtual), with normals.
std::unique_ptr<XMesh> MakeGrid(unsigned iCells)
{
    auto pMesh = std::make_unique<XSubdivisionLevel>(iCells * iCells, (iCells + 1) * (iCells + 1), 0u, 0u, true);
    kalvex::test::SetGridVertices(*pMesh, iCells, 1.0f, false);
    kalvex::test::SetGridQuads(*pMesh, iCells, false);
    pMesh->RecalculateNormals(true);
    return pMesh;
}

XMesh &Grid(unsigned iCells)
{
    static std::map<unsigned, std::unique_ptr<XMesh>> s_aGrids;
    std::unique_ptr<XMesh> &pGrid = s_aGrids[iCells];
    if (!pGrid)
        pGrid = MakeGrid(iCells);
    return *pGrid;
}

int64_t BlockBytes()
{
    int64_t iBytes = 0;
    for (const kalvex::Block *pBlock = kalvex::Block::Head(); pBlock; pBlock = pBlock->Next())
        iBytes += pBlock->Size();
    return iBytes;
}

/// One stroke of 200 dabs across the grid's middle with radius 25 (π × 25² ≈ 2 000 vertices).
void StrokeProcessPoint(benchmark::State &cState)
{
    kalvex::bench::QuietLog cLog;
    XMesh &cMesh = Grid(1000);
    constexpr unsigned iDabs = 200;
    unsigned iDab = 0;
    Operations::StrokeRecord cRecord;
    auto pOperation = std::make_unique<Operations::VertexOperation>(nullptr, &cRecord, 0);
    for (auto _ : cState)
    {
        if (iDab == iDabs)
        {
            cState.PauseTiming();
            pOperation = std::make_unique<Operations::VertexOperation>(nullptr, &cRecord, 0);
            cRecord = Operations::StrokeRecord();
            iDab = 0;
            cState.ResumeTiming();
        }
        // Cell (100 + 4 × dab, 500): dabs 4 apart, as a steady stroke lays them.
        kalvex::PickHit cHit;
        cHit.m_iFace = 500 * 1000 + 100 + 4 * iDab;
        cHit.m_pMesh = &cMesh;
        cHit.m_cPosition = kalvex::Vector(100.5f + 4.0f * float(iDab), 500.5f, 0.0f);
        benchmark::DoNotOptimize(pOperation->ProcessPoint(cHit, 25.0f, 1.0f, kalvex::Vector(), 0));
        ++iDab;
    }
}
BENCHMARK(StrokeProcessPoint)->Unit(benchmark::kMillisecond)->Iterations(400);

/// Undo then redo of a record of the first 500 000 vertices (rows 0 to 499), each moved by
/// (0, 0, 1); with a sculpt layer holding an entry for each.
void UndoRedoHalfMillion(benchmark::State &cState)
{
    kalvex::bench::QuietLog cLog;
    XMesh &cMesh = Grid(1000);
    constexpr unsigned iCount = 500000;
    std::unique_ptr<Layer3D> pLayer;
    LayerLevel *pData = nullptr;
    if (cState.range(0))
    {
        pLayer = std::make_unique<Layer3D>();
        pData = new LayerLevel();
        pLayer->m_pLevelData = pData;
        pData->m_pLayer = pLayer.get();
        pData->m_fTransparency = 1.0f;
        pData->SetVertexCount(iCount);
        for (unsigned v = 0; v < iCount; ++v)
            pData->SetVertexData(v, v, 1.0f);
    }
    Operations::VertexOperation cOperation(&cMesh, pData);
    for (unsigned v = 0; v < iCount; ++v)
        cOperation.AddVertex(v, cMesh.VertexPosition(v) + kalvex::Vector(0, 0, 1), v / 1001 * 1000 + v % 1001 % 1000);
    const int64_t iBefore = BlockBytes();
    for (auto _ : cState)
    {
        cOperation.ExecuteAndInvert();
        cOperation.ExecuteAndInvert();
    }
    cState.counters["block MB growth"] = double(BlockBytes() - iBefore) / 1048576.0;
}
BENCHMARK(UndoRedoHalfMillion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

/// The normals of a 100 × 100-vertex region in the grid's middle.
void UpdateNormalsTenThousand(benchmark::State &cState)
{
    kalvex::bench::QuietLog cLog;
    const unsigned iCells = unsigned(cState.range(0));
    XMesh &cMesh = Grid(iCells);
    const unsigned iRow = iCells + 1;
    const unsigned iFirst = iCells / 2 - 50;
    const int64_t iBefore = BlockBytes();
    for (auto _ : cState)
    {
        cState.PauseTiming();
        const uint32_t iMark = cMesh.CollectionID();
        for (unsigned y = iFirst; y < iFirst + 100; ++y)
            for (unsigned x = iFirst; x < iFirst + 100; ++x)
                cMesh.SetVertexStrokeID(y * iRow + x, iMark);
        cMesh.AdvanceCollectionID();
        cState.ResumeTiming();
        kalvex::AxisAlignedBoundingBox cBox;
        Operations::UpdateNormals(&cMesh, iFirst * iCells + iFirst, cBox);
        benchmark::DoNotOptimize(cBox);
    }
    cState.counters["block KB growth"] = double(BlockBytes() - iBefore) / 1024.0;
}
BENCHMARK(UpdateNormalsTenThousand)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
