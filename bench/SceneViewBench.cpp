// The 3D view's frame on a grid of 1 M quads at 800 × 600 through the machine's OpenGL
// (llvmpipe in CI): a full frame, a frame of a 0.25 × 0.25 region (scissor and chunk
// culling), a paint with nothing pending (the stored picture and the overlays) and a full
// frame with wireframe over shaded. Milliseconds per frame, each ended with glFinish.
#include "Kernel.h"
#include "Preferences.h"
#include "ScreenRect.h"
#include "render/sceneview/SceneViewFixture.h"
#include "render/XCamera.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kalvex;

enum class Frame
{
    Full,
    Region,
    NothingPending,
    Wireframe
};

void Finish(SceneView &cView)
{
    cView.makeCurrent();
    QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext())->glFinish();
    cView.doneCurrent();
}

void ViewFrame(benchmark::State &cState, Frame eFrame)
{
    if (!test::EnsureWidgetsApplication())
    {
        cState.SkipWithError("no display");
        return;
    }
    test::ViewFixture f(800, 600);
    f.AddSquare(1000, 400.0f);
    SceneView &v = *f.m_pView;
    Preferences &p = *Kernel()->Preferences();
    p.wireonshaded.SetValue(eFrame == Frame::Wireframe, 1);
    f.Paint(); // sizes the view, builds the draw data
    XCamera &c = *f.Camera();
    for (auto _ : cState)
    {
        if (eFrame == Frame::Region)
            c.AddRedrawRect(ScreenRect(0.375f, 0.375f, 0.625f, 0.625f));
        else if (eFrame != Frame::NothingPending)
            c.RequestRedraw();
        v.updateGL();
        Finish(v);
    }
    p.wireonshaded.SetValue(false, 1);
}

} // namespace

BENCHMARK_CAPTURE(ViewFrame, full_frame, Frame::Full)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(ViewFrame, region_quarter, Frame::Region)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(ViewFrame, nothing_pending, Frame::NothingPending)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(ViewFrame, full_frame_wireframe, Frame::Wireframe)->Unit(benchmark::kMillisecond)->Iterations(10);
