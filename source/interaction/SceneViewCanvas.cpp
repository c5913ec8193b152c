#include "interaction/SceneViewCanvas.h"

#include "ScreenRect.h"
#include "render/CurrentGLFunctions.h"
#include "render/SceneView.h"
#include "render/XCamera.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

namespace GUI {

int SceneViewCanvas::Width() const
{
    return m_cView.ViewWidth();
}

int SceneViewCanvas::Height() const
{
    return m_cView.ViewHeight();
}

void SceneViewCanvas::SetColor(float fRed, float fGreen, float fBlue, float fAlpha)
{
    if (QOpenGLFunctions_4_5_Compatibility *pGL = kalvex::detail::CurrentGLFunctions())
        pGL->glColor4f(fRed, fGreen, fBlue, fAlpha);
}

void SceneViewCanvas::DrawCircle(const kalvex::Vector &cCentre, const kalvex::Vector &cNormal, float fRadius, int iSegments,
                                 bool bScreen)
{
    const float aNormal[3] = {cNormal.x, cNormal.y, cNormal.z};
    m_cView.DrawCircle(cCentre, aNormal, fRadius, iSegments, bScreen);
}

void SceneViewCanvas::DrawLine(const kalvex::Vector &cFrom, const kalvex::Vector &cTo, bool bScreen)
{
    m_cView.DrawLine(cFrom, cTo, bScreen);
}

void SceneViewCanvas::DrawRectangle(float fLeft, float fTop, float fRight, float fBottom, bool bScreen)
{
    m_cView.DrawRectangle(kalvex::ScreenRect(fLeft, fTop, fRight, fBottom), bScreen);
}

void SceneViewCanvas::DrawTriangle(const kalvex::Vector &cA, const kalvex::Vector &cB, const kalvex::Vector &cC, bool bScreen)
{
    m_cView.DrawTriangle(cA, cB, cC, bScreen);
}

void SceneViewCanvas::EndOverlay(bool bInBegin)
{
    m_cView.EndOverlay(bInBegin);
}

void SceneViewCanvas::LoadIdentityMatrices()
{
    QOpenGLFunctions_4_5_Compatibility *pGL = kalvex::detail::CurrentGLFunctions();
    if (!pGL)
        return;
    pGL->glMatrixMode(GL_PROJECTION);
    pGL->glLoadIdentity();
    pGL->glMatrixMode(GL_MODELVIEW);
    pGL->glLoadIdentity();
}

kalvex::Vector SceneViewCanvas::ProjectToNormalized(const kalvex::Vector &cWorld) const
{
    const kalvex::XCamera *pCamera = m_cView.Camera();
    return pCamera ? pCamera->Project(cWorld) : kalvex::Vector();
}

kalvex::Vector SceneViewCanvas::ProjectToPixels(const kalvex::Vector &cWorld) const
{
    kalvex::Vector cPixel;
    if (const kalvex::XCamera *pCamera = m_cView.Camera())
        pCamera->ProjectToWindow(cWorld, cPixel.x, cPixel.y, nullptr);
    return cPixel;
}

kalvex::Vector SceneViewCanvas::CameraForward() const
{
    const kalvex::XCamera *pCamera = m_cView.Camera();
    return pCamera ? pCamera->Forward() : kalvex::Vector(0.0f, 0.0f, 1.0f);
}

kalvex::Vector SceneViewCanvas::CameraUp() const
{
    const kalvex::XCamera *pCamera = m_cView.Camera();
    return pCamera ? pCamera->Up() : kalvex::Vector(0.0f, 1.0f, 0.0f);
}

} // namespace GUI
