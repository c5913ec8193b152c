#pragma once
// The time of one whole frame of a test view, for the benchmarks that draw through the 3D view.

#include "render/XCamera.h"
#include "render/sceneview/SceneViewFixture.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

#include <chrono>

namespace kalvex::bench {

/// One full frame of the view, ended with glFinish, in seconds.
inline double ViewFrameSeconds(test::ViewFixture &cView)
{
    SceneView &v = *cView.m_pView;
    const auto t0 = std::chrono::steady_clock::now();
    cView.Camera()->RequestRedraw();
    v.updateGL();
    v.makeCurrent();
    QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext())->glFinish();
    v.doneCurrent();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace kalvex::bench
