// Level creation alone on a model file: the file imported into a scene as the program
// imports it, then levels made one above the other by the geometry's own subdivision (what
// "Subdivide faces" calls for each geometry it works on), each level timed on its own: the
// best of the iterations, since other work on the machine only ever adds to a time; the
// first iteration on its own, which, like the program's first Subdivide after an import,
// runs on memory and files that no level used before; and the median of the iterations after
// the first, to set beside the median of the program's repeated Subdivides. These are the figures that
// bench/scripts/run-subdivide-benchmark sets the program's menu command against. Beside each
// level, in the same iteration and from the same level below: the bare subdivision of a copy
// of that level (its faces and positions alone, in no geometry, on as many threads) and
// OpenSubdiv's one-thread refinement with the interpolation of the positions, their best
// times and the ratios with their targets (the scene's level at most 2 times the bare
// subdivision, at most 0.35 of OpenSubdiv). The model is $KALVEX_BENCH_MESH (default: the
// spider of Debian's assimp test models), the number of levels $KALVEX_BENCH_LEVELS
// (default 1).
#include "BenchSupport.h"
#include "Preferences.h"
#include "foundation/DocumentsFolder.h"
#include "foundation/Interactivity.h"
#include "mesh/XGeometry.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "subdivision/SubdivisionSettings.h"
#include "subdivision/XSubdivisionLevel.h"

#include <benchmark/benchmark.h>

#ifdef KALVEX_HAVE_OPENSUBDIV
#include "OpenSubdivRefinement.h"
#endif

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

QString MeshFile()
{
    const QString sFile = qEnvironmentVariable("KALVEX_BENCH_MESH");
    return sFile.isEmpty() ? QStringLiteral("/usr/share/assimp/models/OBJ/spider.obj") : sFile;
}

/// The middle time (the mean of the two middle ones for an even count); 0 for none.
double Median(std::vector<double> aTimes)
{
    if (aTimes.empty())
        return 0.0;
    std::sort(aTimes.begin(), aTimes.end());
    const size_t n = aTimes.size();
    return n % 2 ? aTimes[n / 2] : 0.5 * (aTimes[n / 2 - 1] + aTimes[n / 2]);
}

/// Seconds of the bare subdivision of a copy of the level: its faces and positions, without
/// the geometry's layers, texture coordinates or renderers; the copy and its new level go
/// again afterwards.
double BareSubdivisionSeconds(const XSubdivisionLevel &cBelow)
{
    auto pBare = std::make_unique<XSubdivisionLevel>();
    cBelow.CopyTo(pBare.get());
    const auto t0 = std::chrono::steady_clock::now();
    pBare->Subdivide(false, true, false);
    const double fSeconds = kalvex::bench::SecondsSince(t0);
    std::unique_ptr<XSubdivisionLevel> pNext(pBare->NextLevel(false));
    pBare->m_pNextLevel.SetValue(nullptr, 0);
    return fSeconds;
}

int LevelCount()
{
    bool bNumber = false;
    const int iLevels = qEnvironmentVariableIntValue("KALVEX_BENCH_LEVELS", &bNumber);
    return bNumber && iLevels > 0 ? iLevels : 1;
}

void BM_CreateLevelsOfModel(benchmark::State &state)
{
    const kalvex::bench::QuietLog cQuiet;
    kalvex::detail::SubdivisionSettings::SetLevelMessages(false);
    const QString sFile = MeshFile();
    if (!QFileInfo::exists(sFile))
    {
        state.SkipWithError("the model file is missing (scripts/setup installs assimp-testmodels)");
        return;
    }
    kalvex::detail::SetNonInteractive(true);
    QTemporaryDir cDocuments;
    kalvex::detail::SetDocumentsFolder(cDocuments.path());
    new kalvex::Preferences(); // the kernel keeps it for the process
    auto *pScene = new kalvex::XScene();
    kalvex::detail::MakeSceneCurrent(pScene);
    pScene->CreateDefaultMaterial();
    pScene->CreateDefaultCameras();
    kalvex::Scene::LoadData cData(true, -1, 0);
    auto *pGeometry = pScene->Import(sFile, cData, false, true) && pScene->GeometryCount() != 0
                          ? dynamic_cast<kalvex::XGeometry *>(pScene->Geometry(0))
                          : nullptr;
    if (!pGeometry)
    {
        state.SkipWithError("the model could not be imported");
        return;
    }
    const int iLevels = LevelCount();
    std::vector<double> aBest(size_t(iLevels), 1e9);
    std::vector<double> aFirst(size_t(iLevels), 0.0);
    std::vector<std::vector<double>> aTimes{size_t(iLevels)};
    std::vector<unsigned> aFaces(size_t(iLevels), 0);
    std::vector<double> aBare(size_t(iLevels), 1e9);
#ifdef KALVEX_HAVE_OPENSUBDIV
    std::vector<double> aOsd(size_t(iLevels), 1e9);
#endif
    bool bFirst = true;
    for (auto _ : state)
    {
        for (int l = 0; l < iLevels; ++l)
        {
            const XSubdivisionLevel *pBelow = pGeometry->GetHighestLevel();
            aBare[size_t(l)] = std::min(aBare[size_t(l)], BareSubdivisionSeconds(*pBelow));
#ifdef KALVEX_HAVE_OPENSUBDIV
            const kalvex::bench::OsdMesh cOsdMesh = kalvex::bench::OsdMeshOf(*pBelow);
            aOsd[size_t(l)] = std::min(aOsd[size_t(l)], kalvex::bench::OsdRefineAndInterpolate(cOsdMesh).m_fTotal);
#endif
            const auto t0 = std::chrono::steady_clock::now();
            if (!pGeometry->SubdivideActiveLevel())
            {
                state.SkipWithError("a level could not be made");
                return;
            }
            const double fSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            aBest[size_t(l)] = std::min(aBest[size_t(l)], fSeconds);
            if (bFirst)
                aFirst[size_t(l)] = fSeconds;
            else
                aTimes[size_t(l)].push_back(fSeconds);
            aFaces[size_t(l)] = pGeometry->GetHighestLevel()->FaceCount();
        }
        // Back to the model as imported: the lowest level active, the new ones gone.
        pGeometry->ChangeActiveLevel(pGeometry->GetLowestLevel());
        for (int l = 0; l < iLevels; ++l)
            pGeometry->RemoveHighestLevel();
        bFirst = false;
    }
    double fTotal = 0;
    for (int l = 0; l < iLevels; ++l)
    {
        state.counters[QStringLiteral("level %1 ms").arg(l + 1).toStdString()] = aBest[size_t(l)] * 1000.0;
        state.counters[QStringLiteral("level %1 first ms").arg(l + 1).toStdString()] = aFirst[size_t(l)] * 1000.0;
        state.counters[QStringLiteral("level %1 median ms").arg(l + 1).toStdString()] = Median(aTimes[size_t(l)]) * 1000.0;
        state.counters[QStringLiteral("level %1 faces").arg(l + 1).toStdString()] = aFaces[size_t(l)];
        state.counters[QStringLiteral("level %1 bare ms").arg(l + 1).toStdString()] = aBare[size_t(l)] * 1000.0;
        state.counters[QStringLiteral("level %1 scene/bare").arg(l + 1).toStdString()] = aBest[size_t(l)] / aBare[size_t(l)];
#ifdef KALVEX_HAVE_OPENSUBDIV
        state.counters[QStringLiteral("level %1 OSD ms").arg(l + 1).toStdString()] = aOsd[size_t(l)] * 1000.0;
        state.counters[QStringLiteral("level %1 scene/OSD").arg(l + 1).toStdString()] = aBest[size_t(l)] / aOsd[size_t(l)];
#endif
        fTotal += aBest[size_t(l)];
    }
    state.counters["all levels ms"] = fTotal * 1000.0;
    state.counters["target scene/bare"] = 2.0;
#ifdef KALVEX_HAVE_OPENSUBDIV
    state.counters["target scene/OSD"] = 0.35;
#endif
}
// The first iteration and nine made again, as the program's script makes its levels.
BENCHMARK(BM_CreateLevelsOfModel)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
