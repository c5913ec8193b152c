// The marquee brush's distance raster and vertex pass.
//
// Fill: `FillMarqueeRaster` (scan conversion, propagation, distances) for a box and for a
// 200-point lasso covering 30 % of the view, at 1920 × 1080 and 3840 × 2160, on one thread;
// beside it, in the same run and on one thread, a reference: a plain even-odd scanline fill
// and the exact Euclidean distance transform of the same mask (two passes of lower envelopes
// of parabolas). Printed: ms per fill for both, their ratio, the largest amount by which the
// raster's distance exceeds the exact one (pixels), and the raster resizes after the first.
//
// Vertices: `ProcessMarquee` of a brush whose vertex call does nothing, over a 1000 × 1000
// vertex quad grid filling a 1920 × 1080 view, the marquee over its left half; beside it a
// plain loop that projects the same vertices through one matrix and reads one raster cell.
#include "marquee/MarqueeBrush.h"
#include "marquee/MarqueeRaster.h"

#include "BenchSupport.h"
#include "plugins/marquee/MarqueeFixture.h"
#include "support/TestMeshes.h"

#include <benchmark/benchmark.h>

#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace kalvex;
using Clock = std::chrono::steady_clock;

QVector<Vector> Box()
{
    return {Vector(0.2f, 0.25f, 0.0f), Vector(0.75f, 0.25f, 0.0f), Vector(0.75f, 0.8f, 0.0f), Vector(0.2f, 0.8f, 0.0f)};
}

/// 200 points around the view's centre, a wavy ring enclosing 30 % of the view.
QVector<Vector> Lasso()
{
    QVector<Vector> a;
    constexpr double fRadius = 0.3054; // π r² (1 + 0.2² / 2) = 0.3
    for (int i = 0; i < 200; ++i)
    {
        const double t = 2.0 * M_PI * i / 200.0;
        const double r = fRadius * (1.0 + 0.2 * std::sin(5.0 * t));
        a.append(Vector(float(0.5 + r * std::cos(t)), float(0.5 + r * std::sin(t)), 0.0f));
    }
    return a;
}

/// The even-odd fill of the polygon at the row centres: 1 inside.
std::vector<uint8_t> ReferenceFill(const QVector<Vector> &aPolygon, int w, int h)
{
    std::vector<uint8_t> aMask(size_t(w) * h, 0);
    std::vector<double> aCrossings;
    const qsizetype n = aPolygon.size();
    for (int r = 0; r < h; ++r)
    {
        const double g = r + 0.5;
        aCrossings.clear();
        for (qsizetype i = 0; i < n; ++i)
        {
            const Vector &a = aPolygon[i];
            const Vector &b = aPolygon[(i + 1) % n];
            const double y0 = double(a.y) * h, y1 = double(b.y) * h;
            if ((y0 < g) == (y1 < g))
                continue;
            const double x0 = double(a.x) * w, x1 = double(b.x) * w;
            aCrossings.push_back(x0 + (g - y0) * (x1 - x0) / (y1 - y0));
        }
        std::sort(aCrossings.begin(), aCrossings.end());
        for (size_t k = 0; k + 1 < aCrossings.size(); k += 2)
        {
            const int j0 = std::max(0, int(std::ceil(aCrossings[k] - 0.5)));
            const int j1 = std::min(w - 1, int(std::floor(aCrossings[k + 1] - 0.5)));
            std::fill(aMask.begin() + long(r) * w + j0, aMask.begin() + long(r) * w + j1 + 1, uint8_t(1));
        }
    }
    return aMask;
}

/// One pass of the exact squared distance transform over n samples with the given stride.
void SquaredDistance1D(float *pData, int n, size_t iStride, std::vector<float> &f, std::vector<int> &v, std::vector<float> &z)
{
    constexpr float fInfinity = std::numeric_limits<float>::infinity();
    for (int q = 0; q < n; ++q)
        f[size_t(q)] = pData[size_t(q) * iStride];
    int k = 0;
    v[0] = 0;
    z[0] = -fInfinity;
    z[1] = fInfinity;
    for (int q = 1; q < n; ++q)
    {
        if (f[size_t(q)] == fInfinity)
            continue;
        if (f[size_t(v[0])] == fInfinity)
        {
            v[0] = q;
            continue;
        }
        float s;
        for (;;)
        {
            const int p = v[size_t(k)];
            s = ((f[size_t(q)] + float(q) * q) - (f[size_t(p)] + float(p) * p)) / (2.0f * float(q - p));
            if (s > z[size_t(k)] || k == 0)
                break;
            --k;
        }
        if (s <= z[size_t(k)])
        {
            v[0] = q;
            z[1] = fInfinity;
            k = 0;
            continue;
        }
        ++k;
        v[size_t(k)] = q;
        z[size_t(k)] = s;
        z[size_t(k) + 1] = fInfinity;
    }
    k = 0;
    for (int q = 0; q < n; ++q)
    {
        while (z[size_t(k) + 1] < float(q))
            ++k;
        const int p = v[size_t(k)];
        pData[size_t(q) * iStride] = f[size_t(p)] == fInfinity ? fInfinity : float(q - p) * float(q - p) + f[size_t(p)];
    }
}

/// The exact Euclidean distance of every pixel to the nearest inside pixel.
std::vector<float> ExactDistances(const std::vector<uint8_t> &aMask, int w, int h)
{
    std::vector<float> d(aMask.size());
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = aMask[i] ? 0.0f : std::numeric_limits<float>::infinity();
    const int n = std::max(w, h);
    std::vector<float> f(static_cast<size_t>(n)), z(static_cast<size_t>(n) + 1);
    std::vector<int> v(static_cast<size_t>(n));
    for (int x = 0; x < w; ++x)
        SquaredDistance1D(d.data() + x, h, size_t(w), f, v, z);
    for (int y = 0; y < h; ++y)
        SquaredDistance1D(d.data() + size_t(y) * w, w, 1, f, v, z);
    for (float &e : d)
        e = std::sqrt(e);
    return d;
}

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void Fill(benchmark::State &cState, bool bLasso, int w, int h)
{
    const int iThreads = omp_get_max_threads();
    omp_set_num_threads(1);
    const QVector<Vector> aPolygon = bLasso ? Lasso() : Box();
    QVector<float> aRaster;
    detail::FillMarqueeRaster(aPolygon, unsigned(w), unsigned(h), aRaster);
    const uint64_t iAllocations = detail::MarqueeRasterAllocations();
    double fOurs = 0.0, fReference = 0.0;
    int iRuns = 0;
    std::vector<float> aExact;
    for (auto _ : cState)
    {
        const auto t0 = Clock::now();
        detail::FillMarqueeRaster(aPolygon, unsigned(w), unsigned(h), aRaster);
        const auto t1 = Clock::now();
        aExact = ExactDistances(ReferenceFill(aPolygon, w, h), w, h);
        const auto t2 = Clock::now();
        fOurs += Milliseconds(t1 - t0);
        fReference += Milliseconds(t2 - t1);
        ++iRuns;
        benchmark::DoNotOptimize(aRaster.data());
        benchmark::DoNotOptimize(aExact.data());
    }
    omp_set_num_threads(iThreads);

    // The deviation against the exact transform of the raster's own mask.
    std::vector<uint8_t> aMask(aRaster.size());
    size_t iInside = 0;
    for (qsizetype i = 0; i < aRaster.size(); ++i)
        iInside += aMask[size_t(i)] = aRaster[i] == 0.0f;
    aExact = ExactDistances(aMask, w, h);
    double fLargest = 0.0;
    for (size_t i = 0; i < aExact.size(); ++i)
        fLargest = std::max(fLargest, double(aRaster[qsizetype(i)]) - double(aExact[i]));
    cState.counters["ours_ms"] = fOurs / iRuns;
    cState.counters["reference_ms"] = fReference / iRuns;
    cState.counters["ours_over_reference"] = fOurs / fReference;
    cState.counters["largest_excess_px"] = fLargest;
    cState.counters["inside_share"] = double(iInside) / double(aRaster.size());
    cState.counters["resizes_after_first"] = double(detail::MarqueeRasterAllocations() - iAllocations);
}

BENCHMARK_CAPTURE(Fill, box_1080p, false, 1920, 1080)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Fill, lasso_1080p, true, 1920, 1080)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Fill, box_4k, false, 3840, 2160)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Fill, lasso_4k, true, 3840, 2160)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A marquee brush whose vertex call does nothing but count.
class CountingMarquee : public MarqueeBrush
{
public:
    void ProcessMarqueeVertex(unsigned, unsigned, float fFalloff) override
    {
        ++m_iVertices;
        m_fSum += fFalloff;
    }
    float BrushSize() const override { return 0.05f; }
    void SetMode(enum MarqueeMode eMode) { m_iMode = int(eMode); }

    unsigned m_iVertices = 0;
    float m_fSum = 0.0f;
};

void Vertices(benchmark::State &cState)
{
    bench::QuietLog cLog;
    test::MarqueeFixture f(1920, 1080);
    // 1000 × 1000 vertices over the visible part of the plane z = 0 (x within ±17.7, y ±10).
    test::PlainMesh cGrid = test::Grid(999, 999);
    for (Vector &p : cGrid.m_aPositions)
        p = Vector((p.x / 999.0f - 0.5f) * 35.4f, (p.y / 999.0f - 0.5f) * 19.9f, 0.0f);
    f.m_cScene.AddGeometry(cGrid);

    CountingMarquee cBrush;
    cBrush.SetMode(MarqueeBrush::Box);
    AxisAlignedBoundingBox cDirty;
    cBrush.BeginStroke(nullptr, BrushOperation::Modifier(0), BrushOperation::TriggerType(0));
    cBrush.MouseMove(0.0f, 0.0f, 0.0f, 0.0f, cDirty);
    cBrush.MouseMove(0.5f, 1.0f, 0.0f, 0.0f, cDirty);
    cBrush.EndStroke();
    const unsigned iProcessed = cBrush.m_iVertices;

    // The plain loop's matrix and raster.
    const Matrix cMatrix = f.m_pCamera->Matrix(false);
    QVector<float> aRaster;
    detail::FillMarqueeRaster({Vector(0, 0, 0), Vector(0.5f, 0, 0), Vector(0.5f, 1, 0), Vector(0, 1, 0)}, 1920, 1080, aRaster);
    const Mesh &cMesh = *test::SceneFixture::Level(*dynamic_cast<XGeometry *>(f.m_cScene.m_pScene->Geometry(0)), 0);

    double fOurs = 0.0, fPlain = 0.0;
    int iRuns = 0;
    for (auto _ : cState)
    {
        const auto t0 = Clock::now();
        cBrush.ProcessMarquee();
        const auto t1 = Clock::now();
        unsigned iInside = 0;
        for (unsigned v = 0; v < cMesh.VertexCount(); ++v)
        {
            const Vector q = cMatrix.ProjectedTransform(cMesh.VertexPosition(v), 1.0f);
            if (q.x < -1.0f || q.x > 1.0f || q.y < -1.0f || q.y > 1.0f)
                continue;
            const unsigned j = std::min(unsigned((q.x + 1.0f) * 960.0f), 1919u);
            const unsigned i = std::min(unsigned((1.0f - q.y) * 540.0f), 1079u);
            iInside += aRaster[qsizetype(i) * 1920 + j] == 0.0f;
        }
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(iInside);
        fOurs += Milliseconds(t1 - t0);
        fPlain += Milliseconds(t2 - t1);
        ++iRuns;
    }
    cState.counters["vertices"] = double(cMesh.VertexCount());
    cState.counters["processed"] = double(iProcessed);
    cState.counters["ours_ms"] = fOurs / iRuns;
    cState.counters["plain_ms"] = fPlain / iRuns;
    cState.counters["ours_over_plain"] = fOurs / fPlain;
}

BENCHMARK(Vertices)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
