// What the 3D view reads back at 800 × 600 through the machine's OpenGL (llvmpipe in CI): the
// cursor pick with one mirror plane on a grid of 1 M quads (the direct pick and the pick through
// the mirrored camera, with the ray-casting test picker), a screenshot written as PNG, the
// render target's pixels read into a store, and the heads-up display drawing ten messages.
#include "BenchSupport.h"
#include "Kernel.h"
#include "PickerLS.h"
#include "objectmodel/MeshRendererChoice.h"
#include "foundation/Interactivity.h"
#include "objectmodel/InterfaceServices.h"
#include "render/HUD.h"
#include "render/XCamera.h"
#include "render/sceneview/SceneViewFixture.h"
#include "support/RayCastPicker.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace kalvex;

/// One world mirror plane, x = 0.
class MirrorXServices : public detail::InterfaceServices
{
public:
    int MirrorPlanes() const override { return 1; }
    bool MirrorPlaneNormals(QList<Vector> &outNormals, QList<Vector> &outPositions) const override
    {
        outNormals = {Vector(1.0f, 0.0f, 0.0f)};
        outPositions = {Vector()};
        return false;
    }
};

bool HaveDisplay(benchmark::State &cState)
{
    detail::SetNonInteractive(true); // no message box may wait for a user
    if (test::EnsureWidgetsApplication())
        return true;
    cState.SkipWithError("no display");
    return false;
}

// Milliseconds per pick at a spot of the grid; the first pick builds the picker's boxes and
// the mirrored camera before the timing starts.
void PickUnderCursorMirrored(benchmark::State &cState)
{
    if (!HaveDisplay(cState))
        return;
    bench::QuietLog cQuiet;
    const ClassDesc *pPreviousPicker = detail::ScreenSpacePickerClass();
    detail::SetScreenSpacePickerClass(test::RayCastPicker::StaticClass());
    {
        test::ViewFixture f(800, 600);
        // After the fixture, whose scene services install their own interface.
        MirrorXServices cServices;
        detail::InterfaceServices *pPrevious = detail::InterfaceServices::Install(&cServices);
        f.AddSquare(1000, 400.0f);
        f.Paint();
        float x = 0.0f, y = 0.0f;
        f.Camera()->ProjectToWindow(Vector(60.0f, 40.0f, 0.0f), x, y, nullptr);
        PickerLS cHits;
        f.m_pView->Pick(&cHits, x, y);
        if (cHits.HitCount() != 2)
            cState.SkipWithError("the pick must hit directly and in the mirror image");
        for (auto _ : cState)
        {
            f.m_pView->Pick(&cHits, x, y);
            benchmark::DoNotOptimize(cHits.HitCount());
        }
        detail::InterfaceServices::Install(pPrevious);
    }
    detail::SetScreenSpacePickerClass(pPreviousPicker);
}

// Milliseconds per screenshot of the output texture written as a PNG, and per read-back of
// the render target's pixels.
void ReadBack(benchmark::State &cState, bool bScreenshot)
{
    if (!HaveDisplay(cState))
        return;
    bench::QuietLog cQuiet;
    test::ViewFixture f(800, 600);
    f.AddSquare(100, 400.0f);
    f.Paint();
    QTemporaryDir cFolder;
    const QString sFile = cFolder.filePath(QStringLiteral("shot.png"));
    Store<unsigned int> aPixels;
    for (auto _ : cState)
    {
        if (bScreenshot)
            f.m_pView->SaveScreenshot(sFile);
        else
            f.m_pView->ReadPixels(aPixels);
    }
    if (bScreenshot && QImage(sFile).size() != QSize(800, 600))
        cState.SkipWithError("no screenshot written");
    if (!bScreenshot && aPixels.ItemCount() != 800u * 600u)
        cState.SkipWithError("not every pixel read");
}

// Microseconds per drawing of ten placed messages, one in each place and one at a point, into
// an 800 × 600 picture.
void HUDDrawTen(benchmark::State &cState)
{
    if (!HaveDisplay(cState))
        return;
    test::ViewFixture f(800, 600);
    HUD cHUD(f.m_pView);
    for (int i = 0; i < 10; ++i)
        cHUD.AddMessage(HUD::Always, 0, i, QStringLiteral("<h1>Level: %1</h1><br>Polygons: <b>1000000</b>").arg(i),
                        QPoint(200, 150), HUD::Shown);
    QImage cImage(800, 600, QImage::Format_ARGB32_Premultiplied);
    cImage.fill(Qt::black);
    {
        QPainter cPainter(&cImage);
        cHUD.Draw(&cPainter); // places the messages
    }
    for (auto _ : cState)
    {
        QPainter cPainter(&cImage);
        cHUD.Draw(&cPainter);
    }
}

} // namespace

BENCHMARK(PickUnderCursorMirrored)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(ReadBack, save_screenshot, true)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(ReadBack, read_pixels, false)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(HUDDrawTen)->Unit(benchmark::kMicrosecond);
