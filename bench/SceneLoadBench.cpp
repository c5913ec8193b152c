// Bringing a dense mesh into the scene: a generated 1000 × 1000 quad grid (1 000 000 faces) as
// OBJ text through the bare reader and through the scene's whole import (reader, preparation:
// adjacency, normals, texture-coordinate bounds, and the merge); the same scene saved and read
// back by a plain load and by a merge; and the in-place update of a 1 000 000-face level from a
// level of the same topology (`XScene::CopyLevelPositions`); and the saved scene read through the
// file container with and without the structural checks of scene loads. Times are the best of
// the iterations; nothing is asserted.
#include "BenchSupport.h"
#include "mesh/XGeometry.h"
#include "objectmodel/LoadedLinkRules.h"
#include "objectmodel/XStream.h"
#include "scene/ObjImporter.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "subdivision/XSubdivisionLevel.h"

#include <benchmark/benchmark.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

/// The (n + 1)² grid vertices with a little relief, then n² quads.
QString WriteGrid(unsigned n)
{
    const QString sFile = QDir::temp().filePath(QStringLiteral("kalvex-sceneloadbench-%1.obj").arg(n));
    if (QFileInfo::exists(sFile))
        return sFile;
    std::FILE *pFile = std::fopen(sFile.toLocal8Bit().constData(), "wb");
    std::fprintf(pFile, "g grid\n");
    for (unsigned y = 0; y <= n; ++y)
        for (unsigned x = 0; x <= n; ++x)
            std::fprintf(pFile, "v %.4f %.4f %.5f\n", x * 0.013, y * 0.017, ((x * 7 + y * 3) % 11) * 0.001);
    for (unsigned y = 0; y < n; ++y)
        for (unsigned x = 0; x < n; ++x)
        {
            const unsigned a = y * (n + 1) + x + 1;
            std::fprintf(pFile, "f %u %u %u %u\n", a, a + 1, a + n + 2, a + n + 1);
        }
    std::fclose(pFile);
    return sFile;
}

/// A current scene of its own for the benchmark's lifetime.
struct BenchScene
{
    BenchScene() : m_pScene(new kalvex::XScene()) { kalvex::detail::MakeSceneCurrent(m_pScene); }
    /// The current scene goes, which a plain load may have put in place of the first one.
    ~BenchScene()
    {
        kalvex::XScene *pCurrent = kalvex::XScene::Current();
        kalvex::detail::MakeSceneCurrent(nullptr);
        if (pCurrent != m_pScene)
            delete pCurrent;
        delete m_pScene;
    }
    kalvex::XScene *m_pScene;
};

void BM_SceneImportGrid(benchmark::State &state)
{
    const kalvex::bench::QuietLog cQuiet;
    const QString sFile = WriteGrid(1000);
    double fReader = 1e9, fImport = 1e9;
    for (auto _ : state)
    {
        {
            const auto t0 = std::chrono::steady_clock::now();
            QList<XSubdivisionLevel *> aLevels = ObjImporter(sFile).Import(0);
            fReader = std::min(fReader, Seconds(t0));
            qDeleteAll(aLevels);
        }
        BenchScene cScene;
        kalvex::Scene::LoadData cData(true, -1, 0);
        const auto t0 = std::chrono::steady_clock::now();
        if (!cScene.m_pScene->Import(sFile, cData, false, true))
            state.SkipWithError("nothing imported");
        fImport = std::min(fImport, Seconds(t0));
    }
    state.counters["reader s"] = fReader;
    state.counters["import s"] = fImport;
    state.counters["import/reader"] = fImport / fReader;
}

/// The 1000 × 1000 grid imported into a scene and saved as sScene.
void SaveGridScene(const QString &sScene)
{
    BenchScene cScene;
    kalvex::Scene::LoadData cData(true, -1, 0);
    cScene.m_pScene->Import(WriteGrid(1000), cData, false, true);
    cScene.m_pScene->Save(sScene);
}

void BM_SceneLoadAndMergeGrid(benchmark::State &state)
{
    const kalvex::bench::QuietLog cQuiet;
    const QString sScene = QDir::temp().filePath(QStringLiteral("kalvex-sceneloadbench-1000.kvx"));
    SaveGridScene(sScene);
    double fLoad = 1e9, fMerge = 1e9;
    for (auto _ : state)
    {
        BenchScene cScene;
        kalvex::Scene::LoadData cPlain;
        auto t0 = std::chrono::steady_clock::now();
        if (!cScene.m_pScene->LoadFile(sScene, cPlain, QString(), true))
            state.SkipWithError("not loaded");
        fLoad = std::min(fLoad, Seconds(t0));
        cScene.m_pScene = nullptr; // replaced by the loaded scene, which is current
        kalvex::Scene::LoadData cMerge(true, -1, 0);
        t0 = std::chrono::steady_clock::now();
        kalvex::XScene::Current()->LoadFile(sScene, cMerge, QString(), true);
        fMerge = std::min(fMerge, Seconds(t0));
    }
    QFile::remove(sScene);
    state.counters["plain load s"] = fLoad;
    state.counters["merge s"] = fMerge;
}

/// Reads every node of the container, with or without the structural checks of scene
/// loads; the nodes go again.
double ReadContainer(const QString &sScene, bool bChecked)
{
    kalvex::XStream cStream;
    cStream.m_bCheckStructure = bChecked;
    const auto t0 = std::chrono::steady_clock::now();
    cStream.Open(sScene, false);
    cStream.ReadContents();
    const double fSeconds = Seconds(t0);
    QVector<kalvex::Node *> aNodes;
    for (const kalvex::XStream::ContentsEntry &cEntry : cStream.Contents())
        if (cEntry.m_pNode)
            aNodes.push_back(cEntry.m_pNode);
    cStream.Close();
    kalvex::detail::CutLoadedLinks(aNodes);
    qDeleteAll(aNodes);
    return fSeconds;
}

// What the structural checks of scene loads cost: the same saved scene read through the
// container without and with them, alternately, and the whole plain load beside them.
void BM_SceneFileChecks(benchmark::State &state)
{
    const kalvex::bench::QuietLog cQuiet;
    const QString sScene = QDir::temp().filePath(QStringLiteral("kalvex-sceneloadbench-checks.kvx"));
    SaveGridScene(sScene);
    double fUnchecked = 1e9, fChecked = 1e9, fLoad = 1e9;
    for (auto _ : state)
    {
        fUnchecked = std::min(fUnchecked, ReadContainer(sScene, false));
        fChecked = std::min(fChecked, ReadContainer(sScene, true));
        BenchScene cScene;
        kalvex::Scene::LoadData cPlain;
        const auto t0 = std::chrono::steady_clock::now();
        if (!cScene.m_pScene->LoadFile(sScene, cPlain, QString(), true))
            state.SkipWithError("not loaded");
        fLoad = std::min(fLoad, Seconds(t0));
        cScene.m_pScene = nullptr;
    }
    QFile::remove(sScene);
    state.counters["read without checks s"] = fUnchecked;
    state.counters["read with checks s"] = fChecked;
    state.counters["checked/unchecked"] = fChecked / fUnchecked;
    state.counters["plain load s"] = fLoad;
}

void BM_CopyLevelPositions(benchmark::State &state)
{
    const kalvex::bench::QuietLog cQuiet;
    BenchScene cScene;
    QList<XSubdivisionLevel *> aExisting = ObjImporter(WriteGrid(1000)).Import(0);
    QList<XSubdivisionLevel *> aMerged = ObjImporter(WriteGrid(1000)).Import(0);
    if (aExisting.isEmpty() || aMerged.isEmpty())
    {
        state.SkipWithError("grid not read");
        return;
    }
    for (unsigned v = 0; v < aMerged[0]->VertexCount(); ++v)
        aMerged[0]->SetVertexPosition(v, aMerged[0]->VertexPosition(v) + kalvex::Vector(0.0f, 0.0f, 0.5f));
    double fSeconds = 1e9;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        kalvex::XScene::CopyLevelPositions(aExisting[0], aMerged[0]);
        fSeconds = std::min(fSeconds, Seconds(t0));
    }
    state.counters["faces"] = aExisting[0]->FaceCount();
    state.counters["copy s"] = fSeconds;
    qDeleteAll(aExisting);
    qDeleteAll(aMerged);
}

} // namespace

BENCHMARK(BM_SceneFileChecks)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneImportGrid)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneLoadAndMergeGrid)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyLevelPositions)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
