// Building a dense quad grid through the mesh stores and accessors, its memory per vertex, and
// a corner walk through the inline accessors beside the same walk over plain arrays.
#include "support/TestMeshes.h"
#include "Mesh.h"
#include "foundation/MemoryAccount.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <vector>

namespace {

// BuildGrid fills a mesh of 2048 × 2048 quads for all three benchmarks here. The build benchmark
// makes a fresh grid in each iteration, while the two walks share one static WalkData, whose plain
// arrays are copied out of its mesh. Both walks therefore visit the same 16,777,216 corners in the
// same order, and their times can be compared directly.
constexpr unsigned s_iCells = 2048;          // faces per row and column
constexpr unsigned s_iPoints = s_iCells + 1; // vertices per row and column

class GridMesh : public kalvex::Mesh
{
public:
    GridMesh() : Mesh(typeQuad) {}
};

void BuildGrid(GridMesh &cMesh)
{
    cMesh.SetFaceCount(s_iCells * s_iCells);
    cMesh.SetVertexCount(s_iPoints * s_iPoints);
    cMesh.SetTCCount(s_iPoints * s_iPoints);
    kalvex::test::SetGridVertices(cMesh, s_iCells, 1.0f / float(s_iCells), true);
    kalvex::test::SetGridQuads(cMesh, s_iCells, true, 0xFFFFFFFF);
}

double PeakRSSMegabytes()
{
    rusage cUsage{};
    getrusage(RUSAGE_SELF, &cUsage);
    // This is the high-water mark of the whole process: it does not fall when a mesh is freed, and
    // it includes whatever ran earlier.
    return double(cUsage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void MeshBuildQuadGrid2048(benchmark::State &cState)
{
    double fBytesPerVertex = 0;
    for (auto _ : cState)
    {
        // Only the growth from here counts, so memory registered earlier, such as a grid kept by
        // Walk(), cancels out.
        const uint64_t iBefore = kalvex::detail::RegisteredMemoryTotal();
        auto pMesh = std::make_unique<GridMesh>();
        BuildGrid(*pMesh);
        fBytesPerVertex = double(kalvex::detail::RegisteredMemoryTotal() - iBefore) / double(pMesh->VertexCount());
        benchmark::DoNotOptimize(pMesh->VertexArray());
        cState.PauseTiming();
        // Freed by hand while the clock is stopped; left to the end of the scope, the destruction
        // would be timed.
        pMesh.reset();
        cState.ResumeTiming();
    }
    cState.counters["faces"] = double(s_iCells) * s_iCells;
    cState.counters["vertices"] = double(s_iPoints) * s_iPoints;
    cState.counters["bytes_per_vertex"] = fBytesPerVertex;
    cState.counters["peak_rss_MB"] = PeakRSSMegabytes();
}
BENCHMARK(MeshBuildQuadGrid2048)->Unit(benchmark::kMillisecond)->Iterations(3);

// The grid once, shared by the two walks, with a plain copy of its corner indices and records.
struct WalkData
{
    WalkData()
    {
        BuildGrid(m_cMesh);
        const unsigned iFaces = m_cMesh.FaceCount();
        // Corner k of face f goes to f * 4 + k, so corner 2 of face 3 is entry 14.
        m_aIndices.resize(size_t(iFaces) * 4);
        for (unsigned f = 0; f < iFaces; ++f)
            for (unsigned k = 0; k < 4; ++k)
                m_aIndices[size_t(f) * 4 + k] = m_cMesh.QuadIndex(f, k);
        // Whole vertex records are copied, not bare positions, so the plain walk strides over
        // records of the same size.
        m_aVertices.assign(m_cMesh.VertexArray(), m_cMesh.VertexArray() + m_cMesh.VertexCount());
    }
    GridMesh m_cMesh;
    std::vector<unsigned> m_aIndices;
    std::vector<kalvex::Vertex> m_aVertices;
};

WalkData &Walk()
{
    // Built on the first call, which each walk makes before its timed loop, so the construction is
    // not measured.
    static WalkData s_cData;
    return s_cData;
}

void MeshCornerWalkAccessors(benchmark::State &cState)
{
    const GridMesh &cMesh = Walk().m_cMesh;
    const unsigned iFaces = cMesh.FaceCount();
    for (auto _ : cState)
    {
        float fX = 0, fY = 0;
        for (unsigned f = 0; f < iFaces; ++f)
            for (unsigned k = 0; k < 4; ++k)
            {
                const kalvex::Vector &cPosition = cMesh.QuadVertexPosition(f, k);
                fX += cPosition.x;
                fY += cPosition.y;
            }
        // Using the sums keeps the compiler from dropping the loop as dead code.
        benchmark::DoNotOptimize(fX);
        benchmark::DoNotOptimize(fY);
    }
    // The product needs 64 bits: 256 passes over 16,777,216 corners already reach 2^32.
    cState.SetItemsProcessed(int64_t(cState.iterations()) * iFaces * 4);
}
BENCHMARK(MeshCornerWalkAccessors)->Unit(benchmark::kMillisecond);

void MeshCornerWalkPlainArrays(benchmark::State &cState)
{
    // Raw pointers taken once keep vector access out of the timed loop; they stay valid because
    // nothing resizes the vectors after construction.
    const unsigned *pIndices = Walk().m_aIndices.data();
    const kalvex::Vertex *pVertices = Walk().m_aVertices.data();
    const size_t iCorners = Walk().m_aIndices.size();
    for (auto _ : cState)
    {
        float fX = 0, fY = 0;
        for (size_t i = 0; i < iCorners; ++i)
        {
            const kalvex::Vertex &cVertex = pVertices[pIndices[i]];
            fX += cVertex.x;
            fY += cVertex.y;
        }
        benchmark::DoNotOptimize(fX);
        benchmark::DoNotOptimize(fY);
    }
    cState.SetItemsProcessed(int64_t(cState.iterations()) * int64_t(iCorners));
}
BENCHMARK(MeshCornerWalkPlainArrays)->Unit(benchmark::kMillisecond);

} // namespace
