// Locating target vertices on the working source level of a detail transfer: a wavy grid of
// 100 × 100 quads (10,000 faces) and 1 M points around it.
//   BM_TransferClosestPoint/<threads>: the transfer node's closest-point location (the working
//     level's picker, nearest face under the squared search distance) on 1 or 2 threads, beside
//     CGAL's AABB_tree closest-point query on the same 20,000 triangles with the same threads;
//     points per second per thread (target: at least 0.5 M), the ratio of CGAL's time to ours
//     (target: at least 0.5), and the scan of every face for every point on a 10,000-point
//     subset with its ratio.
//   BM_TransferRayCasting/<threads>: three picks per point (the origin and two jittered copies,
//     along the normal ± the search distance) through the picking plug-in, beside Embree's
//     rtcIntersect1 on the same segments; printed without a target.
#include "BenchSupport.h"

#include "plugins/Rayforest/EmbreeScene.h"
#include "plugins/Rayforest/PickMeshes.h"

#include "Bakeworks/AttributeTransfer.h"
#include "Rayforest/BTPicker.h"

#include "NearestFacePoint.h"
#include "SurfacePoint.h"

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>

#include <omp.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <list>
#include <memory>
#include <random>
#include <vector>

using namespace kalvex;

namespace {

using CgalKernel = CGAL::Simple_cartesian<double>;
using CgalTriangle = CgalKernel::Triangle_3;
using CgalIterator = std::vector<CgalTriangle>::const_iterator;
using CgalPrimitive = CGAL::AABB_triangle_primitive<CgalKernel, CgalIterator>;
using CgalTree = CGAL::AABB_tree<CGAL::AABB_traits<CgalKernel, CgalPrimitive>>;

constexpr unsigned s_iPoints = 1000000;
constexpr unsigned s_iScanPoints = 10000;
constexpr float s_fSearchDistance = 40.0f; // compared with the squared distance

struct WorkingLevel
{
    WorkingLevel()
        : m_cList(test::WavyGrid(100, 1.0f, 5.0f, true, 3)), m_pMesh(test::MakePickMesh(m_cList))
    {
        m_pMesh->RecalculateNormals(true);
        std::mt19937 cRandom(5);
        std::uniform_real_distribution<float> xy(-2.0f, 102.0f), z(-6.0f, 6.0f);
        m_aPoints.reserve(s_iPoints);
        for (unsigned i = 0; i < s_iPoints; ++i)
            m_aPoints.push_back(Vector(xy(cRandom), xy(cRandom), z(cRandom)));
        for (unsigned f = 0; f < m_pMesh->FaceCount(); ++f)
        {
            auto P = [&](unsigned k) {
                const Vector &v = m_pMesh->QuadVertexPosition(f, k);
                return CgalKernel::Point_3(v.x, v.y, v.z);
            };
            m_aTriangles.emplace_back(P(0), P(1), P(2));
            m_aTriangles.emplace_back(P(2), P(3), P(0));
        }
    }
    test::PickFaceList m_cList;
    std::unique_ptr<XMesh> m_pMesh;
    std::vector<Vector> m_aPoints;
    std::vector<CgalTriangle> m_aTriangles;
};

WorkingLevel &Level()
{
    static WorkingLevel s_cLevel;
    return s_cLevel;
}

void BM_TransferClosestPoint(benchmark::State &state)
{
    bench::QuietLog cQuiet;
    WorkingLevel &w = Level();
    const int iThreads = int(state.range(0));
    AttributeTransfer cNode;
    cNode.m_iMethod.SetValue(0, Attribute::tfSilent);
    cNode.m_fSearchDistance.SetValue(s_fSearchDistance, Attribute::tfSilent);
    SurfacePoint cWarm;
    cNode.LocateSource(nullptr, w.m_aPoints[0], Vector(), w.m_pMesh.get(), cWarm); // builds the picker
    CgalTree cTree(w.m_aTriangles.begin(), w.m_aTriangles.end());
    cTree.accelerate_distance_queries();
    const int n = int(w.m_aPoints.size());
    double fOurs = 1e9, fCgal = 1e9, fScan = 1e9;
    long iFound = 0;
    for (auto _ : state)
    {
        auto t0 = std::chrono::steady_clock::now();
        long iHits = 0;
#pragma omp parallel for schedule(static) num_threads(iThreads) reduction(+ : iHits)
        for (int i = 0; i < n; ++i)
        {
            SurfacePoint c;
            iHits += cNode.LocateSource(nullptr, w.m_aPoints[size_t(i)], Vector(), w.m_pMesh.get(), c) ? 1 : 0;
        }
        fOurs = std::min(fOurs, bench::SecondsSince(t0));
        iFound = iHits;

        t0 = std::chrono::steady_clock::now();
        double fSum = 0.0;
#pragma omp parallel for schedule(static) num_threads(iThreads) reduction(+ : fSum)
        for (int i = 0; i < n; ++i)
        {
            const Vector &p = w.m_aPoints[size_t(i)];
            fSum += cTree.closest_point_and_primitive(CgalKernel::Point_3(p.x, p.y, p.z)).first.z();
        }
        benchmark::DoNotOptimize(fSum);
        fCgal = std::min(fCgal, bench::SecondsSince(t0));

        t0 = std::chrono::steady_clock::now();
        float fBest = 0.0f;
#pragma omp parallel for schedule(static) num_threads(iThreads) reduction(+ : fBest)
        for (int i = 0; i < int(s_iScanPoints); ++i)
        {
            const Vector &p = w.m_aPoints[size_t(i)];
            float d = 1e30f;
            for (unsigned f = 0; f < w.m_pMesh->FaceCount(); ++f)
            {
                const Mesh &m = *w.m_pMesh;
                d = std::min(d, NearestFacePoint::OnQuad(p, m.QuadVertexPosition(f, 0), m.QuadVertexPosition(f, 1),
                                                         m.QuadVertexPosition(f, 2), m.QuadVertexPosition(f, 3))
                                    .m_fDistanceSquared);
            }
            fBest += d;
        }
        benchmark::DoNotOptimize(fBest);
        fScan = std::min(fScan, bench::SecondsSince(t0));
    }
    state.counters["found"] = double(iFound);
    state.counters["ours_Mpts_per_s_per_thread"] = double(n) / fOurs / 1e6 / iThreads;
    state.counters["cgal_Mpts_per_s_per_thread"] = double(n) / fCgal / 1e6 / iThreads;
    state.counters["cgal_time_over_ours"] = fCgal / fOurs;
    state.counters["scan_Mpts_per_s_per_thread"] = double(s_iScanPoints) / fScan / 1e6 / iThreads;
    state.counters["ours_over_scan_speed"] = (double(n) / fOurs) / (double(s_iScanPoints) / fScan);
}
BENCHMARK(BM_TransferClosestPoint)->Arg(1)->Arg(2)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TransferRayCasting(benchmark::State &state)
{
    bench::QuietLog cQuiet;
    WorkingLevel &w = Level();
    const int iThreads = int(state.range(0));
    BTPicker cPicker;
    cPicker.SetMesh(w.m_pMesh.get());
    test::EmbreeScene cEmbree(w.m_cList);
    cEmbree.Commit();
    // The segments of three rays per point along +z (the grid's rough normal), ±5 around it.
    const Vector aJitter[] = {Vector(0, 0, 0), Vector(1e-5f, 1e-5f, -1e-5f), Vector(-1e-5f, 1e-5f, -1e-5f)};
    const int n = int(w.m_aPoints.size());
    double fOurs = 1e9, fEmbree = 1e9;
    long iOurHits = 0, iEmbreeHits = 0;
    for (auto _ : state)
    {
        auto t0 = std::chrono::steady_clock::now();
        long iHits = 0;
#pragma omp parallel for schedule(static) num_threads(iThreads) reduction(+ : iHits)
        for (int i = 0; i < n; ++i)
            for (const Vector &j : aJitter)
            {
                const Vector o = w.m_aPoints[size_t(i)] + j;
                SurfacePoint c;
                iHits += cPicker.Pick(o + Vector(0, 0, 5), o - Vector(0, 0, 5), true, c, 0.5f) ? 1 : 0;
            }
        fOurs = std::min(fOurs, bench::SecondsSince(t0));
        iOurHits = iHits;

        t0 = std::chrono::steady_clock::now();
        iHits = 0;
#pragma omp parallel for schedule(static) num_threads(iThreads) reduction(+ : iHits)
        for (int i = 0; i < n; ++i)
            for (const Vector &j : aJitter)
            {
                const Vector o = w.m_aPoints[size_t(i)] + j;
                iHits += cEmbree.Intersect(o + Vector(0, 0, 5), o - Vector(0, 0, 5)).m_bHit ? 1 : 0;
            }
        fEmbree = std::min(fEmbree, bench::SecondsSince(t0));
        iEmbreeHits = iHits;
    }
    state.counters["ours_hits"] = double(iOurHits);
    state.counters["embree_hits"] = double(iEmbreeHits);
    state.counters["ours_Mpts_per_s_per_thread"] = double(n) / fOurs / 1e6 / iThreads;
    state.counters["embree_Mpts_per_s_per_thread"] = double(n) / fEmbree / 1e6 / iThreads;
    state.counters["embree_time_over_ours"] = fEmbree / fOurs;
}
BENCHMARK(BM_TransferRayCasting)->Arg(1)->Arg(2)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
