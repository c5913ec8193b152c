/*
 * Passes the overlay marks' drawing on to the scene view, and goes to OpenGL directly for the
 * current colour, the matrices and the icons. Lines, circles, rectangles and triangles take no
 * colour argument, so SetColor has to come before the shapes it is meant for. The OpenGL calls act
 * on the context that is current at that moment and are skipped when no function table is
 * available. Projections and camera axes are read from the view's camera on every call, with fixed
 * fallback values when there is none.
 */
#include "interaction/SceneViewCanvas.h"

#include "CurrentGLFunctions.h"
#include "ScreenRect.h"
#include "render/SceneView.h"
#include "render/XCamera.h"

#include <QtCore/QHash>
#include <QtGui/QImage>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

namespace GUI {

int SceneViewCanvas::Width() const
{
    return m_cView.ViewportWidth();
}

int SceneViewCanvas::Height() const
{
    return m_cView.ViewportHeight();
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
    // The modelview matrix is reset last, so it also stays the selected matrix for whatever matrix
    // calls follow.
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
    // Only x and y are written by the projection; z keeps its initial value, and without a camera
    // so do the other two.
    kalvex::Vector cPixel;
    if (const kalvex::XCamera *pCamera = m_cView.Camera())
        pCamera->ProjectToWindow(cWorld, cPixel.x, cPixel.y, nullptr);
    return cPixel;
}

kalvex::Vector SceneViewCanvas::CameraForward() const
{
    const kalvex::XCamera *pCamera = m_cView.Camera();
    // Without a camera the fallback is the +Z axis, which together with the +Y of CameraUp still
    // gives two perpendicular unit vectors.
    return pCamera ? pCamera->Forward() : kalvex::Vector(0.0f, 0.0f, 1.0f);
}

kalvex::Vector SceneViewCanvas::CameraUp() const
{
    const kalvex::XCamera *pCamera = m_cView.Camera();
    return pCamera ? pCamera->Up() : kalvex::Vector(0.0f, 1.0f, 0.0f);
}

bool SceneViewCanvas::DrawIcon(const QString &sFileName, const kalvex::Vector &cCentre, float fAlpha)
{
    // Bottom row first, as the raster writes it.
    static QHash<QString, QImage> s_aImages;
    auto it = s_aImages.find(sFileName);
    if (it == s_aImages.end())
    {
        QImage cImage(sFileName);
        if (!cImage.isNull())
            cImage = cImage.convertToFormat(QImage::Format_RGBA8888).mirrored();
        // An image that failed to load is stored too, so later calls find the null entry and do
        // not go back to the disk.
        it = s_aImages.insert(sFileName, cImage);
    }
    QOpenGLFunctions_4_5_Compatibility *pGL = kalvex::detail::CurrentGLFunctions();
    if (it->isNull() || !pGL)
        return false;
    QOpenGLFunctions_4_5_Compatibility &gl = *pGL;
    const QImage &cImage = *it;
    // Window positions count from the bottom left while cCentre counts from the top, hence the
    // flip. In a view 600 high, a 32 by 32 icon centred at (200, 100) starts at x 200 - 16 = 184
    // and y 600 - 100 - 16 = 484.
    gl.glWindowPos2f(cCentre.x - 0.5f * float(cImage.width()), float(Height()) - cCentre.y - 0.5f * float(cImage.height()));
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glPixelTransferf(GL_ALPHA_SCALE, fAlpha);
    // RGBA8888 rows are a multiple of four bytes long, so this alignment matches the image's rows
    // without padding.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.glDrawPixels(cImage.width(), cImage.height(), GL_RGBA, GL_UNSIGNED_BYTE, cImage.constBits());
    // The alpha scale is context state and would dim later pixel transfers if it stayed. Blending
    // is likewise set back to OpenGL's defaults, not to the values found on entry.
    gl.glPixelTransferf(GL_ALPHA_SCALE, 1.0f);
    gl.glBlendFunc(GL_ONE, GL_ZERO);
    gl.glDisable(GL_BLEND);
    return true;
}

} // namespace GUI
