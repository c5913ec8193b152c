// One frame of the UV view at 512 × 512 through the machine's OpenGL (llvmpipe in CI): a
// geometry whose active level of 1,048,576 quads lies above a level of 262,144 quads (the
// faint pass and the lowest level's wireframe), beside a geometry of one level of 16,384
// quads (the lowest level's wireframe alone).
#include "BenchSupport.h"
#include "foundation/Interactivity.h"
#include "gui/dialogs/UVView.h"
#include "render/sceneview/SceneViewFixture.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

#include <benchmark/benchmark.h>

namespace {

using namespace kalvex;

class BenchUVView : public GUI::UVView
{
public:
    using GUI::UVView::paintGL;
    using GUI::UVView::UVView;
};

/// A square grid of n × n quads on the unit tile, with texture coordinates.
XGeometry *AddMappedGrid(test::SceneFixture &cScene, unsigned n)
{
    XGeometry *pGeometry = cScene.AddGeometry(test::Grid(n, n));
    test::MapTCsFromPositions(*pGeometry->GetLowestLevel(), 1.0f / float(n));
    return pGeometry;
}

// Milliseconds per frame; bTwoLevels: the 512 × 512 grid subdivided once and the finer level
// active, else the 128 × 128 grid alone.
void PaintUVView(benchmark::State &cState, bool bTwoLevels)
{
    detail::SetNonInteractive(true);
    if (!test::EnsureWidgetsApplication())
    {
        cState.SkipWithError("no display");
        return;
    }
    bench::QuietLog cQuiet;
    test::InitializeViewPlugins();
    test::SceneFixture cScene;
    XGeometry *pGeometry = AddMappedGrid(cScene, bTwoLevels ? 512u : 128u);
    if (bTwoLevels)
    {
        pGeometry->GetLowestLevel()->Subdivide(true, false, false);
        pGeometry->SetActiveLevel(pGeometry->GetHighestLevel());
    }
    const unsigned iActiveFaces = pGeometry->GetActiveLevel()->FaceCount();
    if (iActiveFaces != (bTwoLevels ? 1048576u : 16384u) || !pGeometry->GetActiveLevel()->HasTC())
    {
        cState.SkipWithError("the geometry is not as measured");
        return;
    }
    cScene.m_cServices.m_cInterface.SetActiveGeometry(pGeometry);
    BenchUVView cView(nullptr, QStringLiteral("UV View"));
    cView.resize(512, 512);
    cView.show();
    cView.grabFramebuffer(); // initialises and sizes the view
    cView.makeCurrent();
    auto *pGL = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext());
    for (auto _ : cState)
    {
        cView.paintGL();
        pGL->glFinish();
    }
    cView.doneCurrent();
    cState.counters["active faces"] = double(iActiveFaces);
}

} // namespace

BENCHMARK_CAPTURE(PaintUVView, active_1M_above_262k, true)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK_CAPTURE(PaintUVView, lowest_only_16k, false)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
