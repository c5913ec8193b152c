#pragma once
// An OpenGL 4.5 compatibility-profile context made current on an offscreen surface, drawing
// into a small framebuffer of its own (colour RGBA8 or RGBA32F, depth 24 with stencil 8), for
// the GL tests that run under the virtual X server of the test command.

#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>

#include <array>
#include <cstdint>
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

} // namespace kalvex::test
