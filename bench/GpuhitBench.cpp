// The hardware picker in a 1000 × 800 view through the machine's OpenGL (llvmpipe in CI), on
// square grids of about 100 000 and 1 000 000 quads: a stale pick (the camera moved: the
// identifier render and the read-back of the whole view, then the lookup and refinement) in
// milliseconds, and a cached pick on the unchanged view in microseconds, with their ratio and
// the renders counted per stale state (it must print 1).
#include "Gpuhit/Gpuhit.h"
#include "MeshRenderer/KVMeshRenderer.h"
#include "SurfacePoint.h"
#include "objectmodel/MeshRendererChoice.h"
#include "foundation/Interactivity.h"
#include "plugins/Gpuhit/CountingRenderer.h"
#include "render/XCamera.h"
#include "render/sceneview/SceneViewFixture.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace kalvex;
using Clock = std::chrono::steady_clock;

using kalvex::test::CountingRenderer;

void Pick(benchmark::State &cState, unsigned n)
{
    detail::SetNonInteractive(true); // no message box may wait for a user
    if (!test::EnsureWidgetsApplication())
    {
        cState.SkipWithError("no display");
        return;
    }
    test::ViewFixture f(1000, 800);
    const ClassDesc *pPrevious = detail::MeshRendererClass();
    detail::SetMeshRendererClass(CountingRenderer::StaticClass());
    f.AddSquare(n, 400.0f);
    f.Paint();
    SceneView &v = *f.m_pView;
    XCamera &c = *f.Camera();
    auto pPicker = std::make_unique<Gpuhit>();
    v.makeCurrent();
    auto &gl = *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext());
    pPicker->SetFramebufferSize(1000, 800);
    SurfacePoint cPoint;
    pPicker->Pick(&c, 500.0f, 400.0f, cPoint); // builds the draw data and the render target

    constexpr int s_iCachedPicks = 2000;
    double fStale = 0.0, fCached = 0.0;
    int iStates = 0, iHits = 0;
    const int iPassesBefore = CountingRenderer::s_iPasses;
    for (auto _ : cState)
    {
        c.MoveRight(iStates % 2 ? -0.5f : 0.5f);
        ++iStates;
        const auto t0 = Clock::now();
        iHits += pPicker->Pick(&c, 500.0f, 400.0f, cPoint);
        gl.glFinish();
        const auto t1 = Clock::now();
        for (int i = 0; i < s_iCachedPicks; ++i)
            iHits += pPicker->Pick(&c, 300.0f + float(i % 400), 200.0f + float(i % 400), cPoint);
        const auto t2 = Clock::now();
        fStale += std::chrono::duration<double, std::milli>(t1 - t0).count();
        fCached += std::chrono::duration<double, std::micro>(t2 - t1).count() / s_iCachedPicks;
    }
    const double fStaleMs = fStale / iStates, fCachedUs = fCached / iStates;
    cState.counters["faces"] = double(n) * n;
    cState.counters["stale_ms"] = fStaleMs;
    cState.counters["cached_us"] = fCachedUs;
    cState.counters["stale_over_cached"] = fStaleMs * 1000.0 / fCachedUs;
    cState.counters["renders_per_stale"] = double(CountingRenderer::s_iPasses - iPassesBefore) / iStates;
    cState.counters["hit_share"] = double(iHits) / (double(iStates) * (s_iCachedPicks + 1));
    pPicker.reset();
    v.doneCurrent();
    detail::SetMeshRendererClass(pPrevious);
}

} // namespace

BENCHMARK_CAPTURE(Pick, faces_100k, 317u)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(Pick, faces_1M, 1000u)->Unit(benchmark::kMillisecond)->Iterations(5);
