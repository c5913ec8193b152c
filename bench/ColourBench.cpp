// The colour value type's conversions beside QColor's, in the same run: the spectrum frame's
// 300 × 300 picture made with setHsl and toQColor per pixel against QColor::fromHslF, and HSV
// set-and-get round trips against QColor::fromHsvF with getHsvF. The counter "vs_qcolor" is our
// time divided by QColor's (below 1: faster). Then the colour ring's repaint into an image after
// a resize, after a hue change and with nothing to rebuild, beside drawing one cached pixmap of
// the same size (the floor), and a spectrum frame made and painted once.
#include "gui/brushes/colour/QorvtColor.h"
#include "gui/brushes/colour/QorvtColorRingWidget.h"
#include "gui/brushes/colour/QorvtColorSpectrumFrame.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int s_iSide = 300;

template <typename MakePixel>
qint64 PaintSpectrum(QImage &cImage, MakePixel fMake)
{
    QElapsedTimer cTimer;
    cTimer.start();
    for (int y = 0; y < s_iSide; ++y)
    {
        auto *pLine = reinterpret_cast<QRgb *>(cImage.scanLine(y));
        for (int x = 0; x < s_iSide; ++x)
            pLine[x] = fMake(float(x) / s_iSide, 1.f - float(y) / s_iSide).rgba();
    }
    return cTimer.nsecsElapsed();
}

void BM_SpectrumPicture(benchmark::State &cState)
{
    QImage cImage(s_iSide, s_iSide, QImage::Format_ARGB32);
    qint64 iOurs = 0, iQt = 0;
    for (auto _ : cState)
    {
        iOurs += PaintSpectrum(cImage, [](float h, float l) {
            QorvtColor c;
            c.setHsl(h, 1.f, l);
            return c.toQColor();
        });
        benchmark::DoNotOptimize(cImage.constBits());
        iQt += PaintSpectrum(cImage, [](float h, float l) { return QColor::fromHslF(h, 1.f, l); });
        benchmark::DoNotOptimize(cImage.constBits());
    }
    const double fPixels = double(cState.iterations()) * s_iSide * s_iSide;
    cState.counters["ns_per_pixel"] = double(iOurs) / fPixels;
    cState.counters["qcolor_ns_per_pixel"] = double(iQt) / fPixels;
    cState.counters["vs_qcolor"] = double(iOurs) / double(iQt);
}
BENCHMARK(BM_SpectrumPicture)->Unit(benchmark::kMillisecond);

void BM_HsvRoundTrips(benchmark::State &cState)
{
    constexpr int s_iTrips = 1 << 16;
    qint64 iOurs = 0, iQt = 0;
    float fSum = 0.f;
    for (auto _ : cState)
    {
        QElapsedTimer cTimer;
        cTimer.start();
        for (int i = 0; i < s_iTrips; ++i)
        {
            QorvtColor c;
            c.set(QorvtColor::HSV, float(i % 360), 0.75f, 0.5f, 1.f);
            float h, s, v, a;
            c.get(QorvtColor::HSV, &h, &s, &v, &a);
            fSum += h;
        }
        iOurs += cTimer.nsecsElapsed();
        cTimer.restart();
        for (int i = 0; i < s_iTrips; ++i)
        {
            const QColor c = QColor::fromHsvF(float(i % 360) / 360.f, 0.75f, 0.5f, 1.f);
            float h, s, v, a;
            c.getHsvF(&h, &s, &v, &a);
            fSum += h;
        }
        iQt += cTimer.nsecsElapsed();
    }
    benchmark::DoNotOptimize(fSum);
    const double fTrips = double(cState.iterations()) * s_iTrips;
    cState.counters["trips_per_s"] = fTrips / (double(iOurs) * 1e-9);
    cState.counters["qcolor_trips_per_s"] = fTrips / (double(iQt) * 1e-9);
    cState.counters["vs_qcolor"] = double(iOurs) / double(iQt);
}
BENCHMARK(BM_HsvRoundTrips)->Unit(benchmark::kMillisecond);

QApplication &BenchApplication()
{
    static int s_iArgc = 1;
    static char s_aName[] = "bench_colour";
    static char *s_aArgv[] = {s_aName, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication s_cApplication(s_iArgc, s_aArgv);
    return s_cApplication;
}

enum RingCase
{
    AfterResize,
    AfterHueChange,
    NothingToRebuild
};

/// One repaint of a ring of the given side per iteration; a resize alternates the height by one
/// pixel, a hue change alternates between red and green.
void BM_RingRepaint(benchmark::State &cState)
{
    BenchApplication();
    const int iSide = int(cState.range(0));
    const auto eCase = RingCase(cState.range(1));
    QorvtColorRingWidget cRing;
    cRing.resize(iSide, iSide);
    QImage cCanvas(iSide, iSide, QImage::Format_ARGB32_Premultiplied);
    cRing.render(&cCanvas);
    const QorvtColor aHues[] = {QorvtColor(1.f, 0.f, 0.f, 1.f), QorvtColor(0.f, 1.f, 0.f, 1.f)};
    int i = 0;
    for (auto _ : cState)
    {
        ++i;
        if (eCase == AfterResize)
            cRing.resize(iSide, iSide - (i & 1));
        else if (eCase == AfterHueChange)
            cRing.colorChanging(aHues[i & 1]);
        cRing.render(&cCanvas);
        benchmark::DoNotOptimize(cCanvas.constBits());
    }
    cState.counters["ring_builds"] = cRing.ringBuildCount();
    cState.counters["square_builds"] = cRing.squareBuildCount();
}
BENCHMARK(BM_RingRepaint)
    ->ArgNames({"side", "case"})
    ->ArgsProduct({{180, 400}, {AfterResize, AfterHueChange, NothingToRebuild}})
    ->Unit(benchmark::kMicrosecond);

/// The floor of a repaint: one cached pixmap of the ring's size drawn into the same image.
void BM_RingPixmapFloor(benchmark::State &cState)
{
    BenchApplication();
    const int iSide = int(cState.range(0));
    QPixmap cCached(iSide, iSide);
    cCached.fill(Qt::darkGray);
    QImage cCanvas(iSide, iSide, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : cState)
    {
        QPainter cPainter(&cCanvas);
        cPainter.drawPixmap(0, 0, cCached);
        cPainter.end();
        benchmark::DoNotOptimize(cCanvas.constBits());
    }
}
BENCHMARK(BM_RingPixmapFloor)->ArgName("side")->Arg(180)->Arg(400)->Unit(benchmark::kMicrosecond);

/// A 300 × 300 spectrum frame made (its picture computed) and painted once.
void BM_SpectrumFrameFirstPaint(benchmark::State &cState)
{
    BenchApplication();
    QImage cCanvas(300, 300, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : cState)
    {
        QorvtColorSpectrumFrame cFrame;
        cFrame.resize(300, 300);
        cFrame.render(&cCanvas);
        benchmark::DoNotOptimize(cCanvas.constBits());
    }
}
BENCHMARK(BM_SpectrumFrameFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace
