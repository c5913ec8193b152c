// The falloff curve editor at the brush page's size (130 × 130): painting it into an image
// with a 4-point and a 64-point curve, and dragging the middle point (each step refills the
// curve's 2000-sample table) beside refilling the table alone. The counters give seconds per
// paint, per drag step and per refill.
#include "CurveEditor.h"
#include "NURBSCurve.h"
#include "Vector.h"
#include "../tests/gui/GuiApplication.h"

#include <QtGui/QImage>
#include <QtGui/QMouseEvent>

#include <benchmark/benchmark.h>

namespace {

// A falling degree-3 falloff of the point count, x spread evenly over [0, 1].
void Falloff(kalvex::NURBSCurve &cCurve, int iPoints)
{
    for (int i = 0; i < iPoints; ++i)
    {
        const float x = float(i) / float(iPoints - 1);
        cCurve.AddCP(kalvex::Vector(x, 1.0f - x * x, 0.0f), -1);
    }
}

void BM_PaintEditor(benchmark::State &cState)
{
    kalvex::test::GuiApplication();
    kalvex::NURBSCurve cCurve(3, false);
    Falloff(cCurve, int(cState.range(0)));
    kalvex::CurveEditor cEditor(nullptr, "FalloffCurve", true);
    cEditor.resize(130, 130);
    cEditor.Init(&cCurve);
    QImage cImage(130, 130, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : cState)
    {
        cEditor.render(&cImage);
        benchmark::DoNotOptimize(cImage.constBits());
    }
    cState.counters["per_paint"] =
        benchmark::Counter(double(cState.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PaintEditor)->Arg(4)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_DragMiddlePoint(benchmark::State &cState)
{
    kalvex::test::GuiApplication();
    kalvex::NURBSCurve cCurve(3, false);
    Falloff(cCurve, 4);
    kalvex::CurveEditor cEditor(nullptr, "FalloffCurve", true);
    cEditor.resize(130, 130);
    cEditor.show();
    cEditor.Init(&cCurve);
    kalvex::CurveEditor::s_bSnap = false;
    // Press on the second point, then 1,000 steps back and forth.
    const QPoint cPoint(1 + int(128.0f / 3.0f), int(129.0f - 128.0f * cCurve.m_aCPs[1u].y));
    QMouseEvent cPress(QEvent::MouseButtonPress, QPointF(cPoint), QPointF(cPoint), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(&cEditor, &cPress);
    for (auto _ : cState)
        for (int i = 0; i < 1000; ++i)
        {
            const QPointF cAt(cPoint.x() + (i % 20) - 10, cPoint.y() + (i % 14) - 7);
            QMouseEvent cMove(QEvent::MouseMove, cAt, cAt, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&cEditor, &cMove);
        }
    cState.counters["per_step"] = benchmark::Counter(double(cState.iterations()) * 1000.0,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DragMiddlePoint)->Unit(benchmark::kMillisecond);

void BM_PrecalculateAlone(benchmark::State &cState)
{
    kalvex::NURBSCurve cCurve(3, false);
    Falloff(cCurve, 4);
    cCurve.m_bPrecalculate = true;
    for (auto _ : cState)
        for (int i = 0; i < 1000; ++i)
        {
            cCurve.m_aCPs[1u].y = 0.5f + 0.001f * float(i % 20);
            cCurve.PrecalculateValues();
        }
    cState.counters["per_call"] = benchmark::Counter(double(cState.iterations()) * 1000.0,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PrecalculateAlone)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
