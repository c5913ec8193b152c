// Scene files of one geometry of four levels up to 1 M faces (a 128 × 128 grid subdivided three
// times): saving through the container and reading back, in seconds and MB/s, beside `cp` of
// the written file; a scene of a 1 M-quad grid and its 4 M-face level saved beside a plain
// write of as many bytes to a temporary sibling with fdatasync and rename, and the ratio of
// the two rates; and the thumbnail of an 800 × 600 view (read-back, scaling and cut), in ms.
#include "BenchPlugins.h"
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

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace {

using namespace kalvex;

/// A current scene with one geometry: a 128 × 128 grid and three subdivisions (1,048,576 faces).
struct FileBenchScene
{
    explicit FileBenchScene(unsigned iCells = 128, int iLevels = 3)
    {
        detail::MakeSceneCurrent(m_pScene.get());
        auto *pGeometry = new XGeometry();
        pGeometry->AddLevel(test::MakeLevel(test::Grid(iCells, iCells)).release(), false);
        for (int i = 0; i < iLevels; ++i)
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

/// Seconds of one save of the bench scene to the file, as the program saves.
double TimedSave(benchmark::State &cState, FileBenchScene &cScene, const QString &sFile)
{
    QElapsedTimer cTimer;
    cTimer.start();
    if (!cScene.m_pScene->Save(sFile))
        cState.SkipWithError("save failed");
    return double(cTimer.nsecsElapsed()) / 1.0e9;
}

void BM_SaveScene(benchmark::State &cState)
{
    detail::SetNonInteractive(true);
    FileBenchScene cScene;
    const QString sFile = cScene.m_cFolder.filePath(QStringLiteral("bench.kvx"));
    double fSeconds = 0;
    for (auto _ : cState)
        fSeconds += TimedSave(cState, cScene, sFile);
    SetFileCounters(cState, sFile, fSeconds);
}
BENCHMARK(BM_SaveScene)->Unit(benchmark::kMillisecond)->Iterations(3);

/// Seconds to write the bytes to a temporary sibling of the file in 4 MiB blocks, with
/// fdatasync and the rename into place, as `dd bs=4M conv=fdatasync` and a rename would: the
/// disk's rate for a file of that size; -1 when it fails.
double PlainWriteSeconds(const QString &sFile, int64_t iBytes)
{
    const QByteArray aBlock(4 << 20, 'k');
    const QByteArray aFile = QFile::encodeName(sFile), aTemporary = QFile::encodeName(sFile + QStringLiteral(".part"));
    QElapsedTimer cTimer;
    cTimer.start();
    const int iFile = ::open(aTemporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (iFile < 0)
        return -1.0;
    bool bWritten = true;
    for (int64_t iLeft = iBytes; iLeft > 0 && bWritten; iLeft -= aBlock.size())
    {
        const size_t iBlock = size_t(std::min<int64_t>(iLeft, aBlock.size()));
        bWritten = ::write(iFile, aBlock.constData(), iBlock) == ssize_t(iBlock);
    }
    bWritten = bWritten && ::fdatasync(iFile) == 0;
    bWritten = ::close(iFile) == 0 && bWritten;
    if (!bWritten || ::rename(aTemporary.constData(), aFile.constData()) != 0)
        return -1.0;
    return double(cTimer.nsecsElapsed()) / 1.0e9;
}

// A 1024 × 1024 grid and its level of 4 M faces, saved as the program saves, beside a plain
// write of the same byte count with the same flush; each iteration times both, one after the
// other, so that the ratio sees the same disk and load.
void BM_SaveSceneFourMillion(benchmark::State &cState)
{
    detail::SetNonInteractive(true);
    FileBenchScene cScene(1024, 1);
    const QString sFile = cScene.m_cFolder.filePath(QStringLiteral("bench.kvx"));
    const QString sPlain = cScene.m_cFolder.filePath(QStringLiteral("plain.bin"));
    double fSave = 0;
    double fPlain = 0;
    int64_t iBytes = 0;
    for (auto _ : cState)
    {
        fSave += TimedSave(cState, cScene, sFile);
        iBytes = QFileInfo(sFile).size();
        const double fWrite = PlainWriteSeconds(sPlain, iBytes);
        if (fWrite < 0)
            cState.SkipWithError("plain write failed");
        fPlain += fWrite;
    }
    const double fMB = double(iBytes) / 1.0e6 * double(cState.iterations());
    cState.counters["file_MB"] = double(iBytes) / 1.0e6;
    cState.counters["save_MB_per_s"] = fSave > 0 ? fMB / fSave : 0.0;
    cState.counters["plain_MB_per_s"] = fPlain > 0 ? fMB / fPlain : 0.0;
    cState.counters["save_to_plain"] = fSave > 0 ? fPlain / fSave : 0.0;
    cState.counters["target save_to_plain"] = 0.6;
    cState.counters["save_s_each"] = fSave / double(cState.iterations());
}
BENCHMARK(BM_SaveSceneFourMillion)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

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

int main(int argc, char **argv)
{
    // The thumbnail's view loads these from the build's plug-in folder.
    kalvex::bench::RequirePlugins("bench_scenefile", QStringLiteral(KALVEX_PLUGIN_DIR),
                                  {QStringLiteral("Texture"), QStringLiteral("StandardMaterial")});
    return kalvex::bench::RunBenchmarks("bench_scenefile", argc, argv);
}
