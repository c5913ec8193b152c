// The per-mesh kernels that sculpting and painting run often: vertex normals over 1 M quads
// with 1, 2 and 8 threads, and 1 against 8 threads alternating in one run (best times and
// the speed-up), one texture-coordinate smoothing pass and the expanded coordinates of a
// 1 M-face UV grid, and the polygon list of 200 k pentagons.
#include "mesh/XMesh.h"
#include "support/TestMeshes.h"

#include <benchmark/benchmark.h>

#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace {

constexpr unsigned s_iGrid = 1000; // 1000 × 1000 quads

/// An n × n grid of quads, gently curved, with one coordinate per vertex and its side links.
std::unique_ptr<XMesh> QuadGrid(unsigned n)
{
    const unsigned iVertices = (n + 1) * (n + 1);
    auto pMesh = std::make_unique<XMesh>(n * n, iVertices, 0u, iVertices, true);
    for (unsigned y = 0; y <= n; ++y)
        for (unsigned x = 0; x <= n; ++x)
        {
            const unsigned v = y * (n + 1) + x;
            const float u = float(x) / float(n), w = float(y) / float(n);
            pMesh->SetVertexPosition(v, kalvex::Vector(u, w, 0.1f * std::sin(20.0f * u) * std::cos(13.0f * w)));
            pMesh->VertexTC(v) = kalvex::TC(0.05f + 0.9f * u, 0.05f + 0.9f * w);
        }
    kalvex::test::SetGridQuads(*pMesh, n, true);
    return pMesh;
}

XMesh &SharedGrid()
{
    static std::unique_ptr<XMesh> s_pGrid = QuadGrid(s_iGrid);
    return *s_pGrid;
}

void RecalculateNormals(benchmark::State &cState)
{
    XMesh &cMesh = SharedGrid();
    const int iThreadsBefore = omp_get_max_threads();
    omp_set_num_threads(int(cState.range(0)));
    for (auto _ : cState)
        cMesh.RecalculateNormals(true);
    omp_set_num_threads(iThreadsBefore);
    cState.counters["faces"] = double(cMesh.FaceCount());
}
BENCHMARK(RecalculateNormals)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

/// One pass with 1 thread and one with the state's count per iteration: the best of each and
/// the speed-up, measured under the same load. As after every stroke, the parallel passes
/// after the first take the grouping of the corners kept from the pass before.
void RecalculateNormalsSpeedUp(benchmark::State &cState)
{
    XMesh &cMesh = SharedGrid();
    const int iThreadsBefore = omp_get_max_threads();
    double aBest[2] = {1e9, 1e9};
    for (auto _ : cState)
        for (int i = 0; i < 2; ++i)
        {
            omp_set_num_threads(i == 0 ? 1 : int(cState.range(0)));
            const auto t0 = std::chrono::steady_clock::now();
            cMesh.RecalculateNormals(true);
            aBest[i] = std::min(aBest[i], std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
    omp_set_num_threads(iThreadsBefore);
    cState.counters["1 thread ms"] = aBest[0] * 1000.0;
    cState.counters["n threads ms"] = aBest[1] * 1000.0;
    cState.counters["speed-up"] = aBest[0] / aBest[1];
}
BENCHMARK(RecalculateNormalsSpeedUp)->Arg(8)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void SmoothTextureCoordinates(benchmark::State &cState)
{
    XMesh &cMesh = SharedGrid();
    for (auto _ : cState)
        cMesh.SmoothTextureCoordinates(1.0f);
    cState.counters["faces"] = double(cMesh.FaceCount());
}
BENCHMARK(SmoothTextureCoordinates)->Unit(benchmark::kMillisecond)->UseRealTime();

void CreateExpandedTCs(benchmark::State &cState)
{
    XMesh &cMesh = SharedGrid();
    for (auto _ : cState)
        cMesh.CreateExpandedTCs();
    cState.counters["faces"] = double(cMesh.FaceCount());
}
BENCHMARK(CreateExpandedTCs)->Unit(benchmark::kMillisecond)->UseRealTime();

/// iCount separate pentagons, each a fan of three triangles with its inner sides linked.
std::unique_ptr<XMesh> Pentagons(unsigned iCount)
{
    auto pMesh = std::make_unique<XMesh>(3 * iCount, 5 * iCount, 0u, 0u, false);
    const unsigned iOpen = kalvex::Topology::s_iNoNeighbour;
    for (unsigned p = 0; p < iCount; ++p)
    {
        const unsigned c = 5 * p, t = 3 * p;
        for (unsigned k = 0; k < 3; ++k)
        {
            pMesh->SetTriangleIndex(t + k, 0, c);
            pMesh->SetTriangleIndex(t + k, 1, c + k + 1);
            pMesh->SetTriangleIndex(t + k, 2, c + k + 2);
            pMesh->SetFakeTriangle(t + k, k > 0);
            pMesh->SetTriangleAdjacency(t + k, 0, iOpen);
            pMesh->SetTriangleAdjacency(t + k, 1, k < 2 ? 3 * (t + k + 1) + 2 : iOpen);
            pMesh->SetTriangleAdjacency(t + k, 2, k > 0 ? 3 * (t + k - 1) + 1 : iOpen);
        }
    }
    pMesh->SetFakeTriangleCount(2 * iCount);
    return pMesh;
}

void ConvertToGenericMesh(benchmark::State &cState)
{
    auto pMesh = Pentagons(200000);
    for (auto _ : cState)
        pMesh->ConvertToGenericMesh();
    cState.counters["polygons"] = double(pMesh->m_aGenericFaces.ItemCount());
}
BENCHMARK(ConvertToGenericMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
