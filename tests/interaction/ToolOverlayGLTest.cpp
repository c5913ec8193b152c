// The tool marks drawn by OpenGL into the 3D view: a world-space ring read back from the
// framebuffer, and the view's drawing state left as the checks expect it.
#include "render/sceneview/SceneViewFixture.h"

#include "CurrentGLFunctions.h"
#include "Kernel.h"
#include "PickerLS.h"
#include "interaction/SceneViewCanvas.h"
#include "interaction/ToolOverlay.h"
#include "support/LogCapture.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace kalvex;

namespace {

// The darkest channel maximum within two pixels of (x, y); 255 outside the picture. The
// ring is a smoothed one-pixel line over grey (127): partly covered pixels stay below 90.
int DarkestNear(const std::vector<uint8_t> &aPixels, int iWidth, int iHeight, float fX, float fY)
{
    int iDarkest = 255;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
        {
            const int x = int(std::lround(fX)) + dx;
            const int y = iHeight - 1 - (int(std::lround(fY)) + dy); // rows from the bottom
            if (x < 0 || y < 0 || x >= iWidth || y >= iHeight)
                continue;
            const uint8_t *p = &aPixels[size_t((y * iWidth + x) * 4)];
            iDarkest = std::min(iDarkest, int(std::max({p[0], p[1], p[2]})));
        }
    return iDarkest;
}

} // namespace

TEST(ToolOverlayGL, AWorldSpaceRingIsDarkOnItsRadiusAndLeavesTheStateChecked)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f(320, 240);
    f.Paint();
    f.m_pView->makeCurrent();
    QOpenGLFunctions_4_5_Compatibility &gl = *detail::CurrentGLFunctions();
    gl.glBindFramebuffer(GL_FRAMEBUFFER, f.m_pView->defaultFramebufferObject());
    gl.glViewport(0, 0, 320, 240);
    gl.glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // A brush about 40 pixels wide on the point at the origin, facing the camera.
    GUI::SceneViewCanvas cCanvas(*f.m_pView);
    const float fPixelsPerUnit = (cCanvas.ProjectToPixels(Vector(1, 0, 0)) - cCanvas.ProjectToPixels(Vector(0, 0, 0))).Length();
    ASSERT_GT(fPixelsPerUnit, 0.0f);
    const float r = 40.0f / fPixelsPerUnit;
    PickerLS cPicker;
    auto pHit = std::make_unique<PickHit>();
    pHit->m_cNormal = Vector(0, 0, 1);
    cPicker.m_aHits.push_back(std::move(pHit));
    cPicker.m_bHasHits = true;
    GUI::ToolOverlayState cState;
    cState.m_bHasTool = true;
    cState.m_iToolKind = 1;
    cState.m_fBrushSize = r;
    cState.m_bOrientedToSurface = true;
    cState.m_pPicker = &cPicker;

    test::LogCapture cLog;
    Kernel()->GLCheckStates("tool overlay test", "marks", 1);
    const QString sBefore = cLog.Text();
    cLog.Clear();
    GUI::DrawToolMarks(cState, cCanvas, 0);
    Kernel()->GLCheckStates("tool overlay test", "marks", 1);
    EXPECT_EQ(cLog.Text(), sBefore) << "the marks changed the checked state";

    std::vector<uint8_t> aPixels(320 * 240 * 4);
    gl.glReadPixels(0, 0, 320, 240, GL_RGBA, GL_UNSIGNED_BYTE, aPixels.data());
    f.m_pView->doneCurrent();
    for (const Vector &cOnRing : {Vector(r, 0, 0), Vector(0, r, 0), Vector(-r, 0, 0), Vector(0, -r, 0)})
    {
        const Vector cPixel = cCanvas.ProjectToPixels(cOnRing);
        EXPECT_LT(DarkestNear(aPixels, 320, 240, cPixel.x, cPixel.y), 90) << cPixel.x << ", " << cPixel.y;
    }
    // Between the centre and the ring the picture stays grey (127).
    const Vector cInside = cCanvas.ProjectToPixels(Vector(0.5f * r, 0.0f, 0.0f));
    EXPECT_GT(DarkestNear(aPixels, 320, 240, cInside.x, cInside.y), 100);
}
