// Filling the image browser's thumbnail list, with the container fitted after every item and
// with the fit deferred to the end; and the cached vertical gradient of the dark style, drawn
// many times at one size and colour pair.
#include "gui/GuiApplication.h"
#include "gui/widgets/DrawCachedGradient.h"
#include "gui/widgets/ThumbnailItem.h"
#include "gui/widgets/ThumbnailList.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmapCache>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Arguments: the item count, then 1 when the fit is deferred. Each iteration fills a new list
// of 800 × 600 with items of 100 × 80 and deletes it.
void BM_ThumbnailListAdd(benchmark::State &cState)
{
    kalvex::test::GuiApplication();
    const int iCount = int(cState.range(0));
    const bool bDeferred = cState.range(1) != 0;
    const QPixmap cPixmap(100, 80);
    double fSeconds = 0.0;
    for (auto _ : cState)
    {
        GUI::ThumbnailList cList;
        cList.resize(800, 600);
        const auto tStart = std::chrono::steady_clock::now();
        cList.setFitDeferred(bDeferred);
        for (int i = 0; i < iCount; ++i)
            cList.addItem(new GUI::ThumbnailItem(100, 80, QStringLiteral("/pictures/%1.png").arg(i), false, cPixmap));
        cList.setFitDeferred(false);
        fSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
        benchmark::DoNotOptimize(cList.container()->height());
    }
    const double fMilliseconds = fSeconds * 1000.0 / double(cState.iterations());
    cState.counters["ms_per_fill"] = fMilliseconds;
    cState.counters["us_per_item"] = fMilliseconds * 1000.0 / iCount;
}
BENCHMARK(BM_ThumbnailListAdd)
    ->ArgNames({"items", "deferred"})
    ->ArgsProduct({{500, 1000, 2000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// 10,000 equal rectangles per iteration; the first call of the run is the one cache miss.
void BM_DrawCachedGradient(benchmark::State &cState)
{
    kalvex::test::GuiApplication();
    QPixmapCache::clear();
    QImage cImage(200, 40, QImage::Format_ARGB32_Premultiplied);
    cImage.fill(Qt::transparent);
    QPainter cPainter(&cImage);
    const QColor cTop(80, 80, 90);
    const QColor cBottom(40, 40, 48);
    const QRect rRect(3, 2, 120, 22);
    constexpr int iCalls = 10000;
    const auto tStart = std::chrono::steady_clock::now();
    for (auto _ : cState)
        for (int i = 0; i < iCalls; ++i)
            DrawCachedGradient(&cPainter, rRect, cTop, cBottom, false);
    const double fMicroseconds =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - tStart).count();
    cState.counters["us_per_call"] = fMicroseconds / (double(cState.iterations()) * iCalls);
}
BENCHMARK(BM_DrawCachedGradient)->Unit(benchmark::kMillisecond);

} // namespace
