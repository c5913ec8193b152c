// The sculpt brush's vertex path on a 100 k-triangle sphere (158 rings of 316 vertices,
// 99 856 triangles): a 200-dab Sculpt stroke and a 200-dab Flatten stroke of radius 5 % of
// the box diagonal along the equator, a quarter radius apart, each from BeginStroke to
// EndStroke with its undo record; and the run-time dab step alone. Printed: ms per dab (p50,
// p95), vertices under the brush per dab, ns per run-time dab step.
#include "Briskcarve/Briskcarve.h"

#include "BenchSupport.h"
#include "Preferences.h"
#include "SurfacePoint.h"
#include "scene/SceneTestSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace kalvex;

constexpr unsigned s_iRings = 158, s_iSegments = 316, s_iDabs = 200;

/// The scene with the sphere and a brush, made once for every benchmark.
struct SculptScene
{
    SculptScene()
    {
        m_pLevel = m_cScene.AddGeometry(test::TriangleSphere(s_iRings, s_iSegments))->GetHighestLevel();
        m_pLevel->RecalculateNormals(true);
        m_aFaceOf.assign(m_pLevel->VertexCount(), 0u);
        for (unsigned f = m_pLevel->FaceCount(); f-- > 0;)
            for (unsigned k = 0; k < 3; ++k)
                m_aFaceOf[m_pLevel->TriangleIndex(f, k)] = f;
        // 5 % of the box diagonal of the unit sphere: 0.05 × 2√3.
        m_fRadius = 0.05f * 2.0f * std::sqrt(3.0f);
    }

    /// The equator vertex nearest to the arc length s along the equator.
    SurfacePoint DabPoint(float s) const
    {
        const float fStep = 2.0f * 3.14159265f / float(s_iSegments);
        const unsigned iSegment = unsigned(std::lround(s / fStep)) % s_iSegments;
        const unsigned v = 2 + (s_iRings / 2) * s_iSegments + iSegment;
        return SurfacePoint(m_pLevel, v, m_aFaceOf[v]);
    }

    unsigned VerticesWithin(const Vector &cCentre) const
    {
        unsigned n = 0;
        for (unsigned v = 0; v < m_pLevel->VertexCount(); ++v)
            n += (m_pLevel->VertexPosition(v) - cCentre).Length() <= m_fRadius ? 1u : 0u;
        return n;
    }

    test::SceneFixture m_cScene;
    std::unique_ptr<Preferences> m_pPreferences = std::make_unique<Preferences>();
    Briskcarve m_cBrush;
    XSubdivisionLevel *m_pLevel = nullptr;
    std::vector<unsigned> m_aFaceOf;
    float m_fRadius = 0.0f;
};

SculptScene &Scene()
{
    static SculptScene *s_pScene = new SculptScene();
    return *s_pScene;
}

double Percentile(std::vector<double> a, double p)
{
    std::sort(a.begin(), a.end());
    return a[std::min(a.size() - 1, size_t(p * double(a.size())))];
}

/// One whole stroke per iteration: Sculpt (0) or Flatten (1), gathering its plane.
void VertexPathStroke(benchmark::State &cState)
{
    bench::QuietLog cLog;
    SculptScene &s = Scene();
    Briskcarve &b = s.m_cBrush;
    const bool bFlatten = cState.range(0) == 1;
    b.SetPlane(bFlatten);
    b.SetGridPlane(!bFlatten);
    b.m_iDirection.SetValue(bFlatten ? 1 : 0, true);
    std::vector<double> aDabMs;
    double fVertices = 0.0;
    for (auto _ : cState)
    {
        b.BeginStroke(s.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
        for (unsigned i = 0; i < s_iDabs; ++i)
        {
            const SurfacePoint cHit = s.DabPoint(float(i) * s.m_fRadius * 0.25f);
            cState.PauseTiming();
            fVertices += s.VerticesWithin(cHit.LocalPosition());
            cState.ResumeTiming();
            AxisAlignedBoundingBox cBox;
            const auto tStart = std::chrono::steady_clock::now();
            b.AddPatch(&cHit, cHit.WorldPosition(), s.m_fRadius, 1.0f, 0.02f, cBox);
            aDabMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tStart).count());
        }
        b.EndStroke();
    }
    cState.counters["dab p50 ms"] = Percentile(aDabMs, 0.5);
    cState.counters["dab p95 ms"] = Percentile(aDabMs, 0.95);
    cState.counters["vertices/dab"] = fVertices / double(aDabMs.size());
    b.SetPlane(false);
}
BENCHMARK(VertexPathStroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

/// The run-time dab step for the vertices of one dab, each call a new dab so that none
/// stops at the visit test: ns per call.
void RuntimeDabStep(benchmark::State &cState)
{
    bench::QuietLog cLog;
    SculptScene &s = Scene();
    Briskcarve &b = s.m_cBrush;
    b.m_iDirection.SetValue(0, true);
    b.BeginStroke(s.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    const SurfacePoint cHit = s.DabPoint(1.0f);
    AxisAlignedBoundingBox cBox;
    b.AddPatch(&cHit, cHit.WorldPosition(), s.m_fRadius, 1.0f, 0.0f, cBox);
    std::vector<unsigned> aUnder;
    for (unsigned v = 0; v < s.m_pLevel->VertexCount(); ++v)
        if ((s.m_pLevel->VertexPosition(v) - cHit.LocalPosition()).Length() <= s.m_fRadius)
            aUnder.push_back(v);
    size_t i = 0;
    for (auto _ : cState)
    {
        ++b.m_iDabID;
        const unsigned v = aUnder[i++ % aUnder.size()];
        benchmark::DoNotOptimize(b.FaceKernelRuntime(v, s.m_aFaceOf[v], -1, false, false, false, false, false, false,
                                                     false, false, false, false, false));
    }
    b.EndStroke();
    cState.counters["vertices/dab"] = double(aUnder.size());
}
BENCHMARK(RuntimeDabStep)->Unit(benchmark::kNanosecond);

} // namespace
