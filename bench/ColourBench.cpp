// The colour value type's conversions beside QColor's, in the same run: the spectrum frame's
// 300 × 300 picture made with setHsl and toQColor per pixel against QColor::fromHslF, and HSV
// set-and-get round trips against QColor::fromHsvF with getHsvF. The counter "vs_qcolor" is our
// time divided by QColor's (below 1: faster).
#include "gui/brushes/colour/QorvtColor.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QColor>
#include <QtGui/QImage>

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

} // namespace
