// The whole road of a map extraction on a million faces, as kalvex-bake runs it: a cube-sphere of
// 998,784 quads whose radius waves by 2 % baked onto a cube-sphere of 10,086 quads with one UV
// island per side, through the ray caster, on 2 threads (the machine's core count printed).
//   Bake/normal      a 2048² tangent-space normal map, no anti-aliasing: each phase, the locate
//                    phase's share, the located texels, locations/s and the peak resident growth
//   Bake/limit_aa2   the same with anti-aliasing item 2 on the source's limit surface, and its
//                    time beside the first
//   Bake/occlusion   an occlusion map at 64 rays per texel: rays/s of its compute phase
//   BarePickLoop     the picker the run uses, on segments through the target's faces along their
//                    normals across the run's ray range, the locate phase's rate beside it
//   EmbreeIntersect  rtcIntersect1 on the same segments
// The occlusion map is 256² (61 k texels, 3.9 M rays): at 1024² its million texels would take
// the picker several minutes.
#include "BenchSupport.h"

#include "Bakeworks/RayCaster.h"
#include "Picker.h"
#include "SurfacePoint.h"
#include "mesh/XGeometry.h"
#include "plugins/Rayforest/EmbreeScene.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/HeadlessCommand.h"
#include "support/bake/BakeRun.h"
#include "support/bake/CubeSphereObj.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <omp.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

using namespace kalvex;

namespace {

constexpr int s_iThreads = 2;
constexpr float s_fRayRange = 0.1f; // beyond the 2 % waves on either side
constexpr int s_iOcclusionSize = 256;
constexpr int s_iLocate = 2; // the phase index of locating

/// The generated pair, imported once into a headless command's scene, and the segments of the
/// bare loops with the source's picker and its Embree scene.
struct BakePair
{
    BakePair() : m_cCommand("bench_bake")
    {
        std::printf("machine: %u cores; runs on %d threads\n", std::thread::hardware_concurrency(), s_iThreads);
        const QString sTarget = m_cFolder.filePath(QStringLiteral("target.obj"));
        const QString sSource = m_cFolder.filePath(QStringLiteral("source.obj"));
        for (const auto &[sFile, n, fWave] : {std::tuple{sTarget, 41, 0.0}, std::tuple{sSource, 408, 0.02}})
        {
            QFile cFile(sFile);
            if (!cFile.open(QIODevice::WriteOnly) || cFile.write(test::CubeSphereObj(n, fWave, 12.0)) < 0)
                std::abort();
        }
        const QString sError = m_cCommand.LoadPlugins(QStringLiteral(KALVEX_PLUGIN_DIR),
                                                      {QStringLiteral("Bakeworks"), QStringLiteral("MeshRenderer"),
                                                       QStringLiteral("Rayforest"), QStringLiteral("Occlusionbaker")});
        if (!sError.isEmpty())
        {
            std::printf("%s\n", qPrintable(sError));
            std::abort();
        }
        m_pTarget = m_cCommand.ImportScene(sTarget)->GetLevel(0);
        const unsigned iFirst = unsigned(m_cCommand.Scene()->GeometryCount());
        m_cCommand.ImportScene(sSource);
        m_pSource = dynamic_cast<XGeometry *>(m_cCommand.Scene()->Geometry(iFirst))->GetHighestLevel();
        std::printf("target %u faces, source %u faces\n", m_pTarget->FaceCount(), m_pSource->FaceCount());

        // Ten by ten points a target face, along its normal across the ray range both ways.
        m_pTarget->RecalculateNormals(true);
        for (unsigned f = 0; f < m_pTarget->FaceCount(); ++f)
            for (unsigned k = 0; k < 100; ++k)
            {
                SurfacePoint c;
                c.Fill(m_pTarget, f, (float(k % 10) + 0.5f) / 10.0f, (float(k / 10) + 0.5f) / 10.0f);
                const Vector P = c.LocalPosition(), N = c.LocalNormal();
                m_aSegments.push_back({P + N * s_fRayRange, P - N * s_fRayRange});
            }
        test::PickFaceList cList;
        for (unsigned v = 0; v < m_pSource->VertexCount(); ++v)
            cList.m_aPositions.push_back(m_pSource->VertexPosition(v));
        for (unsigned f = 0; f < m_pSource->FaceCount(); ++f)
            for (unsigned k = 0; k < 4; ++k)
                cList.m_aCorners.push_back(m_pSource->QuadIndex(f, k));
        m_pEmbree = std::make_unique<test::EmbreeScene>(cList);
        m_pEmbree->Commit();
    }

    test::BakeFigures Run(test::BakeSettings cSettings) const
    {
        cSettings.m_fRayRange = s_fRayRange;
        cSettings.m_iThreads = s_iThreads;
        cSettings.m_sOut = m_cFolder.path();
        return test::Bake(cSettings, m_pTarget, m_pSource);
    }

    QTemporaryDir m_cFolder;
    test::HeadlessCommand m_cCommand;
    SubdivisionLevel *m_pTarget = nullptr;
    SubdivisionLevel *m_pSource = nullptr;
    std::vector<std::pair<Vector, Vector>> m_aSegments;
    std::unique_ptr<test::EmbreeScene> m_pEmbree;
    double m_fNormalSeconds = 0.0, m_fLocatesPerSecond = 0.0;
};

BakePair &Pair()
{
    static BakePair s_cPair;
    return s_cPair;
}

/// One run of the settings, its figures as counters.
test::BakeFigures TimedRun(benchmark::State &cState, const test::BakeSettings &cSettings)
{
    BakePair &p = Pair();
    test::BakeFigures cFigures;
    bench::PeakGrowth cPeak;
    for (auto _ : cState)
    {
        cPeak.Start();
        const auto t0 = std::chrono::steady_clock::now();
        cFigures = p.Run(cSettings);
        cState.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    static const char *const aNames[] = {"prepare s", "rasterise s", "locate s", "compute s", "bleed s", "antialias s", "write s"};
    for (size_t i = 0; i < cFigures.m_aSeconds.size(); ++i)
        cState.counters[aNames[i]] = cFigures.m_aSeconds[i];
    cState.counters["locate share"] = cFigures.m_fTotal > 0.0 ? cFigures.m_aSeconds[s_iLocate] / cFigures.m_fTotal : 0.0;
    cState.counters["located"] = double(cFigures.m_iLocated);
    const double fLocate = cFigures.m_aSeconds[s_iLocate];
    cState.counters["locations/s"] = fLocate > 0.0 ? double(cFigures.m_iQueried) / fLocate : 0.0;
    cState.counters["peak growth MB"] = cPeak.Growth();
    return cFigures;
}

void BakeNormal(benchmark::State &cState)
{
    test::BakeSettings s;
    s.m_iSize = 2048;
    const test::BakeFigures c = TimedRun(cState, s);
    Pair().m_fNormalSeconds = c.m_fTotal;
    Pair().m_fLocatesPerSecond = c.m_aSeconds[s_iLocate] > 0.0 ? double(c.m_iQueried) / c.m_aSeconds[s_iLocate] : 0.0;
}
BENCHMARK(BakeNormal)->Name("Bake/normal")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BakeLimitAntialiased(benchmark::State &cState)
{
    test::BakeSettings s;
    s.m_iSize = 2048;
    s.m_iAntialiasing = 2;
    s.m_bSmoothSource = true;
    const test::BakeFigures c = TimedRun(cState, s);
    if (Pair().m_fNormalSeconds > 0.0)
        cState.counters["x normal"] = c.m_fTotal / Pair().m_fNormalSeconds;
}
BENCHMARK(BakeLimitAntialiased)->Name("Bake/limit_aa2")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BakeOcclusion(benchmark::State &cState)
{
    test::BakeSettings s;
    s.m_aMaps = {test::BakeMap(QStringLiteral("ao"))};
    s.m_iSize = s_iOcclusionSize;
    s.m_sFormat = QStringLiteral("PNG");
    s.m_aComponentTexts = {{QStringLiteral("quality"), QStringLiteral("1")}}; // 64 rays
    const test::BakeFigures c = TimedRun(cState, s);
    const double fCompute = c.m_aSeconds[3];
    cState.counters["rays/s"] = fCompute > 0.0 ? double(c.m_iLocated) * 64.0 / fCompute : 0.0;
}
BENCHMARK(BakeOcclusion)->Name("Bake/occlusion")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

/// Runs fCast(i) for every segment on the run's threads; segments/s and the hit share. Returns
/// the segments cast per second.
template <class Cast>
double CastSegments(benchmark::State &cState, Cast fCast)
{
    const auto &a = Pair().m_aSegments;
    size_t iHits = 0;
    double fSeconds = 0.0;
    for (auto _ : cState)
    {
        const auto t0 = std::chrono::steady_clock::now();
        size_t iFound = 0;
#pragma omp parallel for num_threads(s_iThreads) schedule(static) reduction(+ : iFound)
        for (int i = 0; i < int(a.size()); ++i)
            iFound += fCast(a[size_t(i)]) ? 1 : 0;
        fSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        iHits += iFound;
    }
    const double fCount = double(a.size()) * double(cState.iterations());
    cState.counters["segments/s"] = fCount / fSeconds;
    cState.counters["hit share"] = double(iHits) / fCount;
    return fCount / fSeconds;
}

void BarePickLoop(benchmark::State &cState)
{
    Picker *pPicker = RayCaster::PreparedPicker(Pair().m_pSource);
    const double fRate = CastSegments(cState, [pPicker](const std::pair<Vector, Vector> &s) {
        SurfacePoint cHit;
        return pPicker->Pick(s.first, s.second, true, cHit, 0.0f) && cHit.Mesh();
    });
    // The normal map's locations per second beside these picks per second.
    if (Pair().m_fLocatesPerSecond > 0.0)
        cState.counters["locate x bare"] = Pair().m_fLocatesPerSecond / fRate;
}
BENCHMARK(BarePickLoop)->UseRealTime()->Unit(benchmark::kMillisecond);

void EmbreeIntersect(benchmark::State &cState)
{
    const test::EmbreeScene &cEmbree = *Pair().m_pEmbree;
    CastSegments(cState, [&cEmbree](const std::pair<Vector, Vector> &s) { return cEmbree.Intersect(s.first, s.second).m_bHit; });
}
BENCHMARK(EmbreeIntersect)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication cApplication(argc, argv);
    bench::QuietLog cQuiet;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
