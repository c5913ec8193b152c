// The image browser's folder scan and image view: a full scan of 10,000 images of 256 × 256,
// cold (thumbnails made and saved) and warm (from the cache), beside a plain directory walk
// (the listing floor) and scaled decoding alone (the decoding floor); a watch pass over the
// same unchanged entries; and the view's operations on a 4096 × 4096 picture beside one
// QImage::transformed. The browser itself: showing the folder (placeholders and first paint)
// and until every thumbnail has arrived from a warm cache, and the thumbnail list's fit beside
// the flow layout's height alone.
#include "gui/widgets/ComboBoxModify.h"
#include "gui/widgets/FlowLayout.h"
#include "gui/widgets/ImageBrowser.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/ImgDirThread.h"
#include "gui/widgets/ThumbnailItem.h"
#include "gui/widgets/ThumbnailList.h"

#include "ImageStore/ImageStore.h"

#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int s_iImages = 10000;

void Application()
{
    if (qApp)
        return;
    static int s_iArgc = 1;
    static char s_aName[] = "bench_image_browser";
    static char *s_aArgv[] = {s_aName, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(s_iArgc, s_aArgv);
    [[maybe_unused]] const kalvex::ClassDesc *volatile pImageClass = kalvex::ImageStore::StaticClass();
}

/// The folder of images, written once per process.
const QString &Folder()
{
    static QTemporaryDir s_cDir;
    static bool s_bWritten = false;
    if (!s_bWritten)
    {
        QImage cImage(256, 256, QImage::Format_RGB32);
        for (int i = 0; i < s_iImages; ++i)
        {
            cImage.fill(qRgb(i % 256, (i / 256) % 256, 128));
            cImage.save(s_cDir.filePath(QStringLiteral("img%1.png").arg(i, 5, 10, QLatin1Char('0'))));
        }
        s_bWritten = true;
    }
    static const QString s_sPath = s_cDir.path();
    return s_sPath;
}

QDir ImageFolder()
{
    return QDir(Folder(), QStringLiteral("*.png"), QDir::Name, QDir::Files | QDir::Readable | QDir::NoDotAndDotDot);
}

/// A thread object without a receiver: the scan's records are made and dropped, as if taken.
void Scan(GUI::ImgDirThread &cThread, bool bCold, benchmark::State &cState)
{
    for (auto _ : cState)
    {
        if (bCold)
        {
            cState.PauseTiming();
            QDir(Folder() + QStringLiteral("/.thumbs")).removeRecursively();
            cState.ResumeTiming();
        }
        cThread.scanFolder(ImageFolder(), 100, 100, true);
        cThread.fullScan();
    }
    cState.SetItemsProcessed(cState.iterations() * s_iImages);
}

void BM_FullScanCold(benchmark::State &cState)
{
    Application();
    Folder(); // written before timing
    GUI::ImgDirThread cThread(nullptr);
    Scan(cThread, true, cState);
}
BENCHMARK(BM_FullScanCold)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FullScanWarm(benchmark::State &cState)
{
    Application();
    GUI::ImgDirThread cThread(nullptr);
    cThread.scanFolder(ImageFolder(), 100, 100, true);
    cThread.fullScan(); // fills the cache
    Scan(cThread, false, cState);
}
BENCHMARK(BM_FullScanWarm)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListingFloor(benchmark::State &cState)
{
    Application();
    Folder(); // written before timing
    for (auto _ : cState)
    {
        int iCount = 0;
        QDirIterator cWalk(Folder(), {QStringLiteral("*.png")}, QDir::Files | QDir::Readable);
        while (cWalk.hasNext())
        {
            cWalk.next();
            benchmark::DoNotOptimize(cWalk.fileInfo().size());
            ++iCount;
        }
        benchmark::DoNotOptimize(iCount);
    }
    cState.SetItemsProcessed(cState.iterations() * s_iImages);
}
BENCHMARK(BM_ListingFloor)->Unit(benchmark::kMillisecond);

void BM_DecodingFloor(benchmark::State &cState)
{
    Application();
    Folder(); // written before timing
    for (auto _ : cState)
    {
        QDirIterator cWalk(Folder(), {QStringLiteral("*.png")}, QDir::Files | QDir::Readable);
        while (cWalk.hasNext())
        {
            QImageReader cReader(cWalk.next());
            cReader.setScaledSize(QSize(100, 100));
            benchmark::DoNotOptimize(cReader.read());
        }
    }
    cState.SetItemsProcessed(cState.iterations() * s_iImages);
}
BENCHMARK(BM_DecodingFloor)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_WatchPassUnchanged(benchmark::State &cState)
{
    Application();
    GUI::ImgDirThread cThread(nullptr);
    cThread.scanFolder(ImageFolder(), 100, 100, true);
    cThread.fullScan();
    for (auto _ : cState)
        cThread.watchPass();
    cState.SetItemsProcessed(cState.iterations() * s_iImages);
}
BENCHMARK(BM_WatchPassUnchanged)->Unit(benchmark::kMillisecond);

/// The view over a 4096 × 4096 picture, loaded once.
GUI::ImageWidget &View()
{
    Application();
    static QTemporaryDir s_cDir;
    static GUI::ImageWidget *s_pView = [] {
        QImage cImage(4096, 4096, QImage::Format_RGB32);
        cImage.fill(qRgb(90, 120, 150));
        const QString sPath = s_cDir.filePath(QStringLiteral("large.png"));
        cImage.save(sPath);
        auto *pView = new GUI::ImageWidget;
        pView->loadImage(sPath);
        return pView;
    }();
    return *s_pView;
}

void BM_ViewOperation(benchmark::State &cState)
{
    GUI::ImageWidget &cView = View();
    int i = 0;
    for (auto _ : cState)
    {
        switch (cState.range(0))
        {
        case 0:
            cView.setScale(++i % 2 ? 0.5 : 0.25);
            break;
        case 1:
            cView.rotate(90);
            break;
        case 2:
            cView.changeExposure(++i % 2 ? 0.125 : -0.125);
            break;
        default:
            cView.toggleRedPlane(true);
        }
    }
}
BENCHMARK(BM_ViewOperation)->ArgName("setScale_rotate_exposure_plane")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_TransformedFloor(benchmark::State &cState)
{
    Application();
    QImage cImage(4096, 4096, QImage::Format_RGB32);
    cImage.fill(qRgb(90, 120, 150));
    int i = 0;
    for (auto _ : cState)
    {
        const double dScale = ++i % 2 ? 0.5 : 0.25;
        QTransform cTransform;
        cTransform.scale(dScale, dScale);
        benchmark::DoNotOptimize(cImage.transformed(cTransform, Qt::FastTransformation));
    }
}
BENCHMARK(BM_TransformedFloor)->Unit(benchmark::kMillisecond);

/// The browser showing the folder: every placeholder item made and shown, and the first paint done
/// (compare with BM_ListingFloor).
void BM_BrowserShowFolder(benchmark::State &cState)
{
    Application();
    Folder(); // written before timing
    GUI::ImageBrowser cBrowser(true, nullptr, 0, QColor(131, 163, 176));
    cBrowser.resize(1200, 800);
    cBrowser.show();
    for (auto _ : cState)
    {
        cBrowser.folderBox()->insertItem(0, Folder());
        cBrowser.folderBox()->setCurrentIndex(0);
        // What the next turn of the event loop does for the new items before the first paint.
        for (const QEvent::Type eType : {QEvent::MetaCall, QEvent::PolishRequest, QEvent::LayoutRequest})
            QCoreApplication::sendPostedEvents(nullptr, eType);
        cBrowser.repaint();
        cState.PauseTiming();
        // The rest of that turn: the thumbnails of the stopped scan, taken and dropped.
        cBrowser.scanThread()->abortScan();
        QCoreApplication::sendPostedEvents();
        cState.ResumeTiming();
    }
    cState.SetItemsProcessed(cState.iterations() * s_iImages);
}
BENCHMARK(BM_BrowserShowFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

/// From showing the folder until every thumbnail has arrived from the warm cache.
void BM_BrowserAllThumbnailsWarm(benchmark::State &cState)
{
    Application();
    {
        GUI::ImgDirThread cThread(nullptr);
        cThread.scanFolder(ImageFolder(), 100, 100, true);
        cThread.fullScan(); // fills the cache
    }
    GUI::ImageBrowser cBrowser(true, nullptr, 0, QColor(131, 163, 176));
    int iArrived = 0;
    QObject::connect(&cBrowser, &GUI::ImageBrowser::progress, [&](int iCurrent, int) { iArrived = iCurrent + 1; });
    for (auto _ : cState)
    {
        iArrived = 0;
        cBrowser.folderBox()->insertItem(0, Folder());
        cBrowser.folderBox()->setCurrentIndex(0);
        QElapsedTimer cLimit;
        cLimit.start();
        while (iArrived < s_iImages && cLimit.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    cState.SetItemsProcessed(cState.iterations() * s_iImages);
}
BENCHMARK(BM_BrowserAllThumbnailsWarm)->Unit(benchmark::kMillisecond)->Iterations(1);

/// The list's fit over 10,000 items beside the flow layout's height alone.
void BM_FitContainer(benchmark::State &cState)
{
    Application();
    GUI::ThumbnailList cList;
    cList.resize(600, 800);
    for (int i = 0; i < s_iImages; ++i)
        cList.addItem(new GUI::ThumbnailItem(100, 100, QStringLiteral("/f/%1.png").arg(i), false, QPixmap()));
    const bool bLayoutAlone = cState.range(0) == 1;
    for (auto _ : cState)
    {
        if (bLayoutAlone)
            benchmark::DoNotOptimize(cList.flowLayout()->heightForWidth(600));
        else
            cList.fitContainer();
    }
    cState.SetItemsProcessed(cState.iterations() * s_iImages);
}
BENCHMARK(BM_FitContainer)->ArgName("heightForWidthAlone")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

} // namespace
