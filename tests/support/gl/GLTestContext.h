#pragma once
// OpenGL contexts for the GL tests and benchmarks, which run under the virtual X server of the
// test command on Mesa's llvmpipe. Both kinds ask for the same surface (no version, so that
// Mesa gives its highest compatibility profile, depth 24 with stencil 8):
// - `GLTestContext`: a context made current on an offscreen surface, drawing into a small
//   framebuffer of its own (colour RGBA8 or RGBA32F, depth 24 with stencil 8);
// - `SharedView`: one hidden `QOpenGLWidget` for the whole program, for code that must run
//   with a widget's context current (its default framebuffer is the widget's own), with the
//   preferences node and the texture plug-in's initialisation that textures read.
// The first context made prints GL_RENDERER and GL_VERSION once per program.

#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtOpenGLWidgets/QOpenGLWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QOpenGLFunctions_4_5_Compatibility;

namespace kalvex::test {

class GLTestContext
{
public:
    enum class Colour
    {
        Bytes,
        Floats
    };
    explicit GLTestContext(int iWidth = 16, int iHeight = 16, Colour eColour = Colour::Bytes);
    ~GLTestContext();
    GLTestContext(const GLTestContext &) = delete;
    GLTestContext &operator=(const GLTestContext &) = delete;

    /// False when no context could be made (no display, no OpenGL 4.5 compatibility).
    bool IsCurrent() const { return m_pGL != nullptr; }
    QOpenGLFunctions_4_5_Compatibility &GL() { return *m_pGL; }
    void MakeCurrent();
    void DoneCurrent();
    /// The context's own framebuffer (0 without a context).
    uint32_t Framebuffer() const { return m_iFramebuffer; }

    /// The colour of the pixel, x from the left and y from the bottom.
    std::array<int, 4> Pixel(int x, int y);
    /// The colour of the pixel as floats (unclamped in a float framebuffer).
    std::array<float, 4> PixelValue(int x, int y);
    /// The depth of the pixel, 0 to 1.
    float Depth(int x, int y);
    /// Clears colour (to transparent black) and depth (to 1).
    void Clear();
    /// Draws the quad from (x0, y0) to (x1, y1) at depth z with fixed-function immediate calls.
    void DrawQuad(float x0, float y0, float x1, float y1, float z = 0.0f);

private:
    std::unique_ptr<QOffscreenSurface> m_pSurface;
    std::unique_ptr<QOpenGLContext> m_pContext;
    QOpenGLFunctions_4_5_Compatibility *m_pGL = nullptr;
    uint32_t m_iFramebuffer = 0;
    uint32_t m_aRenderbuffers[2] = {0, 0};
};

/// The widget whose paint runs what the test hands it.
class HiddenGLView : public QOpenGLWidget
{
public:
    HiddenGLView();
    /// Runs the call inside paintGL (through an off-screen grab of the widget).
    void Paint(const std::function<void()> &fCall);

protected:
    void paintGL() override;

private:
    std::function<void()> m_fPaint;
};

/// One view for the whole program, initialised on first use and current afterwards; null
/// when no OpenGL 4.5 compatibility context can be made (no display).
HiddenGLView *SharedView();
/// The context of the shared view, null before it exists.
QOpenGLContext *SharedViewContext();
/// The functions of the view's context (which must exist), without making it current.
QOpenGLFunctions_4_5_Compatibility &ViewGL();

/// True when a missing context is a failure rather than a reason to skip: on the CI machine
/// (environment variable CI set), where the virtual display is always there.
bool GLRequired();

} // namespace kalvex::test

/// Ends the test unless the condition holds: a failure on CI, a skip elsewhere.
#define KALVEX_REQUIRE_GL(bAvailable)                                                                                  \
    if (!(bAvailable))                                                                                                 \
    {                                                                                                                  \
        if (kalvex::test::GLRequired())                                                                                \
            FAIL() << "no OpenGL 4.5 compatibility context on CI";                                                     \
        GTEST_SKIP() << "no OpenGL 4.5 compatibility context";                                                         \
    }

/// Ends the test unless the shared view exists (see `KALVEX_REQUIRE_GL`); makes it current.
#define KALVEX_REQUIRE_GL_VIEW() KALVEX_REQUIRE_GL(kalvex::test::SharedView())
