// The polygon triangulation beside CGAL's constrained Delaunay triangulation (exact predicates,
// inexact constructions) of the same input, inside faces marked, in the same run: 1 M concave
// 8-gons (L and star shapes) through one reused triangulator, and one random star-shaped
// polygon of 100,000 vertices, with the peak resident size and the triangulator's pool chunks.
#include "PqxSdkBench.h"

#include "geometryconversion/triangulation/KPqxPolygonTriangulator.h"
#include "plugins/PqxBridge/pqxfilesdk/components/geometryconversion/triangulation/CgalConstrainedOracle.h"

#include <sys/resource.h>

#include <cmath>
#include <random>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Report;
using pqxbench::Since;

namespace {

// Builds closed outlines up front, then times the triangulator and the reference on them in turn
// and reports both sums as counters. Generating points costs neither side anything, as it ends
// before the timing loops start. The first benchmark keeps one triangulator for its million calls;
// the second makes a fresh one per iteration and also reports both triangle counts.
struct Outline
{
    std::vector<Vec2d> points;
    std::vector<int> indices;
    std::vector<int> sizes;
};

Outline ClosedOutline(std::vector<Vec2d> pPoints)
{
    Outline lOutline{std::move(pPoints), {}, {}};
    for (int i = 0; i < int(lOutline.points.size()); ++i)
        lOutline.indices.push_back(i);
    // The loop closes by repeating its first index, and the size counts the repeat: an 8-gon gives
    // 0 to 7 and 0 again, size 9, while the callers still pass 8 as the point count.
    lOutline.indices.push_back(0);
    lOutline.sizes = {int(lOutline.indices.size())};
    return lOutline;
}

/// Concave 8-gons: L shapes and four-pointed stars, each a little distorted.
std::vector<Outline> EightGons(int pCount)
{
    std::mt19937_64 lRandom(8);
    std::uniform_real_distribution<double> d(-0.1, 0.1);
    std::vector<Outline> lOutlines;
    for (int i = 0; i < pCount; ++i) {
        std::vector<Vec2d> p;
        if (i % 2 == 0) {
            // Only (1, 1) is a true notch; (1, 0) and (0, 1) lie halfway along straight sides, so
            // the distortion tips them slightly in or out.
            const Vec2d lL[8] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 1}};
            for (const Vec2d &q : lL)
                p.emplace_back(q.x + d(lRandom), q.y + d(lRandom));
        } else {
            for (int k = 0; k < 8; ++k) {
                // Tips lie 0.9 to 1.1 from the centre and notches 0.3 to 0.5. The line between two
                // tips crosses the notch's ray at 0.636 or further, so the odd corners stay
                // concave.
                const double r = (k % 2 ? 0.4 : 1.0) + d(lRandom);
                p.emplace_back(r * std::cos(k * M_PI / 4.0), r * std::sin(k * M_PI / 4.0));
            }
        }
        lOutlines.push_back(ClosedOutline(std::move(p)));
    }
    return lOutlines;
}

double PeakResidentMegabytes()
{
    rusage lUsage{};
    getrusage(RUSAGE_SELF, &lUsage);
    // Linux gives ru_maxrss in kilobytes, so 204800 becomes 200. It is the high-water mark of the
    // whole process, so the reference's memory counts too.
    return double(lUsage.ru_maxrss) / 1024.0;
}

void BM_TriangulateEightGons(benchmark::State &cState)
{
    const std::vector<Outline> lOutlines = EightGons(1000000);
    double lSdk = 0.0, lCgal = 0.0;
    KPqxPolygonTriangulator lTriangulator;
    std::vector<int> lTriangles;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        size_t lCount = 0;
        for (const Outline &o : lOutlines) {
            lTriangulator.Triangulate(o.points, int(o.points.size()), o.indices, o.sizes, true, lTriangles);
            // Three indices per triangle, so this sums indices, while lReference sums triangles;
            // the two are not compared.
            lCount += lTriangles.size();
        }
        lSdk += Since(t0);
        t0 = Clock::now();
        size_t lReference = 0;
        for (const Outline &o : lOutlines)
            lReference += test::OracleTriangles(o.points, o.indices, o.sizes).size();
        lCgal += Since(t0);
        benchmark::DoNotOptimize(lCount);
        benchmark::DoNotOptimize(lReference);
    }
    Report(cState, "sdk_ns", lSdk, "cgal_ns", lCgal, double(lOutlines.size()));
    cState.counters["pool_chunks"] = lTriangulator.Mesh()->PoolChunkCount();
}
BENCHMARK(BM_TriangulateEightGons)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TriangulateLargePolygon(benchmark::State &cState)
{
    std::mt19937_64 lRandom(100000);
    std::uniform_real_distribution<double> lRadius(50.0, 100.0);
    std::uniform_real_distribution<double> lJitter(0.0, 0.8);
    const int n = 100000;
    std::vector<Vec2d> p;
    for (int i = 0; i < n; ++i) {
        // The jitter stays below one step, so the angles strictly increase, with over 0.2 steps
        // between neighbours, and the outline cannot cross itself whatever the radii.
        const double a = 2.0 * M_PI * (i + lJitter(lRandom)) / n;
        const double r = lRadius(lRandom);
        p.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    const Outline lOutline = ClosedOutline(p);
    double lSdk = 0.0, lCgal = 0.0;
    int lChunks = 0;
    for (auto _ : cState) {
        KPqxPolygonTriangulator lTriangulator;
        std::vector<int> lTriangles;
        Clock::time_point t0 = Clock::now();
        lTriangulator.Triangulate(lOutline.points, n, lOutline.indices, lOutline.sizes, true, lTriangles);
        lSdk += Since(t0);
        // Copied out because the triangulator ends with the iteration.
        lChunks = lTriangulator.Mesh()->PoolChunkCount();
        cState.counters["sdk_triangles"] = double(lTriangles.size() / 3);
        t0 = Clock::now();
        const size_t lReference = test::OracleTriangles(lOutline.points, lOutline.indices, lOutline.sizes).size();
        lCgal += Since(t0);
        cState.counters["cgal_triangles"] = double(lReference);
    }
    Report(cState, "sdk_ms", lSdk, "cgal_ms", lCgal);
    cState.counters["pool_chunks"] = lChunks;
    cState.counters["peak_rss_mb"] = PeakResidentMegabytes();
}
BENCHMARK(BM_TriangulateLargePolygon)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
