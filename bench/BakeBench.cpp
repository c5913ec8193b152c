// The whole road of a map extraction on a million faces, as kalvex-bake runs it: a cube-sphere of
// 998,784 quads whose radius waves by 2 % baked onto a cube-sphere of 10,086 quads with one UV
// island per side, through the ray caster, each on 1 thread and on all of the machine's threads
// (argument 0), so that the figures show how the bake scales; scripts/bench --busy runs them with
// other cores kept busy. Beside each run, in the same program run and on as many threads, Embree
// on the same kind of work, and the targets.
//   Bake/normal      a 2048² tangent-space normal map, no anti-aliasing: each phase, the locate
//                    phase's share, the located texels, locations/s and the peak resident growth;
//                    targets: at most 4 s on 8 threads, the whole run at least 4 times as fast
//                    as on 1 thread
//   Bake/limit_aa2   the same with anti-aliasing item 2 on the source's limit surface, and its
//                    time beside the first
//   Bake/occlusion   an occlusion map at 64 rays per texel: rays/s of its compute phase beside
//                    Embree's rtcOccluded1 on 64 cosine-weighted rays from each of 4096 points of
//                    the source, as the baker casts them, and against the run on 1 thread, on 1,
//                    8 and all threads (the rays' scene is built outside the compute phase: on
//                    more than one thread on a thread of its own from the run's preparation on, on
//                    one thread before the first location);
//                    targets: at least 0.5 of Embree's rate, all threads at least 5 times one;
//                    the whole run on more threads at least 4 times as fast as on 1
//   Bake/occlusion_512  the same map at 512² on 8 threads, and the time of a 2048² map
//                    extrapolated from it (16 times the texels, every phase 16 times as long);
//                    target: at most 60 s
//   BarePickLoop     the picker the run uses, on segments through the target's faces along their
//                    normals across the run's ray range, the locate phase's rate beside it
//   EmbreeIntersect  rtcIntersect1 on the same segments, the locate phase's rate beside it
// The occlusion map is 256² (61 k texels, 3.9 M rays), so that the one-thread run stays short.
#include "BenchPlugins.h"
#include "BenchSupport.h"

#include "Bakeworks/RayCaster.h"
#include "Occlusionbaker/HemisphereRays.h"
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
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <omp.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace kalvex;

namespace {

constexpr float s_fRayRange = 0.1f; // beyond the 2 % waves on either side
constexpr int s_iOcclusionSize = 256;
constexpr int s_iLocate = 2; // the phase index of locating
constexpr int s_iCompute = 3; // the phase index of computing
constexpr unsigned s_iOcclusionPoints = 4096;
constexpr unsigned s_iOcclusionRays = 64;

/// The plug-ins the runs load: the extraction, the renderer its levels ask for, the ray caster,
/// the occlusion baker and the images the maps are written through.
QStringList BakePluginNames()
{
    return {QStringLiteral("Bakeworks"), QStringLiteral("MeshRenderer"), QStringLiteral("Rayforest"),
            QStringLiteral("Occlusionbaker"), QStringLiteral("ImageStore")};
}

/// The benchmark's thread count: its argument, 0 for all of the machine's threads.
int Threads(const benchmark::State &cState)
{
    return cState.range(0) > 0 ? int(cState.range(0)) : omp_get_num_procs();
}

/// The generated pair, imported once into a headless command's scene, and the segments of the
/// bare loops with the source's picker and its Embree scene.
struct BakePair
{
    BakePair() : m_cCommand("bench_bake")
    {
        std::printf("machine: %u cores; runs on 1 and on %d threads\n", std::thread::hardware_concurrency(), omp_get_num_procs());
        const QString sTarget = m_cFolder.filePath(QStringLiteral("target.obj"));
        const QString sSource = m_cFolder.filePath(QStringLiteral("source.obj"));
        for (const auto &[sFile, n, fWave] : {std::tuple{sTarget, 41, 0.0}, std::tuple{sSource, 408, 0.02}})
        {
            QFile cFile(sFile);
            if (!cFile.open(QIODevice::WriteOnly) || cFile.write(test::CubeSphereObj(n, fWave, 12.0)) < 0)
                std::abort();
        }
        const QString sError = m_cCommand.LoadPlugins(QStringLiteral(KALVEX_PLUGIN_DIR), BakePluginNames());
        if (!sError.isEmpty())
        {
            std::fprintf(stderr, "bench_bake: %s\n", qPrintable(sError));
            std::exit(1);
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
        // Embree builds every scene of the process on the most threads any of its devices asks
        // for: a reference device on all cores would build the occlusion run's scene on all of
        // them too, the one-thread run included. Its scene is built here, outside the timings.
        m_pEmbree = std::make_unique<test::EmbreeScene>(cList, "threads=1");
        m_pEmbree->Commit();

        // Occlusion rays as the baker casts them: from points of the source, just off the
        // surface along the face's normal, 64 cosine-weighted directions turned per point, as
        // long as the source's box.
        const float fSize = m_pSource->BoundingBox().Size();
        const std::vector<Vector> aRays = hemisphere::CosineRays(s_iOcclusionRays);
        std::mt19937 cRandom(3);
        for (unsigned i = 0; i < s_iOcclusionPoints; ++i)
        {
            const unsigned f = unsigned(cRandom() % m_pSource->FaceCount());
            SurfacePoint c;
            c.Fill(m_pSource, f, 0.3f, 0.6f);
            const Vector &a = m_pSource->QuadVertexPosition(f, 0), &b = m_pSource->QuadVertexPosition(f, 1);
            const Vector &d = m_pSource->QuadVertexPosition(f, 2), &e = m_pSource->QuadVertexPosition(f, 3);
            Vector N = (d - a) & (e - b);
            N = N * (1.0f / N.Length());
            const Vector cStart = c.LocalPosition() + N * (0.001f * fSize);
            Vector U, V;
            hemisphere::TurnedFrame(N, i, U, V);
            for (const Vector &r : aRays)
                m_aOcclusionRays.push_back({cStart, cStart + (U * r.x + V * r.y + N * r.z) * fSize});
        }
    }

    test::BakeFigures Run(test::BakeSettings cSettings, int iThreads) const
    {
        cSettings.m_fRayRange = s_fRayRange;
        cSettings.m_iThreads = iThreads;
        cSettings.m_sOut = m_cFolder.path();
        return test::Bake(cSettings, m_pTarget, m_pSource);
    }

    QTemporaryDir m_cFolder;
    test::HeadlessCommand m_cCommand;
    SubdivisionLevel *m_pTarget = nullptr;
    SubdivisionLevel *m_pSource = nullptr;
    std::vector<std::pair<Vector, Vector>> m_aSegments;
    std::vector<std::pair<Vector, Vector>> m_aOcclusionRays;
    std::unique_ptr<test::EmbreeScene> m_pEmbree;
    /// By thread count: the normal map's total seconds and locations per second, and the
    /// occlusion map's total seconds and rays per second.
    std::map<int, double> m_aNormalSeconds, m_aLocatesPerSecond, m_aOcclusionSeconds, m_aRaysPerSecond;
};

BakePair &Pair()
{
    static BakePair s_cPair;
    return s_cPair;
}

/// The whole run of a map on more threads against its run on one, beside the target, from the
/// map's total seconds by thread count; nothing on one thread or before the one-thread run.
void SetRunRatio(benchmark::State &cState, const std::map<int, double> &aSeconds, const std::string &sName)
{
    const int iThreads = Threads(cState);
    const auto itOne = aSeconds.find(1), itHere = aSeconds.find(iThreads);
    if (iThreads <= 1 || itOne == aSeconds.end() || itHere == aSeconds.end() || itHere->second <= 0.0)
        return;
    cState.counters[sName] = itOne->second / itHere->second;
    cState.counters["target " + sName + " on 8"] = 4.0;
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
        cFigures = p.Run(cSettings, Threads(cState));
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
    cState.counters["threads"] = Threads(cState);
    return cFigures;
}

/// Runs fCast on every segment of the list on iThreads threads; the segments cast per second
/// and the share that hit, as counters with the given prefix.
template <class Cast>
double CastSegments(benchmark::State &cState, const std::vector<std::pair<Vector, Vector>> &a, int iThreads, Cast fCast,
                    const std::string &sPrefix = std::string())
{
    size_t iHits = 0;
    double fSeconds = 0.0;
    for (auto _ : cState)
    {
        const auto t0 = std::chrono::steady_clock::now();
        size_t iFound = 0;
#pragma omp parallel for num_threads(iThreads) schedule(dynamic, 1024) reduction(+ : iFound)
        for (int i = 0; i < int(a.size()); ++i)
            iFound += fCast(a[size_t(i)]) ? 1 : 0;
        fSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        iHits += iFound;
    }
    const double fCount = double(a.size()) * double(cState.iterations());
    cState.counters[sPrefix + "segments/s"] = fCount / fSeconds;
    cState.counters[sPrefix + "hit share"] = double(iHits) / fCount;
    cState.counters["threads"] = iThreads;
    return fCount / fSeconds;
}

/// Embree's rtcOccluded1 on the occlusion rays on iThreads threads, in rays per second: the
/// best of three passes.
double EmbreeOcclusionRate(int iThreads)
{
    const BakePair &p = Pair();
    const test::EmbreeScene &cEmbree = *p.m_pEmbree;
    const auto &a = p.m_aOcclusionRays;
    double fBest = 0.0;
    for (int iPass = 0; iPass < 3; ++iPass)
    {
        const auto t0 = std::chrono::steady_clock::now();
        size_t iOccluded = 0;
#pragma omp parallel for num_threads(iThreads) schedule(dynamic, 1024) reduction(+ : iOccluded)
        for (int i = 0; i < int(a.size()); ++i)
            iOccluded += cEmbree.Occluded(a[size_t(i)].first, a[size_t(i)].second) ? 1 : 0;
        benchmark::DoNotOptimize(iOccluded);
        fBest = std::max(fBest, double(a.size()) / std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return fBest;
}

void BakeNormal(benchmark::State &cState)
{
    test::BakeSettings s;
    s.m_iSize = 2048;
    const test::BakeFigures c = TimedRun(cState, s);
    const int iThreads = Threads(cState);
    Pair().m_aNormalSeconds[iThreads] = c.m_fTotal;
    Pair().m_aLocatesPerSecond[iThreads] = c.m_aSeconds[s_iLocate] > 0.0 ? double(c.m_iQueried) / c.m_aSeconds[s_iLocate] : 0.0;
    SetRunRatio(cState, Pair().m_aNormalSeconds, "x 1 thread");
    cState.counters["target s on 8 threads"] = 4.0;
}
BENCHMARK(BakeNormal)->Name("Bake/normal")->Arg(1)->Arg(8)->Arg(0)->ArgName("threads")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BakeLimitAntialiased(benchmark::State &cState)
{
    test::BakeSettings s;
    s.m_iSize = 2048;
    s.m_iAntialiasing = 2;
    s.m_bSmoothSource = true;
    const test::BakeFigures c = TimedRun(cState, s);
    if (const auto it = Pair().m_aNormalSeconds.find(Threads(cState)); it != Pair().m_aNormalSeconds.end() && it->second > 0.0)
        cState.counters["x normal"] = c.m_fTotal / it->second;
}
BENCHMARK(BakeLimitAntialiased)->Name("Bake/limit_aa2")->Arg(0)->ArgName("threads")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BakeOcclusion(benchmark::State &cState)
{
    test::BakeSettings s;
    s.m_aMaps = {test::BakeMap(QStringLiteral("ao"))};
    s.m_iSize = s_iOcclusionSize;
    s.m_sFormat = QStringLiteral("PNG");
    s.m_aComponentTexts = {{QStringLiteral("quality"), QStringLiteral("1")}}; // 64 rays
    const test::BakeFigures c = TimedRun(cState, s);
    const int iThreads = Threads(cState);
    const double fCompute = c.m_aSeconds[s_iCompute];
    const double fRate = fCompute > 0.0 ? double(c.m_iLocated) * double(s_iOcclusionRays) / fCompute : 0.0;
    Pair().m_aRaysPerSecond[iThreads] = fRate;
    Pair().m_aOcclusionSeconds[iThreads] = c.m_fTotal;
    SetRunRatio(cState, Pair().m_aOcclusionSeconds, "run x 1 thread");
    const double fEmbree = EmbreeOcclusionRate(iThreads);
    cState.counters["rays/s"] = fRate;
    cState.counters["Embree occluded rays/s"] = fEmbree;
    cState.counters["x Embree"] = fEmbree > 0.0 ? fRate / fEmbree : 0.0;
    cState.counters["target x Embree"] = 0.5;
    if (iThreads > 1 && Pair().m_aRaysPerSecond.count(1) && Pair().m_aRaysPerSecond[1] > 0.0)
    {
        cState.counters["rays x 1 thread"] = fRate / Pair().m_aRaysPerSecond[1];
        cState.counters["target rays x 1 thread on 8"] = 5.0;
    }
}
BENCHMARK(BakeOcclusion)->Name("Bake/occlusion")->Arg(1)->Arg(8)->Arg(0)->ArgName("threads")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BakeOcclusion512(benchmark::State &cState)
{
    test::BakeSettings s;
    s.m_aMaps = {test::BakeMap(QStringLiteral("ao"))};
    s.m_iSize = 512;
    s.m_sFormat = QStringLiteral("PNG");
    s.m_aComponentTexts = {{QStringLiteral("quality"), QStringLiteral("1")}}; // 64 rays
    const test::BakeFigures c = TimedRun(cState, s);
    const double fCompute = c.m_aSeconds[s_iCompute];
    cState.counters["rays/s"] = fCompute > 0.0 ? double(c.m_iLocated) * double(s_iOcclusionRays) / fCompute : 0.0;
    cState.counters["2048² s (16 x 512²)"] = 16.0 * c.m_fTotal;
    cState.counters["target 2048² s"] = 60.0;
}
BENCHMARK(BakeOcclusion512)->Name("Bake/occlusion_512")->Arg(8)->ArgName("threads")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

/// The normal map's locate rate on as many threads beside a cast rate of the same segments.
void SetLocateRatio(benchmark::State &cState, const char *pName, double fRate)
{
    if (const auto it = Pair().m_aLocatesPerSecond.find(Threads(cState)); it != Pair().m_aLocatesPerSecond.end() && fRate > 0.0)
        cState.counters[pName] = it->second / fRate;
}

void BarePickLoop(benchmark::State &cState)
{
    Picker *pPicker = RayCaster::PreparedPicker(Pair().m_pSource);
    const double fRate = CastSegments(cState, Pair().m_aSegments, Threads(cState), [pPicker](const std::pair<Vector, Vector> &s) {
        SurfacePoint cHit;
        return pPicker->Pick(s.first, s.second, true, cHit, 0.0f) && cHit.Mesh();
    });
    SetLocateRatio(cState, "locate x bare", fRate);
}
BENCHMARK(BarePickLoop)->Arg(1)->Arg(0)->ArgName("threads")->UseRealTime()->Unit(benchmark::kMillisecond);

void EmbreeIntersect(benchmark::State &cState)
{
    const test::EmbreeScene &cEmbree = *Pair().m_pEmbree;
    const double fRate = CastSegments(cState, Pair().m_aSegments, Threads(cState), [&cEmbree](const std::pair<Vector, Vector> &s) {
        return cEmbree.Intersect(s.first, s.second).m_bHit;
    });
    SetLocateRatio(cState, "locate x Embree", fRate);
}
BENCHMARK(EmbreeIntersect)->Arg(1)->Arg(0)->ArgName("threads")->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication cApplication(argc, argv);
    bench::RequirePlugins("bench_bake", QStringLiteral(KALVEX_PLUGIN_DIR), BakePluginNames());
    bench::QuietLog cQuiet;
    return bench::RunBenchmarks("bench_bake", argc, argv);
}
