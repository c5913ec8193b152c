// The welcome dialog over a "Meshes" folder of 100 OBJ files with thumbnail files and 100
// scene files with embedded thumbnails: building the whole dialog, beside reading the same
// 200 thumbnails' bytes alone (the floor the dialog's own work stands on).
#include "gui/dialogs/SceneThumbnail.h"
#include "gui/dialogs/WelcomeDialog.h"
#include "scene/SceneFileHooks.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

namespace {

// Times building and deleting the dialog, and separately a bare read of the thumbnail bytes, over
// one shared set of files. Each benchmark first calls Application(), then Folder(), which writes
// the files on its first call and makes their parent folder current on every call. That setup runs
// before the timed loops, so neither figure includes it.
constexpr int s_iFilesPerKind = 100;

void Application()
{
    if (qApp)
        return;
    // QApplication keeps a reference to the count and uses the argument array for its whole life,
    // so these are static. The object itself is never deleted.
    static int s_iArgc = 1;
    static char s_aName[] = "bench_welcome";
    static char *s_aArgv[] = {s_aName, nullptr};
    // Must come before the constructor below, which picks the platform plugin; offscreen needs no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(s_iArgc, s_aArgv);
}

// The application folder with its "Meshes", made once per process and made current.
const QString &Folder()
{
    static QTemporaryDir s_cDir;
    static bool s_bWritten = false;
    if (!s_bWritten)
    {
        QDir(s_cDir.path()).mkpath(QStringLiteral("Meshes"));
        const QString sMeshes = s_cDir.filePath(QStringLiteral("Meshes"));
        QImage cImage(128, 128, QImage::Format_RGB32);
        cImage.fill(qRgb(200, 120, 40));
        for (int i = 0; i < s_iFilesPerKind; ++i)
        {
            QFile cMesh(QStringLiteral("%1/mesh%2.obj").arg(sMeshes).arg(i));
            cMesh.open(QIODevice::WriteOnly);
            cMesh.write("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
            cImage.save(QStringLiteral("%1/mesh%2_thumb.jpg").arg(sMeshes).arg(i), "JPG");
        }
        // The hooks are global, so they are copied here and put back after the save.
        const kalvex::detail::SceneFileHooks cSaved = kalvex::detail::s_cSceneFileHooks;
        kalvex::detail::s_cSceneFileHooks.m_pSerializeViewSettings = nullptr;
        kalvex::detail::s_cSceneFileHooks.m_pReadViewPixels = [](kalvex::Store<unsigned int> &aPixels, int &outWidth,
                                                                 int &outHeight) {
            outWidth = outHeight = 256;
            aPixels.SetItemCount(256 * 256, false);
            // The product wraps at 32 bits and the shift leaves 24, so the alpha byte stays 0xff.
            // For example, i = 1 gives 0x9e3779b1, shifted to 0x9e3779, and the pixel 0xff9e3779.
            for (uint32_t i = 0; i < 256 * 256; ++i)
                aPixels[i] = 0xff000000u | (i * 2654435761u >> 8);
            return true;
        };
        auto *pScene = new kalvex::XScene();
        kalvex::detail::MakeSceneCurrent(pScene);
        const QString sFirst = sMeshes + QStringLiteral("/scene0.kvx");
        pScene->Save(sFirst);
        // Cleared before the delete, so that no deleted scene stays current.
        kalvex::detail::MakeSceneCurrent(nullptr);
        delete pScene;
        kalvex::detail::s_cSceneFileHooks = cSaved;
        // Starts at 1 because scene0 is the source, which makes 100 scenes in all.
        for (int i = 1; i < s_iFilesPerKind; ++i)
            QFile::copy(sFirst, QStringLiteral("%1/scene%2.kvx").arg(sMeshes).arg(i));
        s_bWritten = true;
    }
    static const QString s_sPath = s_cDir.path();
    QDir::setCurrent(s_sPath);
    return s_sPath;
}

void BM_BuildDialog(benchmark::State &cState)
{
    Application();
    Folder();
    // A QWidget needs the application object to exist, hence after Application().
    QWidget cParent;
    for (auto _ : cState)
    {
        auto *pDialog = new GUI::WelcomeDialog(&cParent);
        benchmark::DoNotOptimize(pDialog);
        // Deleted inside the loop, so the time covers teardown too and dialogs don't pile up under
        // the parent.
        delete pDialog;
    }
    cState.counters["files"] = 2 * s_iFilesPerKind;
}
BENCHMARK(BM_BuildDialog)->Unit(benchmark::kMillisecond);

void BM_ReadThumbnailBytesOnly(benchmark::State &cState)
{
    Application();
    const QDir cMeshes(Folder() + QStringLiteral("/Meshes"));
    // Listed once outside the loop, so the floor holds no directory search.
    const QFileInfoList aThumbs = cMeshes.entryInfoList({QStringLiteral("*_thumb.jpg")}, QDir::Files);
    const QFileInfoList aScenes = cMeshes.entryInfoList({QStringLiteral("*.kvx")}, QDir::Files);
    qsizetype iBytes = 0;
    for (auto _ : cState)
    {
        // Reset on each pass, so the KiB counter reports one pass and not the sum of all.
        iBytes = 0;
        for (const QFileInfo &cFile : aThumbs)
        {
            QFile cThumb(cFile.absoluteFilePath());
            cThumb.open(QIODevice::ReadOnly);
            iBytes += cThumb.readAll().size();
        }
        for (const QFileInfo &cFile : aScenes)
            iBytes += GUI::ReadSceneThumbnail(cFile.absoluteFilePath()).m_aJpeg.size();
        benchmark::DoNotOptimize(iBytes);
    }
    cState.counters["files"] = double(aThumbs.size() + aScenes.size());
    cState.counters["KiB"] = double(iBytes) / 1024.0;
}
BENCHMARK(BM_ReadThumbnailBytesOnly)->Unit(benchmark::kMillisecond);

} // namespace
