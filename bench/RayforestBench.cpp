// The Rayforest ray picker beside Embree 3 on the same meshes in the same run: a noisy sphere
// of 2 M triangles, a 1000 × 1000 grid of quads split into 2 M triangles, and the same grid
// as 1 M quads (Embree gets each quad as two triangles).
//   BM_RayforestBuild/<mesh>/<threads>: our tree build with 1, 2, 4 or 8 OpenMP threads beside
//     Embree's rtcCommitScene on a single-thread device; best of the iterations, and the ratio
//     (target: at most 2).
//   BM_RayforestPick/<mesh>/<kind>/<threads>: 1 M segments, random (kind 0) or coherent (kind
//     1, a raster from one eye point in scan order), picked on 1 or 8 threads (both sides,
//     reference 0) beside rtcIntersect1 on the same segments; picks per second, the ratio
//     (target: at least 0.5), the average nodes and faces per pick and the pool's bytes.
// Every segment crosses the surface, so that no pick is a miss that is retried on parts.
#include "BenchSupport.h"

#include "plugins/Rayforest/EmbreeScene.h"

#include "Rayforest/BTPicker.h"
#include "Rayforest/Tree.h"

#include "SurfacePoint.h"

#include <omp.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

using namespace kalvex;

namespace {

double RayforestSeconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

/// One benchmark mesh: its face list, the concrete mesh, and where segments start and end.
struct BenchMesh
{
    test::PickFaceList m_cList;
    std::unique_ptr<XMesh> m_pMesh;
    bool m_bSphere;
    float m_fSize;
};

BenchMesh &RayforestMesh(int iIndex)
{
    static std::unique_ptr<BenchMesh> s_aMeshes[3];
    if (!s_aMeshes[iIndex])
    {
        auto pMesh = std::make_unique<BenchMesh>();
        if (iIndex == 0)
        {
            pMesh->m_cList = test::NoisySphere(2000, 500, 1000.0f, 0.02f, false, 1); // 2 × 2000 × 500 triangles
            pMesh->m_bSphere = true;
            pMesh->m_fSize = 1000.0f;
        }
        else
        {
            pMesh->m_cList = test::WavyGrid(1000, 1.0f, 20.0f, iIndex == 2, 2); // 1000² quads, or twice as many triangles
            pMesh->m_bSphere = false;
            pMesh->m_fSize = 1000.0f;
        }
        pMesh->m_pMesh = test::MakePickMesh(pMesh->m_cList);
        s_aMeshes[iIndex] = std::move(pMesh);
    }
    return *s_aMeshes[iIndex];
}

/// 1 M segments that all cross the surface: random ones, or a raster from one eye in scan order.
const std::vector<test::PickSegment> &RayforestSegments(int iMesh, int iKind)
{
    static std::vector<test::PickSegment> s_aSegments[3][2];
    std::vector<test::PickSegment> &aSegments = s_aSegments[iMesh][iKind];
    if (!aSegments.empty())
        return aSegments;
    const BenchMesh &m = RayforestMesh(iMesh);
    const float r = m.m_fSize;
    const unsigned n = 1000;
    aSegments.reserve(size_t(n) * n);
    std::mt19937 cRandom(7);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (unsigned j = 0; j < n; ++j)
        for (unsigned i = 0; i < n; ++i)
        {
            test::PickSegment s;
            if (m.m_bSphere)
            {
                // From outside the sphere to a point well inside it.
                if (iKind == 0)
                {
                    Vector d(u(cRandom) - 0.5f, u(cRandom) - 0.5f, u(cRandom) - 0.5f);
                    s.m_cFrom = d.Normalized() * (1.5f * r);
                    s.m_cTo = Vector(u(cRandom) - 0.5f, u(cRandom) - 0.5f, u(cRandom) - 0.5f) * r;
                }
                else
                {
                    s.m_cFrom = Vector(0, 0, 3.0f * r);
                    s.m_cTo = Vector((float(i) / n - 0.5f) * 1.2f * r, (float(j) / n - 0.5f) * 1.2f * r, 0.0f);
                    s.m_cTo = s.m_cFrom + (s.m_cTo - s.m_cFrom) * 1.5f;
                }
            }
            else
            {
                // From above the grid to below it, inside its footprint.
                const float fMargin = 0.01f * r;
                auto fIn = [&](float t) { return fMargin + t * (r - 2.0f * fMargin); };
                if (iKind == 0)
                {
                    s.m_cFrom = Vector(fIn(u(cRandom)), fIn(u(cRandom)), 50.0f);
                    s.m_cTo = Vector(fIn(u(cRandom)), fIn(u(cRandom)), -50.0f);
                }
                else
                {
                    s.m_cFrom = Vector(0.5f * r, -0.5f * r, 1.0f * r);
                    const Vector cTarget(fIn(float(i) / n), fIn(float(j) / n), 0.0f);
                    s.m_cTo = s.m_cFrom + (cTarget - s.m_cFrom) * 1.2f;
                }
            }
            aSegments.push_back(s);
        }
    return aSegments;
}

void BM_RayforestBuild(benchmark::State &state)
{
    bench::QuietLog cQuiet;
    BenchMesh &m = RayforestMesh(int(state.range(0)));
    const int iThreads = int(state.range(1));
    const int iPrevious = omp_get_max_threads();
    double fOurs = 1e9, fEmbree = 1e9;
    uint64_t iPool = 0, iPoolUsed = 0;
    for (auto _ : state)
    {
        omp_set_num_threads(iThreads);
        {
            rayforest::Tree cTree;
            const auto t0 = std::chrono::steady_clock::now();
            const bool bBuilt = cTree.Build(m.m_pMesh.get());
            fOurs = std::min(fOurs, RayforestSeconds(t0));
            if (!bBuilt)
                state.SkipWithError("the tree was not built");
            iPool = cTree.PoolBytes();
            iPoolUsed = cTree.PoolBytesUsed();
        }
        omp_set_num_threads(iPrevious);
        test::EmbreeScene cEmbree(m.m_cList, "threads=1");
        const auto t1 = std::chrono::steady_clock::now();
        cEmbree.Commit();
        fEmbree = std::min(fEmbree, RayforestSeconds(t1));
    }
    state.counters["faces"] = m.m_cList.FaceCount();
    state.counters["threads"] = iThreads;
    state.counters["build ms"] = fOurs * 1e3;
    state.counters["Embree 1-thread commit ms"] = fEmbree * 1e3;
    state.counters["build/Embree"] = fOurs / fEmbree;
    state.counters["pool MB"] = double(iPool) / 1e6;
    state.counters["pool used MB"] = double(iPoolUsed) / 1e6;
}

void BM_RayforestPick(benchmark::State &state)
{
    bench::QuietLog cQuiet;
    const int iMesh = int(state.range(0));
    BenchMesh &m = RayforestMesh(iMesh);
    const std::vector<test::PickSegment> &aSegments = RayforestSegments(iMesh, int(state.range(1)));
    const int iThreads = int(state.range(2));
    BTPicker cPicker;
    cPicker.SetMesh(m.m_pMesh.get());
    test::EmbreeScene cEmbree(m.m_cList);
    cEmbree.Commit();
    const int n = int(aSegments.size());
    double fOurs = 1e9, fEmbree = 1e9;
    long iHits = 0, iEmbreeHits = 0;
    for (auto _ : state)
    {
        iHits = 0;
        auto t0 = std::chrono::steady_clock::now();
#pragma omp parallel for num_threads(iThreads) schedule(dynamic, 1024) reduction(+ : iHits)
        for (int i = 0; i < n; ++i)
        {
            SurfacePoint cPoint;
            iHits += cPicker.Pick(aSegments[i].m_cFrom, aSegments[i].m_cTo, true, cPoint, 0.0f) ? 1 : 0;
        }
        fOurs = std::min(fOurs, RayforestSeconds(t0));
        iEmbreeHits = 0;
        t0 = std::chrono::steady_clock::now();
#pragma omp parallel for num_threads(iThreads) schedule(dynamic, 1024) reduction(+ : iEmbreeHits)
        for (int i = 0; i < n; ++i)
            iEmbreeHits += cEmbree.Intersect(aSegments[i].m_cFrom, aSegments[i].m_cTo).m_bHit ? 1 : 0;
        fEmbree = std::min(fEmbree, RayforestSeconds(t0));
    }
    const rayforest::Tree::Statistics s = cPicker.CurrentTree()->CurrentStatistics();
    state.counters["threads"] = iThreads;
    state.counters["picks/s"] = n / fOurs;
    state.counters["Embree rays/s"] = n / fEmbree;
    state.counters["picks/Embree"] = fEmbree / fOurs;
    state.counters["hits"] = double(iHits);
    state.counters["Embree hits"] = double(iEmbreeHits);
    state.counters["searches/pick"] = double(s.m_iPickCount) / (double(n) * double(state.iterations()));
    state.counters["nodes/search"] = double(s.m_iCheckedNodes) / s.m_iPickCount;
    state.counters["faces/search"] = double(s.m_iCheckedFaces) / s.m_iPickCount;
    state.counters["pool MB"] = double(cPicker.CurrentTree()->PoolBytes()) / 1e6;
}

} // namespace

// Meshes: 0 the 2 M-triangle sphere, 1 the 2 M-triangle grid, 2 the 1 M-quad grid.
BENCHMARK(BM_RayforestBuild)
    ->ArgsProduct({{0, 1, 2}, {1, 2, 4, 8}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RayforestPick)
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {1, 8}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
