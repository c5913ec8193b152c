#include "render/CameraPictureDrawing.h"

#include "CurrentGLFunctions.h"
#include "Kernel.h"
#include "Scene.h"
#include "Texture.h"
#include "mesh/XGeometry.h"
#include "render/ImagePlane.h"
#include "render/ProjectionPlane.h"
#include "render/SceneView.h"
#include "render/Stencil.h"
#include "render/XCamera.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

namespace kalvex::detail {
namespace {

using PictureGL = QOpenGLFunctions_4_5_Compatibility;

// The projection of screen pictures: the stretch onto the render target when the view draws
// into one, else none.
void LoadPictureProjection(PictureGL &gl, const kalvex::SceneView &cView)
{
    gl.glMatrixMode(GL_PROJECTION);
    if (cView.Target() && cView.Camera())
        gl.glLoadMatrixf(cView.Camera()->PixelScaleMatrix());
    else
        gl.glLoadIdentity();
}

void ScissorPicture(PictureGL &gl, int iX, int iY, int iWidth, int iHeight)
{
    gl.glEnable(GL_SCISSOR_TEST);
    gl.glScissor(iX, iY, iWidth, iHeight);
}

// Binds the display texture with nearest minification; false when it holds no pixels.
bool BindPictureTexture(PictureGL &gl, Stencil &cPicture)
{
    Texture *pTexture = cPicture.DisplayTexture();
    if (!pTexture || pTexture->Width() == 0 || pTexture->Height() == 0 || !pTexture->Activate())
        return false;
    gl.glEnable(GL_TEXTURE_2D);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    return true;
}

// Every state a picture changed, back to the values drawing code leaves behind.
void RestorePictureState(PictureGL &gl)
{
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glDisable(GL_BLEND);
    gl.glBlendFunc(GL_ONE, GL_ZERO);
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glLineWidth(1.0f);
    gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    gl.glMatrixMode(GL_TEXTURE);
    gl.glLoadIdentity();
    gl.glMatrixMode(GL_MODELVIEW);
}

void PictureQuad(PictureGL &gl, float fDepth, const float (&aTexCoords)[4][2])
{
    const float aCorners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    gl.glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i)
    {
        gl.glTexCoord2f(aTexCoords[i][0], aTexCoords[i][1]);
        gl.glVertex3f(aCorners[i][0], aCorners[i][1], fDepth);
    }
    gl.glEnd();
}

constexpr float s_aPictureTexCoords[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};

bool CameraStencilShown(const kalvex::SceneView &cView)
{
    const XCamera *pCamera = cView.Camera();
    const Stencil *pStencil = pCamera ? pCamera->Stencil() : nullptr;
    return pStencil && pStencil->Visible();
}

} // namespace

ImagePlanePass PlanImagePlane(const kalvex::SceneView &cView)
{
    ImagePlanePass cPass;
    const XCamera *pCamera = cView.Camera();
    const ImagePlane *pPlane = pCamera ? pCamera->ImagePlane() : nullptr;
    if (!pPlane || !cView.m_bShowImagePlane || !pPlane->Visible())
        return cPass;
    const float n = pCamera->Near();
    const float f = pCamera->Far();
    const float d = n + pPlane->m_fDepth.Value();
    if (d == 0.0f || f == n)
        return cPass;
    cPass.m_bDraw = true;
    cPass.m_fDepth = (f / (f - n)) * (d - n) / d;
    const Scene *pScene = Kernel()->Scene();
    if (pScene && pScene->GeometryCount() > 0)
        if (auto *pGeometry = dynamic_cast<XGeometry *>(pScene->Geometry(0)))
        {
            const AxisAlignedBoundingBox cBox = pGeometry->WorldBoundingBox(false);
            const Vector cCentre = (cBox.low + cBox.high) * 0.5f;
            cPass.m_bEarly = pCamera->Position().DistanceFrom(cCentre) < 2.0f * d;
        }
    return cPass;
}

void DrawImagePlane(kalvex::SceneView &cView, float fDepth)
{
    PictureGL *pGL = CurrentGLFunctions();
    XCamera *pCamera = cView.Camera();
    ImagePlane *pPlane = pCamera ? pCamera->ImagePlane() : nullptr;
    if (!pGL || !pPlane)
        return;
    PictureGL &gl = *pGL;
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadMatrixf(pCamera->PixelScaleMatrix());
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadMatrixf(pCamera->ViewTransform2D());
    gl.glMultMatrixf(pPlane->TMatrix());
    if (BindPictureTexture(gl, *pPlane))
    {
        gl.glEnable(GL_BLEND);
        gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const int *pFrame = kalvex::SceneView::s_aScissor;
        if (pFrame[2] > 0 && pFrame[3] > 0)
            ScissorPicture(gl, pFrame[0], pFrame[1], pFrame[2], pFrame[3]);
        else
            ScissorPicture(gl, 0, 0, cView.m_iWidth, cView.m_iHeight);
        gl.glEnable(GL_DEPTH_TEST);
        gl.glColor4f(1.0f, 1.0f, 1.0f, pPlane->m_fVisibility.Value());
        // The quad's window depth is the plane's depth value.
        PictureQuad(gl, 2.0f * fDepth - 1.0f, s_aPictureTexCoords);
    }
    RestorePictureState(gl);
    // A frame drawn within a rectangle keeps drawing within it.
    if (kalvex::SceneView::s_aScissor[2] > 0 && kalvex::SceneView::s_aScissor[3] > 0)
        gl.glEnable(GL_SCISSOR_TEST);
}

void DrawStencil(kalvex::SceneView &cView, int iX, int iY, int iWidth, int iHeight)
{
    PictureGL *pGL = CurrentGLFunctions();
    XCamera *pCamera = cView.Camera();
    Stencil *pStencil = pCamera ? pCamera->Stencil() : nullptr;
    if (!pGL || !cView.m_bStencilAllowed || !pStencil || !pStencil->Visible())
        return;
    PictureGL &gl = *pGL;
    gl.glActiveTexture(GL_TEXTURE0);
    LoadPictureProjection(gl, cView);
    const bool bTiled = pStencil->m_bUseTiles.Value() && pStencil->m_bShowTiles.Value();
    gl.glMatrixMode(GL_MODELVIEW);
    if (bTiled)
    {
        gl.glLoadIdentity();
        Matrix cInverse = pStencil->TMatrix();
        cInverse.Invert();
        gl.glMatrixMode(GL_TEXTURE);
        gl.glLoadIdentity();
        gl.glTranslatef(0.5f, 0.5f, 0.0f);
        gl.glScalef(0.5f, 0.5f, 1.0f);
        gl.glMultMatrixf(cInverse);
        gl.glMatrixMode(GL_MODELVIEW);
    }
    else
        gl.glLoadMatrixf(pStencil->TMatrix());
    if (BindPictureTexture(gl, *pStencil))
    {
        gl.glEnable(GL_BLEND);
        if (pStencil->m_bInvert.Value())
            gl.glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
        else
            gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        ScissorPicture(gl, iX, iY, iWidth, iHeight);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        gl.glColor4f(1.0f, 1.0f, 1.0f, pStencil->m_fVisibility.Value());
        const float aTiled[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
        PictureQuad(gl, 0.0f, bTiled ? aTiled : s_aPictureTexCoords);
        // The texture goes back to the edge clamping it was made with.
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    RestorePictureState(gl);
}

void DrawScreenLayers(kalvex::SceneView &cView, int iX, int iY, int iWidth, int iHeight)
{
    PictureGL *pGL = CurrentGLFunctions();
    XCamera *pCamera = cView.Camera();
    if (!pGL || !pCamera)
        return;
    PictureGL &gl = *pGL;
    const XLayerContainer &cLayers = pCamera->ScreenLayers();
    constexpr float aFlipped[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    for (unsigned i = 0; i < cLayers.LayerCount(); ++i)
    {
        auto *pPlane = dynamic_cast<ProjectionPlane *>(cLayers.Layer(i));
        if (!pPlane || !pPlane->Visible())
            continue;
        LoadPictureProjection(gl, cView);
        gl.glMatrixMode(GL_MODELVIEW);
        gl.glLoadMatrixf(pPlane->TMatrix());
        if (BindPictureTexture(gl, *pPlane))
        {
            gl.glEnable(GL_BLEND);
            gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            ScissorPicture(gl, iX, iY, iWidth, iHeight);
            gl.glDisable(GL_DEPTH_TEST);
            gl.glColor4f(1.0f, 1.0f, 1.0f, pPlane->m_fVisibility.Value());
            PictureQuad(gl, 0.0f, aFlipped);
            gl.glBindTexture(GL_TEXTURE_2D, 0);
            gl.glDisable(GL_TEXTURE_2D);
            gl.glLineWidth(2.0f);
            gl.glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
            gl.glBegin(GL_LINE_LOOP);
            gl.glVertex2f(-1.0f, -1.0f);
            gl.glVertex2f(1.0f, -1.0f);
            gl.glVertex2f(1.0f, 1.0f);
            gl.glVertex2f(-1.0f, 1.0f);
            gl.glEnd();
        }
        RestorePictureState(gl);
    }
}

void RequestStencilRepaint()
{
    kalvex::SceneView *pView = kalvex::SceneView::Current();
    if (!pView)
        return;
    pView->m_bStencilInFrame = false;
    if (pView->m_bStencilAllowed && CameraStencilShown(*pView))
        RepaintSceneViewNow();
}

void SetStencilAllowed(kalvex::SceneView &cView, bool bAllowed)
{
    cView.m_bStencilAllowed = bAllowed;
    RequestStencilRepaint();
}

void RepaintSceneViewNow()
{
    kalvex::SceneView *pView = kalvex::SceneView::Current();
    if (pView && !pView->m_bPainting)
        pView->updateGL();
}

} // namespace kalvex::detail
