// Repainting many check boxes of one state and size with the dark style: after the first box
// every one is a copy of the cached pixmap.
#include "gui/styles/QorvtDarkStyle.h"
#include "gui/styles/StyleCacheKey.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmapCache>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleOption>

#include <benchmark/benchmark.h>

namespace {

QApplication &BenchApplication()
{
    static int s_iArgc = 1;
    static char s_aName[] = "bench_style";
    static char *s_aArgv[] = {s_aName, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication s_cApplication(s_iArgc, s_aArgv);
    return s_cApplication;
}

/// 10,000 checked 13 × 13 boxes in a 100 × 100 grid; counts the boxes whose pixmap was not
/// cached when they were drawn.
void BM_DarkCheckBoxes(benchmark::State &cState)
{
    BenchApplication();
    QorvtDarkStyle cStyle;
    constexpr int s_iSide = 100;
    constexpr int s_iBox = 13;
    QImage cCanvas(s_iSide * s_iBox, s_iSide * s_iBox, QImage::Format_ARGB32_Premultiplied);
    QStyleOptionButton cOption;
    cOption.palette = cStyle.standardPalette();
    cOption.state = QStyle::State_Enabled | QStyle::State_On;
    cOption.rect = QRect(0, 0, s_iBox, s_iBox);
    const QString sKey = StyleCacheKey(QStringLiteral("checkbox"), &cOption, cOption.rect.size());
    const auto DrawAll = [&](int64_t *pMisses) {
        QPainter cPainter(&cCanvas);
        for (int i = 0; i < s_iSide * s_iSide; ++i)
        {
            cOption.rect.moveTo((i % s_iSide) * s_iBox, (i / s_iSide) * s_iBox);
            QPixmap cCached;
            if (pMisses)
                *pMisses += !QPixmapCache::find(sKey, &cCached);
            cStyle.drawPrimitive(QStyle::PE_IndicatorCheckBox, &cOption, &cPainter);
        }
    };
    for (auto _ : cState)
    {
        cState.PauseTiming();
        QPixmapCache::clear();
        cState.ResumeTiming();
        DrawAll(nullptr);
    }
    // One untimed pass from an empty cache counts the boxes that had to be rendered.
    QPixmapCache::clear();
    int64_t iMisses = 0;
    DrawAll(&iMisses);
    cState.counters["boxes"] = s_iSide * s_iSide;
    cState.counters["cache_misses"] = double(iMisses);
    // Shown in seconds with a unit prefix ("1.5u" is 1.5 µs per box).
    cState.counters["time_per_box"] =
        benchmark::Counter(double(cState.iterations()) * s_iSide * s_iSide,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DarkCheckBoxes)->Unit(benchmark::kMillisecond);

} // namespace
