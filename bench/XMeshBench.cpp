// The concrete mesh's derived data on large meshes: the adjacency build of a 1024 × 1024
// quad grid on one core, and the texture-coordinate bounds of 4 M coordinates.
#include "LogFile.h"
#include "mesh/XMesh.h"
#include "support/TestMeshes.h"

#include <benchmark/benchmark.h>

#include <QtCore/QBuffer>

#include <omp.h>

#include <memory>

namespace {

constexpr unsigned s_iCells = 1024;          // quads per row and column
constexpr unsigned s_iPoints = s_iCells + 1; // vertices per row and column
constexpr unsigned s_iCoordinates = 4u << 20;

/// The build logs a few lines per run; keep them out of the figures.
class QuietLog
{
public:
    QuietLog()
    {
        m_cBuffer.open(QIODevice::ReadWrite);
        m_pLog = std::make_unique<kalvex::utils::LogFile>(&m_cBuffer, true);
    }

private:
    QBuffer m_cBuffer;
    std::unique_ptr<kalvex::utils::LogFile> m_pLog;
};

void BuildGrid(XMesh &cMesh)
{
    cMesh.SetVertexCount(s_iPoints * s_iPoints);
    cMesh.SetFaceCount(s_iCells * s_iCells);
    kalvex::test::SetGridCorners(cMesh, s_iCells, false);
}

void BM_AdjacencyQuadGrid(benchmark::State &cState)
{
    omp_set_num_threads(1);
    XMesh::s_bDetailedLogging = false;
    XMesh cMesh;
    BuildGrid(cMesh);
    for (auto _ : cState)
    {
        QuietLog cLog;
        cMesh.BuildAdjacency(true);
        benchmark::DoNotOptimize(cMesh.m_iOpenEdgeCount);
    }
    cState.counters["faces"] = double(cMesh.FaceCount());
    cState.counters["open_edges"] = double(cMesh.m_iOpenEdgeCount);
    cState.counters["transient_bytes"] = double((uint64_t(cMesh.VertexCount()) + cMesh.FaceCount()) * 3 * 4);
}
BENCHMARK(BM_AdjacencyQuadGrid)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TCBounds4M(benchmark::State &cState)
{
    XMesh::s_bDetailedLogging = false;
    XMesh cMesh;
    cMesh.SetTCCount(s_iCoordinates);
    for (unsigned i = 0; i < s_iCoordinates; ++i)
        cMesh.VertexTC(i) = kalvex::TC(float(i % 2048) / 1024.0f, float(i / 2048) / 2048.0f);
    for (auto _ : cState)
        benchmark::DoNotOptimize(cMesh.CalculateTCBounds());
    cState.counters["coordinates"] = double(s_iCoordinates);
    cState.counters["tiles_u"] = double(cMesh.IntegerTCBox(false).high.x - cMesh.IntegerTCBox(false).low.x);
}
BENCHMARK(BM_TCBounds4M)->Unit(benchmark::kMillisecond);

} // namespace
