// Scene files of one geometry of four levels up to 1 M faces (a 128 × 128 grid subdivided three
// times): saving through the container and reading back, in seconds and MB/s, beside `cp` of
// the written file; and the thumbnail of an 800 × 600 view (read-back, scaling and cut), in ms.
#include "BenchSupport.h"
#include "Kernel.h"
#include "Preferences.h"
#include "foundation/Interactivity.h"
#include "mesh/XGeometry.h"
#include "objectmodel/XStream.h"
#include "render/sceneview/SceneViewFixture.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestLevels.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kalvex;

/// A current scene with one geometry: a 128 × 128 grid and three subdivisions (1,048,576 faces).
struct FileBenchScene
{
    FileBenchScene()
    {
        detail::MakeSceneCurrent(m_pScene.get());
        auto *pGeometry = new XGeometry();
        pGeometry->AddLevel(test::MakeLevel(test::Grid(128, 128)).release(), false);
        for (int i = 0; i < 3; ++i)
            pGeometry->GetHighestLevel()->MapNextLevel(true);
        m_pScene->AddGeometry(pGeometry, nullptr);
    }
    ~FileBenchScene()
    {
        m_pScene.reset();
        detail::MakeSceneCurrent(nullptr);
    }

    bench::QuietLog m_cQuiet;
    QTemporaryDir m_cFolder;
    std::unique_ptr<XScene> m_pScene = std::make_unique<XScene>();
};

void SetFileCounters(benchmark::State &cState, const QString &sFile, double fSeconds)
{
    const double fMB = double(QFileInfo(sFile).size()) / 1.0e6;
    cState.counters["file_MB"] = fMB;
    cState.counters["MB_per_s"] = fSeconds > 0 ? fMB * double(cState.iterations()) / fSeconds : 0.0;
    // The same bytes copied by the system's cp, for scale.
    QElapsedTimer cTimer;
    cTimer.start();
    QProcess::execute(QStringLiteral("cp"), {sFile, sFile + QStringLiteral(".copy")});
    cState.counters["cp_s"] = double(cTimer.nsecsElapsed()) / 1.0e9;
    cState.counters["s_each"] = cState.iterations() ? fSeconds / double(cState.iterations()) : 0.0;
    QFile::remove(sFile + QStringLiteral(".copy"));
}

void BM_SaveScene(benchmark::State &cState)
{
    detail::SetNonInteractive(true);
    FileBenchScene cScene;
    const QString sFile = cScene.m_cFolder.filePath(QStringLiteral("bench.kvx"));
    double fSeconds = 0;
    for (auto _ : cState)
    {
        QElapsedTimer cTimer;
        cTimer.start();
        if (!cScene.m_pScene->Save(sFile))
            cState.SkipWithError("save failed");
        fSeconds += double(cTimer.nsecsElapsed()) / 1.0e9;
    }
    SetFileCounters(cState, sFile, fSeconds);
}
BENCHMARK(BM_SaveScene)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadScene(benchmark::State &cState)
{
    detail::SetNonInteractive(true);
    FileBenchScene cScene;
    const QString sFile = cScene.m_cFolder.filePath(QStringLiteral("bench.kvx"));
    cScene.m_pScene->Save(sFile);
    double fSeconds = 0;
    for (auto _ : cState)
    {
        QElapsedTimer cTimer;
        cTimer.start();
        XStream cStream;
        cStream.Open(sFile, false);
        if (!cStream.ReadContents())
            cState.SkipWithError("read failed");
        std::unique_ptr<Node> pRead(cStream.ReadPointer());
        cStream.Close();
        fSeconds += double(cTimer.nsecsElapsed()) / 1.0e9;
        cState.PauseTiming();
        pRead.reset();
        cState.ResumeTiming();
    }
    SetFileCounters(cState, sFile, fSeconds);
}
BENCHMARK(BM_ReadScene)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Thumbnail(benchmark::State &cState)
{
    detail::SetNonInteractive(true);
    if (!test::EnsureWidgetsApplication())
    {
        cState.SkipWithError("no display");
        return;
    }
    test::ViewFixture f(800, 600);
    f.AddSquare(100, 4.0f);
    f.Paint();
    for (auto _ : cState)
    {
        QImage cImage;
        f.m_cScene.m_pScene->MakeThumbnail(cImage, 128);
        benchmark::DoNotOptimize(cImage.constBits());
    }
}
BENCHMARK(BM_Thumbnail)->Unit(benchmark::kMillisecond);

} // namespace
