// The move, rotate and scale tools' costs: one draw of the handles of each tool at 800 × 600
// through the machine's OpenGL (llvmpipe in CI) beside an empty overlay pass, and the normal
// rescale at the end of a one-axis scale drag (and of its undo) on levels of 1 M and 4 M
// vertices on 2 threads, beside a plain loop that scales, normalises and stores the same
// 16-bit normals. Milliseconds per run.
#include "Gizmokit/Gizmokit.h"
#include "Gizmokit/TransformationManipulator.h"
#include "Kernel.h"
#include "foundation/Interactivity.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "render/XCamera.h"
#include "render/sceneview/SceneViewFixture.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

using namespace kalvex;

void Finish()
{
    QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext())->glFinish();
}

/// One draw of the handles of the mode (−1: nothing drawn, the overlay pass alone).
void HandlesDraw(benchmark::State &cState, int iMode)
{
    detail::SetNonInteractive(true);
    if (!test::EnsureWidgetsApplication())
    {
        cState.SkipWithError("no display");
        return;
    }
    test::ViewFixture f(800, 600);
    XGeometry *pSquare = f.AddSquare(1, 1.0f);
    f.Camera()->SetPosition(Vector(6.0f, 5.0f, 8.0f));
    f.Camera()->SetTarget(Vector(), Vector(0.0f, 1.0f, 0.0f));
    f.Paint();
    TransformationManipulator cHandles(pSquare->TransformationImpl(), std::max(iMode, 0), 0.0f, TransformationManipulator::hNone);
    f.m_pView->makeCurrent();
    for (auto _ : cState)
    {
        if (iMode >= 0)
            cHandles.Draw(true);
        Finish();
    }
    f.m_pView->doneCurrent();
}
BENCHMARK_CAPTURE(HandlesDraw, EmptyOverlay, -1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HandlesDraw, Translate, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HandlesDraw, Rotate, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HandlesDraw, Scale, 2)->Unit(benchmark::kMillisecond);

/// A flat grid of n × n quads: (n + 1)² vertices.
test::PlainMesh Grid(unsigned n)
{
    test::PlainMesh m;
    for (unsigned y = 0; y <= n; ++y)
        for (unsigned x = 0; x <= n; ++x)
            m.m_aPositions.push_back(Vector(float(x) / float(n), float(y) / float(n), 0.0f));
    for (unsigned y = 0; y < n; ++y)
        for (unsigned x = 0; x < n; ++x)
        {
            const unsigned v = y * (n + 1) + x;
            m.m_aFaces.push_back({v, v + 1, v + n + 2, v + n + 1});
        }
    return m;
}

/// One geometry with a level of 1 M vertices and one of 4 M, made once.
struct Levels
{
    Levels() : m_pGeometry(m_cScene.AddGeometry(Grid(999), 2))
    {
        for (unsigned l = 0; l < m_pGeometry->LevelCount(); ++l)
        {
            Mesh *pLevel = m_pGeometry->Level(l);
            for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
                pLevel->SetVertexNormal(v, Vector(0.3f, 0.2f, 0.9f).Normalized());
        }
    }
    test::SceneFixture m_cScene;
    XGeometry *m_pGeometry;
};

Levels &SharedLevels()
{
    static Levels s_cLevels;
    return s_cLevels;
}

/// The end of a drag that doubled x (and its undo, which halves it back).
void EndOfOneAxisScale(benchmark::State &cState, bool bUndo)
{
    omp_set_num_threads(2);
    Levels &c = SharedLevels();
    Transformation &T = *c.m_pGeometry->TransformationImpl();
    cState.counters["vertices"] = double(c.m_pGeometry->Level(0)->VertexCount() + c.m_pGeometry->Level(1)->VertexCount());
    for (auto _ : cState)
    {
        T.SetScale(Vector(1.0f, 1.0f, 1.0f));
        if (bUndo)
            TransformationManipulator::RescaleNormals(T, Vector(2.0f, 1.0f, 1.0f));
        else
        {
            TransformationManipulator cHandles(&T, TransformationManipulator::mScale, 0.0f, TransformationManipulator::hX);
            cHandles.Pick();
            T.SetScale(Vector(0.5f, 1.0f, 1.0f));
            cHandles.EndDrag();
        }
    }
}
BENCHMARK_CAPTURE(EndOfOneAxisScale, EndDrag, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EndOfOneAxisScale, Undo, true)->Unit(benchmark::kMillisecond);

/// The same work as a plain loop: read, scale, normalise and store the 16-bit normals.
void PlainNormalLoop(benchmark::State &cState)
{
    omp_set_num_threads(2);
    Levels &c = SharedLevels();
    const float f[3] = {4.0f, 1.0f, 1.0f};
    for (auto _ : cState)
        for (unsigned l = 0; l < c.m_pGeometry->LevelCount(); ++l)
        {
            Mesh *pLevel = c.m_pGeometry->Level(l);
            const int iCount = int(pLevel->VertexCount());
#pragma omp parallel for schedule(static)
            for (int v = 0; v < iCount; ++v)
            {
                int16_t *p = pLevel->VertexNormalArray(unsigned(v));
                float n[3];
                for (int k = 0; k < 3; ++k)
                    n[k] = float(p[k]) * f[k];
                const float fLength = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                const float s = fLength > 0.0f ? 32767.0f / fLength : 0.0f;
                for (int k = 0; k < 3; ++k)
                    p[k] = int16_t(n[k] * s);
            }
        }
}
BENCHMARK(PlainNormalLoop)->Unit(benchmark::kMillisecond);

} // namespace
