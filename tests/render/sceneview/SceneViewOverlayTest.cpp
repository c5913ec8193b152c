#include "SceneViewFixture.h"

#include "CurrentGLFunctions.h"
#include "Kernel.h"
#include "ScreenRect.h"
#include "render/XCamera.h"
#include "support/LogCapture.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace kalvex {
namespace {

/// Draws overlays on a grey 320 × 240 picture in the view's framebuffer and reads it back;
/// the GL state checks run after every drawing.
struct OverlayFixture : test::ViewFixture
{
    OverlayFixture()
    {
        Paint();
        m_pView->makeCurrent();
        m_pGL = detail::CurrentGLFunctions();
    }
    /// Runs the drawing on a grey picture in red and returns the picture, top row first.
    QImage Draw(const std::function<void()> &fDraw)
    {
        QOpenGLFunctions_4_5_Compatibility &gl = *m_pGL;
        gl.glBindFramebuffer(GL_FRAMEBUFFER, m_pView->defaultFramebufferObject());
        gl.glViewport(0, 0, 320, 240);
        gl.glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
        CheckStates();
        const QString sBefore = m_cLog.Text();
        m_cLog.Clear();
        fDraw();
        CheckStates();
        EXPECT_EQ(m_cLog.Text(), sBefore) << "the drawing changed the checked state";
        m_cLog.Clear();
        GLboolean bDepth = GL_TRUE;
        gl.glGetBooleanv(GL_DEPTH_TEST, &bDepth);
        EXPECT_FALSE(bDepth);
        std::vector<uint8_t> aBytes(320 * 240 * 4);
        gl.glReadPixels(0, 0, 320, 240, GL_RGBA, GL_UNSIGNED_BYTE, aBytes.data());
        QImage cImage(320, 240, QImage::Format_RGB32);
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
            {
                const uint8_t *p = &aBytes[size_t(((239 - y) * 320 + x) * 4)];
                cImage.setPixel(x, y, qRgb(p[0], p[1], p[2]));
            }
        return cImage;
    }
    void CheckStates() { Kernel()->GLCheckStates("overlay test", "Draw", 1); }
    /// Where the world point shows.
    QPoint Pixel(const Vector &cWorld) const
    {
        float x = -1.0f, y = -1.0f;
        Camera()->ProjectToWindow(cWorld, x, y, nullptr);
        return QPoint(int(x), int(y));
    }

    test::LogCapture m_cLog;
    QOpenGLFunctions_4_5_Compatibility *m_pGL = nullptr;
};

bool IsGrey(QRgb c)
{
    return std::abs(qRed(c) - 128) <= 2 && std::abs(qGreen(c) - 128) <= 2 && std::abs(qBlue(c) - 128) <= 2;
}

bool IsRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 40 && qBlue(c) < 40;
}

/// Below this, a pixel shows the circle's dark line (the background is 128).
constexpr int s_iDark = 100;

/// The darkest pixel of the 3 × 3 block around the point, as its largest channel.
int Darkest(const QImage &cImage, QPoint p)
{
    int iDarkest = 255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const QRgb c = cImage.pixel(p.x() + dx, p.y() + dy);
            iDarkest = std::min(iDarkest, std::max({qRed(c), qGreen(c), qBlue(c)}));
        }
    return iDarkest;
}

// A screen rectangle runs through the pixel centres of its rows and columns, counted from the
// top; fractional corners are cut to whole pixels.
TEST(SceneViewOverlay, ScreenRectangleHitsWholePixels)
{
    KALVEX_REQUIRE_VIEW();
    OverlayFixture f;
    const QImage cImage = f.Draw([&f] { f.m_pView->DrawRectangle(ScreenRect(10, 10, 20, 20), true); });
    for (const QPoint p : {QPoint(10, 10), QPoint(15, 10), QPoint(20, 15), QPoint(15, 20), QPoint(10, 15), QPoint(20, 20)})
        EXPECT_TRUE(IsRed(cImage.pixel(p))) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(15, 15), QPoint(15, 9), QPoint(15, 21), QPoint(9, 15), QPoint(21, 15), QPoint(15, 229)})
        EXPECT_TRUE(IsGrey(cImage.pixel(p))) << p.x() << "," << p.y();
    const QImage cCut = f.Draw([&f] { f.m_pView->DrawRectangle(ScreenRect(10.7f, 10.2f, 20.9f, 20.5f), true); });
    EXPECT_EQ(cCut, cImage);
}

// One segment draws a dot in the caller's colour, three a triangle outline, 360 a circle;
// blending, smoothing and the line width are back afterwards (the state checks).
TEST(SceneViewOverlay, ScreenCircleDotTriangleAndCircle)
{
    KALVEX_REQUIRE_VIEW();
    OverlayFixture f;
    const float aNormal[3] = {0.0f, 0.0f, 1.0f};
    const struct
    {
        int m_iSegments;
        bool m_bDot;           ///< the centre is red
        bool m_bTriangleEdge;  ///< (90, 100), on the triangle's vertical edge, is dark
        bool m_bCircleLeft;    ///< (80, 100), on the circle, is dark
    } aCases[] = {{1, true, false, false}, {3, false, true, false}, {360, false, false, true}};
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_iSegments);
        const QImage cImage =
            f.Draw([&f, &c, &aNormal] { f.m_pView->DrawCircle(Vector(100, 100, 0), aNormal, c.m_iSegments == 1 ? 9.0f : 20.0f, c.m_iSegments, true); });
        EXPECT_EQ(IsRed(cImage.pixel(100, 100)), c.m_bDot);
        if (!c.m_bDot)
        {
            EXPECT_TRUE(IsGrey(cImage.pixel(100, 100)));
            EXPECT_LT(Darkest(cImage, QPoint(120, 100)), s_iDark) << "the line through angle 0";
        }
        EXPECT_EQ(Darkest(cImage, QPoint(90, 100)) < s_iDark, c.m_bTriangleEdge);
        EXPECT_EQ(Darkest(cImage, QPoint(80, 100)) < s_iDark, c.m_bCircleLeft);
        EXPECT_TRUE(IsGrey(cImage.pixel(150, 100)));
    }
}

// World-space drawings go through the camera; a circle facing (0, 1, 0) still lies in a
// plane (the x–z plane) instead of collapsing to its centre.
TEST(SceneViewOverlay, WorldSpaceThroughTheCamera)
{
    KALVEX_REQUIRE_VIEW();
    OverlayFixture f;
    const QPoint cOrigin = f.Pixel(Vector(0, 0, 0));
    QImage cImage = f.Draw([&f] { f.m_pView->DrawLine(Vector(-50, 0, 0), Vector(50, 0, 0), false); });
    EXPECT_TRUE(IsRed(cImage.pixel(cOrigin)) || IsRed(cImage.pixel(cOrigin + QPoint(0, 1))) ||
                IsRed(cImage.pixel(cOrigin - QPoint(0, 1))));
    cImage = f.Draw([&f] { f.m_pView->DrawTriangle(Vector(-50, -50, 0), Vector(50, -50, 0), Vector(0, 50, 0), false); });
    EXPECT_TRUE(IsRed(cImage.pixel(cOrigin)));
    EXPECT_TRUE(IsGrey(cImage.pixel(5, 5)));

    const float aUp[3] = {0.0f, 1.0f, 0.0f};
    cImage = f.Draw([&f, &aUp] { f.m_pView->DrawCircle(Vector(0, 0, 0), aUp, 60.0f, 360, false); });
    EXPECT_LT(Darkest(cImage, f.Pixel(Vector(60, 0, 0))), s_iDark);
    EXPECT_LT(Darkest(cImage, f.Pixel(Vector(0, 0, 60))), s_iDark);
    EXPECT_TRUE(IsGrey(cImage.pixel(cOrigin)));
    const float aFacing[3] = {0.0f, 0.0f, 1.0f};
    cImage = f.Draw([&f, &aFacing] { f.m_pView->DrawCircle(Vector(0, 0, 0), aFacing, 60.0f, 360, false); });
    EXPECT_LT(Darkest(cImage, f.Pixel(Vector(0, 60, 0))), s_iDark);
}

// Screen-space lines and triangles take whole pixels, y from the top.
TEST(SceneViewOverlay, ScreenLineAndTriangle)
{
    KALVEX_REQUIRE_VIEW();
    OverlayFixture f;
    QImage cImage = f.Draw([&f] { f.m_pView->DrawLine(Vector(10.8f, 30.6f, 5), Vector(60, 30, -5), true); });
    EXPECT_TRUE(IsRed(cImage.pixel(30, 30)));
    EXPECT_TRUE(IsGrey(cImage.pixel(30, 209)));
    cImage = f.Draw([&f] { f.m_pView->DrawTriangle(Vector(200, 20, 0), Vector(300, 20, 0), Vector(250, 100, 0), true); });
    EXPECT_TRUE(IsRed(cImage.pixel(250, 50)));
    EXPECT_TRUE(IsGrey(cImage.pixel(250, 190)));
}

} // namespace
} // namespace kalvex
