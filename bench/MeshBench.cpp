// Building a dense quad grid through the mesh stores and accessors, its memory per vertex, and
// a corner walk through the inline accessors beside the same walk over plain arrays.
#include "Mesh.h"
#include "app/MemoryAccount.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <vector>

namespace {

constexpr unsigned s_iCells = 2048;          // faces per row and column
constexpr unsigned s_iPoints = s_iCells + 1; // vertices per row and column

class GridMesh : public kalvex::Mesh
{
public:
    GridMesh() : Mesh(typeQuad) {}
};

// Quad (x, y) has corners (x, y), (x + 1, y), (x + 1, y + 1), (x, y + 1); side k runs from
// corner k to corner k + 1, so its neighbour across side k meets it with side (k + 2) mod 4.
void BuildGrid(GridMesh &cMesh)
{
    cMesh.SetFaceCount(s_iCells * s_iCells);
    cMesh.SetVertexCount(s_iPoints * s_iPoints);
    cMesh.SetTCCount(s_iPoints * s_iPoints);
    const float fStep = 1.0f / float(s_iCells);
    for (unsigned y = 0; y < s_iPoints; ++y)
        for (unsigned x = 0; x < s_iPoints; ++x)
        {
            const unsigned v = y * s_iPoints + x;
            cMesh.SetVertexPosition(v, kalvex::Vector(float(x) * fStep, float(y) * fStep, 0.0f));
            cMesh.SetVertexNormal(v, kalvex::Vector(0.0f, 0.0f, 1.0f));
            cMesh.VertexTC(v) = kalvex::TC(float(x) * fStep, float(y) * fStep);
        }
    for (unsigned y = 0; y < s_iCells; ++y)
        for (unsigned x = 0; x < s_iCells; ++x)
        {
            const unsigned f = y * s_iCells + x;
            const unsigned v = y * s_iPoints + x;
            const unsigned aCorners[4] = {v, v + 1, v + 1 + s_iPoints, v + s_iPoints};
            for (unsigned k = 0; k < 4; ++k)
            {
                cMesh.SetQuadIndex(f, k, aCorners[k]);
                cMesh.SetQuadTCI(f, k, aCorners[k]);
            }
            const unsigned iNone = 0xFFFFFFFF;
            cMesh.SetQuadAdjacency(f, 0, y > 0 ? 4 * (f - s_iCells) + 2 : iNone);
            cMesh.SetQuadAdjacency(f, 1, x + 1 < s_iCells ? 4 * (f + 1) + 3 : iNone);
            cMesh.SetQuadAdjacency(f, 2, y + 1 < s_iCells ? 4 * (f + s_iCells) + 0 : iNone);
            cMesh.SetQuadAdjacency(f, 3, x > 0 ? 4 * (f - 1) + 1 : iNone);
        }
}

double PeakRSSMegabytes()
{
    rusage cUsage{};
    getrusage(RUSAGE_SELF, &cUsage);
    return double(cUsage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void MeshBuildQuadGrid2048(benchmark::State &cState)
{
    double fBytesPerVertex = 0;
    for (auto _ : cState)
    {
        const uint64_t iBefore = kalvex::detail::RegisteredMemoryTotal();
        auto pMesh = std::make_unique<GridMesh>();
        BuildGrid(*pMesh);
        fBytesPerVertex = double(kalvex::detail::RegisteredMemoryTotal() - iBefore) / double(pMesh->VertexCount());
        benchmark::DoNotOptimize(pMesh->VertexArray());
        cState.PauseTiming();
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
        m_aIndices.resize(size_t(iFaces) * 4);
        for (unsigned f = 0; f < iFaces; ++f)
            for (unsigned k = 0; k < 4; ++k)
                m_aIndices[size_t(f) * 4 + k] = m_cMesh.QuadIndex(f, k);
        m_aVertices.assign(m_cMesh.VertexArray(), m_cMesh.VertexArray() + m_cMesh.VertexCount());
    }
    GridMesh m_cMesh;
    std::vector<unsigned> m_aIndices;
    std::vector<kalvex::Vertex> m_aVertices;
};

WalkData &Walk()
{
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
        benchmark::DoNotOptimize(fX);
        benchmark::DoNotOptimize(fY);
    }
    cState.SetItemsProcessed(int64_t(cState.iterations()) * iFaces * 4);
}
BENCHMARK(MeshCornerWalkAccessors)->Unit(benchmark::kMillisecond);

void MeshCornerWalkPlainArrays(benchmark::State &cState)
{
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
