// The scene view's filter texture passes on a grid of 1 M quads at 800 × 600 through the
// machine's OpenGL (llvmpipe in CI): full frames with no extra texture, with each pass alone
// and with all four, and a frame whose requirement mask changes every time (targets rebuilt).
// Milliseconds per frame, each ended with glFinish; the extra cost of a pass is its frame
// less the frame without passes.
#include "Kernel.h"
#include "ViewPortFilter.h"
#include "render/XCamera.h"
#include "render/sceneview/FakeFilters.h"
#include "render/sceneview/SceneViewFixture.h"
#include "app/DataDirectory.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

#include <benchmark/benchmark.h>

namespace {

using namespace kalvex;

void FinishFrame(SceneView &cView)
{
    cView.makeCurrent();
    QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext())->glFinish();
    cView.doneCurrent();
}

/// iMask: the filter's requirement; a negative one alternates between 2 and 2 | 16 | 32 | 512 | 1024.
void RequirementFrame(benchmark::State &cState, int iMask)
{
    if (!test::EnsureWidgetsApplication())
    {
        cState.SkipWithError("no display");
        return;
    }
    detail::SetDataDirectory(QStringLiteral(KALVEX_OUTPUT_DIR));
    test::ViewFixture f(800, 600);
    f.AddSquare(1000, 400.0f);
    SceneView &v = *f.m_pView;
    auto *pFilter = new test::FakeFilter();
    pFilter->m_iMask = iMask < 0 ? 2 : iMask;
    pFilter->TreeNode::SetVisible(true);
    v.AddFilter(pFilter);
    f.Paint(); // sizes the view, builds the draw data, the targets and the programs
    bool bAll = false;
    for (auto _ : cState)
    {
        if (iMask < 0)
        {
            bAll = !bAll;
            pFilter->m_iMask = bAll ? (2 | 16 | 32 | 512 | 1024) : 2;
        }
        f.Camera()->RequestRedraw();
        v.updateGL();
        FinishFrame(v);
    }
}

} // namespace

BENCHMARK_CAPTURE(RequirementFrame, no_extra_texture, 2)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(RequirementFrame, normal, 2 | 16)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(RequirementFrame, face_normal, 2 | 1024)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(RequirementFrame, position, 2 | 32)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(RequirementFrame, linear_depth, 2 | 512)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(RequirementFrame, all_four, 2 | 16 | 32 | 512 | 1024)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(RequirementFrame, mask_changing_each_frame, -1)->Unit(benchmark::kMillisecond)->Iterations(10);
