#pragma once
// The scene of the paint brush benchmarks on llvmpipe: no dialog that waits for a person, an
// OpenGL 4.5 compatibility context, the concrete image class linked, a plane of n × n unit
// quads UV-mapped onto the first tile with its normals, the data folder and the paint tools.

#include "plugins/Pigmentstroke/PaintSceneFixture.h"

#include "BenchSupport.h"
#include "ImageStore/ImageStore.h"
#include "foundation/Interactivity.h"
#include "support/gl/GLTestContext.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <benchmark/benchmark.h>

#include <vector>

namespace kalvex::bench {

struct PaintBenchScene
{
    explicit PaintBenchScene(unsigned iCells) : m_bNonInteractive(NonInteractive()), m_cContext(32, 16), f(iCells)
    {
        f.m_pLevel->RecalculateNormals(true);
    }
    /// False (and the benchmark skipped) without a GL context.
    bool Ready(benchmark::State &cState)
    {
        if (m_cContext.IsCurrent())
            return true;
        cState.SkipWithError("no OpenGL 4.5 compatibility context");
        return false;
    }
    QOpenGLFunctions_4_5_Compatibility &GL() { return m_cContext.GL(); }

    bool m_bNonInteractive;
    test::GLTestContext m_cContext;
    QuietLog m_cLog;
    test::PaintSceneFixture f;
    const test::DataFolderScope m_cData;
    test::PaintTools m_cTools;

private:
    static bool NonInteractive()
    {
        // Before the preferences, which ask for folders otherwise.
        detail::SetNonInteractive(true);
        [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
        return true;
    }
};

inline double Mean(const std::vector<double> &a)
{
    double f = 0.0;
    for (double d : a)
        f += d;
    return a.empty() ? 0.0 : f / double(a.size());
}

} // namespace kalvex::bench
