// Scene renders and movie recording: an 8192 × 8192 render in 5 × 5 stitched tiles through
// the machine's OpenGL (time and peak memory beside the result's size plus one tile), the
// coverage rule of the old unprojection over 4096 × 4096 at 1, 2 and 4 threads, the desktop
// grab of one 1920 × 1080 tick, and PNG frames written on the thread pool (frames per second,
// and the queue while frames come at 30 per second for 10 s).
#include "BenchSupport.h"

#include "Image.h"
#include "Kernel.h"
#include "app/MovieFrameStore.h"
#include "app/RenderMasks.h"
#include "foundation/Interactivity.h"
#include "render/sceneview/SceneViewFixture.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>

#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace kalvex;

// Without a display the run is skipped, so no counters appear. The growth is measured afresh in
// each iteration and the largest one is reported.
void TiledRender8192(benchmark::State &cState)
{
    detail::SetNonInteractive(true);
    if (!test::EnsureWidgetsApplication())
    {
        cState.SkipWithError("no display");
        return;
    }
    bench::QuietLog cLog;
    test::ViewFixture f(800, 600);
    f.AddSquare(200, 6.0f);
    // Painting once before the loop keeps the view's first paint out of both the time and the
    // measured growth.
    f.Paint();
    bench::PeakGrowth cPeak;
    double fPeak = 0;
    for (auto _ : cState)
    {
        cPeak.Start();
        // The pointer frees the picture when the iteration ends, after the growth is read, so one
        // 256 MiB result is gone before the next render starts.
        std::unique_ptr<Image> pImage(Kernel()->RenderScene(8192, 8192, Image::e8integer, true));
        benchmark::DoNotOptimize(pImage.get());
        fPeak = std::max(fPeak, cPeak.Growth());
    }
    cState.counters["peak_MB"] = fPeak;
    // 256 for the result plus 16 for one 2048 × 2048 tile at four bytes a pixel gives 272, in
    // units of 1024 × 1024 bytes.
    cState.counters["result_plus_tile_MB"] = (8192.0 * 8192.0 * 4.0 + 2048.0 * 2048.0 * 4.0) / (1024.0 * 1024.0);
}

void UnprojectionCoverage4096(benchmark::State &cState)
{
    constexpr int iSide = 4096;
    std::vector<uint32_t> aBlack(size_t(iSide) * iSide);
    std::vector<uint32_t> aWhite(size_t(iSide) * iSide);
    for (size_t i = 0; i < aBlack.size(); ++i)
    {
        // The mask keeps each colour channel at 0x7f or less, and the white picture adds at most
        // 0x3f, so a channel reaches 0xbe at most and never carries into its neighbour. For i = 1
        // black is 0xff1e3779 and white 0xff1f387a.
        aBlack[i] = 0xff000000u | uint32_t(i * 2654435761u >> 8 & 0x7f7f7f);
        aWhite[i] = aBlack[i] + uint32_t((i & 0x3f) * 0x010101);
    }
    // ApplyCoverage gets the black rows writable, so each iteration needs the original pixels
    // back; the white rows are passed as const and are filled once.
    const std::vector<uint32_t> aOriginal = aBlack;
    std::vector<uint32_t *> aBlackRows(iSide);
    std::vector<const uint32_t *> aWhiteRows(iSide);
    for (int y = 0; y < iSide; ++y)
    {
        aBlackRows[y] = aBlack.data() + size_t(y) * iSide;
        aWhiteRows[y] = aWhite.data() + size_t(y) * iSide;
    }
    // The thread count outlives this function, so the previous value is put back after the loop
    // for the benchmarks that follow.
    const int iPrevious = omp_get_max_threads();
    omp_set_num_threads(int(cState.range(0)));
    for (auto _ : cState)
    {
        cState.PauseTiming();
        // Copying into the existing storage keeps the row pointers valid; the 64 MiB copy is left
        // out of the timing.
        std::copy(aOriginal.begin(), aOriginal.end(), aBlack.begin());
        cState.ResumeTiming();
        detail::ApplyCoverage(aBlackRows.data(), aWhiteRows.data(), iSide, iSide);
        benchmark::ClobberMemory();
    }
    omp_set_num_threads(iPrevious);
}

void GrabTick1920(benchmark::State &cState)
{
    // The order matters: the screen is asked for only once the application exists.
    if (!test::EnsureWidgetsApplication() || !QGuiApplication::primaryScreen())
    {
        cState.SkipWithError("no display");
        return;
    }
    QScreen *pScreen = QGuiApplication::primaryScreen();
    // The grab asks for 1920 × 1080 whatever the screen measures, so the real size is reported
    // beside the time.
    cState.counters["screen_w"] = pScreen->geometry().width();
    cState.counters["screen_h"] = pScreen->geometry().height();
    for (auto _ : cState)
    {
        // What one tick does on the GUI thread: the grab and its image.
        const QImage cImage = pScreen->grabWindow(0, 0, 0, 1920, 1080).toImage();
        benchmark::DoNotOptimize(cImage.constBits());
    }
}

QImage TestPicture()
{
    QImage cPicture(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < cPicture.height(); ++y)
    {
        auto *pRow = reinterpret_cast<uint32_t *>(cPicture.scanLine(y));
        // The pattern is the same on each run. At x = 100, y = 50 red is 700 & 0xff = 188, green
        // 150 and blue 100 ^ 50 = 86.
        for (int x = 0; x < cPicture.width(); ++x)
            pRow[x] = 0xff000000u | uint32_t((x * 7) & 0xff) << 16 | uint32_t((y * 3) & 0xff) << 8 | uint32_t((x ^ y) & 0xff);
    }
    return cPicture;
}

// Frames of 1280 × 720 from 1920 × 1080 grabs, all queued at once.
void PngFramesPerSecond(benchmark::State &cState)
{
    bench::QuietLog cLog;
    const QImage cPicture = TestPicture();
    QTemporaryDir cTemp;
    constexpr int iFrames = 60;
    for (auto _ : cState)
    {
        detail::MovieFrameStore cStore;
        cStore.Create(cTemp.path(), QDateTime::currentDateTime());
        QElapsedTimer cClock;
        // The clock starts after Create and is read after WaitForFrames, so the rate covers
        // queuing and finishing the frames but neither the setup nor Clean.
        cClock.start();
        for (int i = 0; i < iFrames; ++i)
            cStore.AddFrame(cPicture, 1280, 720);
        cStore.WaitForFrames();
        // Each iteration overwrites the counter, so the last one is reported; 60 frames in 500 ms
        // give 120. The lower bound of 1 ms prevents a division by zero.
        cState.counters["frames_per_s"] = iFrames * 1000.0 / double(std::max<qint64>(1, cClock.elapsed()));
        cStore.Clean();
    }
    cState.counters["pool_threads"] = QThreadPool::globalInstance()->maxThreadCount();
}

// Frames at 30 per second for 10 s, as a recording at that rate queues them.
void PngQueueAt30(benchmark::State &cState)
{
    bench::QuietLog cLog;
    const QImage cPicture = TestPicture();
    QTemporaryDir cTemp;
    for (auto _ : cState)
    {
        detail::MovieFrameStore cStore;
        cStore.Create(cTemp.path(), QDateTime::currentDateTime());
        QElapsedTimer cClock;
        cClock.start();
        int iLongest = 0;
        for (int i = 0; i < 300; ++i)
        {
            // Due times count from the common start, so a late frame does not push back the later
            // ones. Multiplying before dividing avoids drift: frames 1, 2 and 3 are due at 33, 66
            // and 100 ms, and frame 299 at 9966.
            while (cClock.elapsed() < i * 1000 / 30)
                QThread::msleep(1);
            cStore.AddFrame(cPicture, 1280, 720);
            // Sampled right after each add, the only point in this loop where a frame joins the
            // queue.
            iLongest = std::max(iLongest, cStore.PendingFrames());
        }
        cState.counters["queue_at_10s"] = cStore.PendingFrames();
        cState.counters["queue_longest"] = iLongest;
        cStore.WaitForFrames();
        // The last frame is due at 9966 ms, so a queue that empties at once gives a slightly
        // negative value: done at 9980 ms reads as -20.
        cState.counters["drain_ms_after_10s"] = double(cClock.elapsed() - 10000);
        cStore.Clean();
    }
}

} // namespace

BENCHMARK(TiledRender8192)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(UnprojectionCoverage4096)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(GrabTick1920)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(PngFramesPerSecond)->Unit(benchmark::kMillisecond)->Iterations(2);
// One iteration already lasts about ten seconds, since the frames are paced by the clock.
BENCHMARK(PngQueueAt30)->Unit(benchmark::kMillisecond)->Iterations(1);
