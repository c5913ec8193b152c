// The sculpt brush's vertex path on a 100 k-triangle sphere (158 rings of 316 vertices,
// 99 856 triangles): a 200-dab Sculpt stroke and a 200-dab Flatten stroke of radius 5 % of
// the box diagonal along the equator, a quarter radius apart, each from BeginStroke to
// EndStroke with its undo record; and the run-time dab step alone. Printed: ms per dab (p50,
// p95), vertices under the brush per dab, ns per run-time dab step.
//
// The quad path (QuadStrokes): levels 5 and 6 of a closed 32 × 32-quad torus (1,048,576 and
// 4,194,304 faces), 200-dab strokes a quarter radius apart whose radius covers 1 % of the
// level's faces, for Sculpt, Smooth, Flatten, Sculpt with a tiled stamp, Sculpt on a layer
// and Sculpt with half the vertices frozen, on 1, 2, 4, 8 and 16 threads (more threads than
// cores), Sculpt also on as many threads as cores (a dab uses fewer threads than the cores
// other processes left idle: each dab looks again, and a stroke prints the range of its dabs'
// counts); then the Sculpt stroke with every patch through the run-time dab step, in turns with
// the table after a warm-up stroke; and the target lines: the 8-thread p95 against 4 ms, the
// 8-thread speed-up against 4 and against one thread, and the mean dab on one thread and on
// all cores against a reference sculpting program's dab over the same face count (19.4-19.7
// ms on one thread, 7.8-8.1 ms on all threads, measured beside this benchmark on a quiet
// 15-core machine; that program is not installed here, so its figures are printed as the
// reference, and the target is at most 0.1 of them).
#include "Briskcarve/Briskcarve.h"
#include "Briskcarve/BriskcarveTools.h"

#include "BenchSupport.h"
#include "Preferences.h"
#include "SurfacePoint.h"
#include "plugins/Briskcarve/PatchFixture.h"
#include "plugins/Briskcarve/SculptFixture.h"
#include "scene/SceneTestSupport.h"

#include <benchmark/benchmark.h>

#include <omp.h>

#include <atomic>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <cmath>
#include <memory>
#include <numeric>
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

double MeanOf(const std::vector<double> &a)
{
    return a.empty() ? 0.0 : std::accumulate(a.begin(), a.end(), 0.0) / double(a.size());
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


/// The quad levels of the torus and the dab path, made once per level.
struct QuadScene
{
    explicit QuadScene(unsigned iLevels)
    {
        m_pGeometry = m_cScene.AddGeometry(test::TorusGrid(32, 32), iLevels + 1);
        m_pLevel = m_pGeometry->GetHighestLevel();
        m_pGeometry->SetActiveSculptLayer(nullptr);
        m_pBrush = std::make_unique<test::MaskedBrush>();
        m_aStart.assign(m_pLevel->VertexArray(), m_pLevel->VertexArray() + m_pLevel->VertexCount());

        // The radius under which 1 % of the faces lie (counted by their first corner), found by
        // bisection around a face in the middle of the level.
        m_iFirstFace = m_pLevel->FaceCount() / 3;
        const Vector c = m_pLevel->QuadVertexPosition(m_iFirstFace, 0);
        const unsigned iWanted = m_pLevel->FaceCount() / 100;
        float lo = 0.0f, hi = 10.0f;
        for (int i = 0; i < 40; ++i)
        {
            const float r = 0.5f * (lo + hi);
            (FacesWithin(c, r) < iWanted ? lo : hi) = r;
        }
        m_fRadius = hi;
        // The path: faces a quarter radius apart, stepping across side 1.
        unsigned f = m_iFirstFace;
        Vector p = c;
        while (m_aPath.size() < s_iDabs)
        {
            m_aPath.push_back(f);
            for (int iGuard = 0; iGuard < 100000; ++iGuard)
            {
                f = m_pLevel->QuadAdjacency(f, 1) / 4;
                if ((m_pLevel->QuadVertexPosition(f, 0) - p).Length() >= 0.25f * m_fRadius)
                    break;
            }
            p = m_pLevel->QuadVertexPosition(f, 0);
        }
    }

    unsigned FacesWithin(const Vector &c, float r) const
    {
        unsigned n = 0;
        for (unsigned f = 0; f < m_pLevel->FaceCount(); ++f)
            n += (m_pLevel->QuadVertexPosition(f, 0) - c).Length() <= r ? 1u : 0u;
        return n;
    }

    void Restore()
    {
        std::memcpy(m_pLevel->VertexArray(), m_aStart.data(), m_aStart.size() * sizeof(Vertex));
        for (unsigned v = 0; v < m_pLevel->VertexCount(); v += 2)
            m_pLevel->SetVertexFreeze(v, 0, 0.0f);
    }

    test::SceneFixture m_cScene;
    std::unique_ptr<Preferences> m_pPreferences = std::make_unique<Preferences>();
    XGeometry *m_pGeometry = nullptr;
    XSubdivisionLevel *m_pLevel = nullptr;
    std::unique_ptr<test::MaskedBrush> m_pBrush;
    std::vector<Vertex> m_aStart;
    std::vector<unsigned> m_aPath;
    unsigned m_iFirstFace = 0;
    float m_fRadius = 0.0f;
};

/// Counts the patches of the dab being applied (the probe runs on the worker threads).
std::atomic<unsigned> s_iPatchCalls{0};
void CountPatch(unsigned)
{
    ++s_iPatchCalls;
}

struct StrokeFigures
{
    std::vector<double> m_aDabMs;
    double m_fStrokeMs = 0.0;
    double m_fPatchesPerDab = 0.0;
    double m_fRecordBytesPerVertex = 0.0;
    unsigned m_iRecords = 0;
    int m_iFewestFreeCores = 0; ///< the lowest and highest of the dabs' caps on their threads (0: none)
    int m_iMostFreeCores = 0;
    std::vector<Vertex> m_aResult;
};

enum QuadCase
{
    qcSculpt,
    qcSmooth,
    qcFlatten,
    qcTiledStamp,
    qcLayer,
    qcFrozen,
    qcCount
};
const char *const s_aCaseNames[qcCount] = {"Sculpt", "Smooth", "Flatten", "Sculpt, tiled stamp", "Sculpt on a layer",
                                           "Sculpt, half frozen"};

StrokeFigures RunQuadStroke(QuadScene &s, QuadCase eCase, int iThreads, bool bRuntime)
{
    omp_set_num_threads(iThreads);
    s.Restore();
    test::MaskedBrush &b = *s.m_pBrush;
    static test::FloatStamp s_cStamp(64, 64, 1);
    b.SetPlane(eCase == qcFlatten);
    b.SetSmooth(eCase == qcSmooth);
    b.SetGridPlane(eCase != qcFlatten);
    b.m_iDirection.SetValue(eCase == qcFlatten ? 1 : 0, true);
    b.m_bMaskEnabled = eCase == qcTiledStamp;
    b.m_bMaskTiled = true;
    b.m_pMaskImage = &s_cStamp;
    b.m_cMaskMatrix.SetIdentity();
    b.m_cMaskMatrix(0, 0) = b.m_cMaskMatrix(1, 1) = 16.0f / s.m_fRadius;
    b.m_bRuntimeKernels = bRuntime;
    // A fresh layer per run: offsets left by an earlier run would add to this one's.
    s.m_pGeometry->SetActiveSculptLayer(eCase == qcLayer ? s.m_pGeometry->CreateSculptLayer(nullptr, nullptr) : nullptr);
    if (eCase == qcFrozen)
        for (unsigned v = 0; v < s.m_pLevel->VertexCount(); v += 2)
            s.m_pLevel->SetVertexFreeze(v, 0, 1.0f);

    StrokeFigures o;
    unsigned iPatches = 0;
    Briskcarve::s_pFaceKernelProbe = &CountPatch;
    const auto tStroke = std::chrono::steady_clock::now();
    b.BeginStroke(s.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    for (unsigned i = 0; i < s_iDabs; ++i)
    {
        SurfacePoint cHit;
        cHit.Fill(s.m_pLevel, s.m_aPath[i], 0.5f, 0.5f);
        AxisAlignedBoundingBox cBox;
        s_iPatchCalls = 0;
        const auto tStart = std::chrono::steady_clock::now();
        b.AddPatch(&cHit, cHit.WorldPosition(), s.m_fRadius, 1.0f, 0.02f, cBox);
        o.m_aDabMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tStart).count());
        iPatches += s_iPatchCalls;
        o.m_iFewestFreeCores = i == 0 ? b.m_iFreeCoresCap : std::min(o.m_iFewestFreeCores, b.m_iFreeCoresCap);
        o.m_iMostFreeCores = std::max(o.m_iMostFreeCores, b.m_iFreeCoresCap);
    }
    MeshChange *pChange = b.CurrentChange();
    o.m_iRecords = pChange ? pChange->RecordCount() : 0;
    if (o.m_iRecords)
        o.m_fRecordBytesPerVertex =
            double(o.m_iRecords * sizeof(MeshChange::VertexChange) + b.m_aDabIDs.capacity() * sizeof(uint32_t)) / o.m_iRecords;
    b.EndStroke();
    o.m_fStrokeMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tStroke).count();
    Briskcarve::s_pFaceKernelProbe = nullptr;
    o.m_fPatchesPerDab = double(iPatches) / s_iDabs;
    o.m_aResult.assign(s.m_pLevel->VertexArray(), s.m_pLevel->VertexArray() + s.m_pLevel->VertexCount());
    b.m_bRuntimeKernels = false;
    return o;
}

/// Positions and normals agree to the bit (the stroke words hold marks that differ by run).
bool SamePositionsAndNormals(const std::vector<Vertex> &a, const std::vector<Vertex> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i].x, &b[i].x, 3 * sizeof(float)) != 0 || std::memcmp(&a[i].nx, &b[i].nx, 3 * sizeof(int16_t)) != 0)
            return false;
    return true;
}

void PrintStroke(const char *pCase, int iThreads, const StrokeFigures &o, double fOneThreadP50, bool bIdentical)
{
    const double fTotal = std::accumulate(o.m_aDabMs.begin(), o.m_aDabMs.end(), 0.0);
    std::printf("  %-22s %d thr (free cores %d-%d): dab p50 %7.3f p95 %7.3f max %7.3f ms, %8.1f dabs/s, %6.2f strokes/s, %5.1f patches/dab, "
                "%8.0f records, %4.1f B/record, speed-up %4.2f, identical: %s\n",
                pCase, iThreads, o.m_iFewestFreeCores, o.m_iMostFreeCores, Percentile(o.m_aDabMs, 0.5), Percentile(o.m_aDabMs, 0.95),
                *std::max_element(o.m_aDabMs.begin(), o.m_aDabMs.end()), 1000.0 * s_iDabs / fTotal, 1000.0 / o.m_fStrokeMs,
                o.m_fPatchesPerDab, double(o.m_iRecords), o.m_fRecordBytesPerVertex,
                fOneThreadP50 / Percentile(o.m_aDabMs, 0.5), bIdentical ? "yes" : "no");
}

/// The Sculpt stroke on one thread through the table and through the run-time dab step, in
/// turns (run-time, table, run-time, table) after the warm one-thread stroke, so that neither
/// form runs on colder pages or in a quieter moment. The dab times of each form are pooled;
/// since both forms share every step but the patch loop, the difference of their p50s is what
/// the kernels themselves save per dab.
void PrintFormComparison(QuadScene &s, const StrokeFigures &cTable)
{
    std::vector<double> aTable = cTable.m_aDabMs, aRuntime;
    bool bSame = true;
    for (int iTurn = 0; iTurn < 2; ++iTurn)
    {
        const StrokeFigures r = RunQuadStroke(s, qcSculpt, 1, true);
        bSame = bSame && SamePositionsAndNormals(r.m_aResult, cTable.m_aResult);
        aRuntime.insert(aRuntime.end(), r.m_aDabMs.begin(), r.m_aDabMs.end());
        if (iTurn == 0)
        {
            const StrokeFigures t = RunQuadStroke(s, qcSculpt, 1, false);
            aTable.insert(aTable.end(), t.m_aDabMs.begin(), t.m_aDabMs.end());
        }
    }
    const double fTable = Percentile(aTable, 0.5), fRuntime = Percentile(aRuntime, 0.5);
    std::printf("  Sculpt, 1 thr, in turns: table dab p50 %.3f ms, run-time dab step p50 %.3f ms: the table is %.2f times "
                "faster, %.3f ms less per dab; identical: %s\n",
                fTable, fRuntime, fRuntime / fTable, fRuntime - fTable, bSame ? "yes" : "no");
}

/// Every case on every thread count on level 5 (range 5) or 6 (range 6).
void QuadStrokes(benchmark::State &cState)
{
    bench::QuietLog cLog;
    const unsigned iLevel = unsigned(cState.range(0));
    double fTargetP95 = 0.0, fTargetMax = 0.0, fOneThreadP95 = 0.0, fTwoThreadSpeedUp = 0.0, fEightThreadSpeedUp = 0.0;
    double fOneThreadMean = 0.0, fAllCoresMean = 0.0;
    const int iAllCores = int(std::max(1u, std::thread::hardware_concurrency()));
    for (auto _ : cState)
    {
        QuadScene s(iLevel);
        const Vector c = s.m_pLevel->QuadVertexPosition(s.m_iFirstFace, 0);
        std::printf("level %u: %u faces, %u vertices, radius %g covers %u faces; %u cores; resident %.0f B/vertex\n", iLevel,
                    s.m_pLevel->FaceCount(), s.m_pLevel->VertexCount(), double(s.m_fRadius),
                    s.FacesWithin(c, s.m_fRadius), std::thread::hardware_concurrency(),
                    bench::StatusMegabytes("VmRSS:") * 1048576.0 / s.m_pLevel->VertexCount());
        // One untimed stroke first: the first stroke on a fresh level pays for pages that every
        // later stroke finds mapped (the change records, the dab identifiers, the layer).
        RunQuadStroke(s, qcSculpt, 1, false);
        for (int iCase = 0; iCase < qcCount; ++iCase)
        {
            const StrokeFigures cOne = RunQuadStroke(s, QuadCase(iCase), 1, false);
            const double fOneP50 = Percentile(cOne.m_aDabMs, 0.5);
            PrintStroke(s_aCaseNames[iCase], 1, cOne, fOneP50, true);
            for (const int iThreads : {2, 4, 8, 16})
            {
                const StrokeFigures o = RunQuadStroke(s, QuadCase(iCase), iThreads, false);
                const bool bSame = SamePositionsAndNormals(o.m_aResult, cOne.m_aResult);
                PrintStroke(s_aCaseNames[iCase], iThreads, o, fOneP50, bSame);
                if (iCase == qcSculpt && iThreads == 8)
                {
                    fTargetP95 = Percentile(o.m_aDabMs, 0.95);
                    fTargetMax = *std::max_element(o.m_aDabMs.begin(), o.m_aDabMs.end());
                    fEightThreadSpeedUp = fOneP50 / Percentile(o.m_aDabMs, 0.5);
                }
                if (iCase == qcSculpt && iThreads == 2)
                    fTwoThreadSpeedUp = fOneP50 / Percentile(o.m_aDabMs, 0.5);
            }
            if (iCase == qcSculpt)
            {
                fOneThreadP95 = Percentile(cOne.m_aDabMs, 0.95);
                fOneThreadMean = MeanOf(cOne.m_aDabMs);
                const StrokeFigures cAll = RunQuadStroke(s, qcSculpt, iAllCores, false);
                PrintStroke(s_aCaseNames[iCase], iAllCores, cAll, fOneP50, SamePositionsAndNormals(cAll.m_aResult, cOne.m_aResult));
                fAllCoresMean = MeanOf(cAll.m_aDabMs);
                PrintFormComparison(s, cOne);
            }
        }
    }
    if (iLevel == 6)
    {
        // Each target has its own verdict: one met does not stand for the other.
        if (std::thread::hardware_concurrency() >= 8)
        {
            std::printf("dab target: p95 %.2f ms on 8 threads against 4 ms (max %.2f), one thread %.2f ms - %s\n", fTargetP95,
                        fTargetMax, fOneThreadP95, fTargetP95 <= 4.0 ? "met" : "not met");
            std::printf("thread target: p50 on 8 threads %.2f times one thread's against 4 - %s; never slower than one "
                        "thread - %s\n",
                        fEightThreadSpeedUp, fEightThreadSpeedUp >= 4.0 ? "met" : "not met",
                        fEightThreadSpeedUp >= 1.0 ? "met" : "not met");
        }
        // The reference program's mean dab over the same face count, one thread and all threads.
        constexpr double s_aPeerOne[2] = {19.4, 19.7}, s_aPeerAll[2] = {7.8, 8.1};
        std::printf("reference target: mean dab on 1 thread %.3f ms against the reference's %.1f-%.1f ms = %.3f-%.3f, on all %d "
                    "cores %.3f ms against %.1f-%.1f ms = %.3f-%.3f, against at most 0.1 - %s\n",
                    fOneThreadMean, s_aPeerOne[0], s_aPeerOne[1], fOneThreadMean / s_aPeerOne[1], fOneThreadMean / s_aPeerOne[0],
                    iAllCores, fAllCoresMean, s_aPeerAll[0], s_aPeerAll[1], fAllCoresMean / s_aPeerAll[1],
                    fAllCoresMean / s_aPeerAll[0],
                    fOneThreadMean <= 0.1 * s_aPeerOne[0] && fAllCoresMean <= 0.1 * s_aPeerAll[0] ? "met" : "not met");
        if (std::thread::hardware_concurrency() < 8)
            std::printf("dab target: fewer than 8 cores (%u): one-thread p95 %.2f ms against 48 ms, 2-thread speed-up %.2f - %s\n",
                        std::thread::hardware_concurrency(), fOneThreadP95, fTwoThreadSpeedUp,
                        fOneThreadP95 <= 48.0 ? "met" : "not met");
    }
}
BENCHMARK(QuadStrokes)->Arg(5)->Arg(6)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
