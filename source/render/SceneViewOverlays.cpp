// The view's overlay drawing: brush circles and dots, rectangles, lines and triangles, in
// pixel coordinates (origin at the top left) or in world space through the camera.
#include "render/SceneView.h"

#include "CurrentGLFunctions.h"
#include "ScreenRect.h"
#include "render/XCamera.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <cmath>

namespace kalvex {
namespace {

using OverlayGL = QOpenGLFunctions_4_5_Compatibility;

// Pixel projection: y grows downwards and integer coordinates hit pixel centres.
void LoadPixelProjection(OverlayGL &gl, const XCamera &cCamera)
{
    const double w = cCamera.Viewport()[2];
    const double h = cCamera.Viewport()[3];
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    gl.glOrtho(-0.375, w - 0.375, h - 0.375, -0.375, -100.0, 100.0);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
}

// The matrices of the camera's last frame.
void LoadCameraMatrices(OverlayGL &gl, const XCamera &cCamera)
{
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadMatrixf(cCamera.ProjectionMatrix());
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadMatrixf(cCamera.ViewMatrix());
}

// The rotation that turns the drawing plane (x, y) to face the normal: rows u, v and n,
// u = (0, 1, 0) × n. A normal along (0, 1, 0) takes (1, 0, 0) as the auxiliary axis instead,
// where the cross product with the up axis vanishes.
void TurnToNormal(OverlayGL &gl, const float *pNormal)
{
    Vector n(pNormal[0], pNormal[1], pNormal[2]);
    n.Normalize();
    Vector u = Vector(0.0f, 1.0f, 0.0f) & n;
    if ((u | u) <= 1e-12f)
        u = Vector(1.0f, 0.0f, 0.0f) & n;
    u.Normalize();
    const Vector v = n & u;
    const float aRows[16] = {u.x, u.y, u.z, 0.0f, v.x, v.y, v.z, 0.0f, n.x, n.y, n.z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    gl.glMultMatrixf(aRows);
}

// A closed line of the circle through the angles 0, step, 2·step, ... below 2π.
void CircleLoop(OverlayGL &gl, float fRadius, int iSegments)
{
    const float fTwoPi = 2.0f * float(M_PI);
    const float fStep = fTwoPi / float(iSegments);
    gl.glBegin(GL_LINE_LOOP);
    for (float fAngle = 0.0f; fAngle < fTwoPi; fAngle += fStep)
        gl.glVertex3f(fRadius * std::cos(fAngle), fRadius * std::sin(fAngle), 0.0f);
    gl.glEnd();
}

} // namespace

OverlayGL *SceneView::BeginOverlay()
{
    if (!m_bPainting)
        makeCurrent();
    OverlayGL *pGL = detail::CurrentGLFunctions();
    if (pGL)
        pGL->glDisable(GL_DEPTH_TEST);
    return m_pCamera ? pGL : nullptr;
}

void SceneView::DrawCircle(const Vector &cPosition, const float aNormal[3], float fSize, int iSegments, bool bScreenSpace)
{
    OverlayGL *pGL = BeginOverlay();
    if (!pGL)
        return;
    OverlayGL &gl = *pGL;
    if (bScreenSpace)
    {
        LoadPixelProjection(gl, *m_pCamera);
        gl.glTranslatef(cPosition.x, cPosition.y, cPosition.z);
    }
    else
    {
        LoadCameraMatrices(gl, *m_pCamera);
        gl.glTranslatef(cPosition.x, cPosition.y, cPosition.z);
        TurnToNormal(gl, aNormal);
    }

    if (iSegments < 2)
    {
        gl.glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
        gl.glEnable(GL_POINT_SMOOTH);
        gl.glPointSize(fSize);
        gl.glBegin(GL_POINTS);
        gl.glVertex3f(0.0f, 0.0f, 0.0f);
        gl.glEnd();
        gl.glPointSize(1.0f);
        gl.glDisable(GL_POINT_SMOOTH);
        gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        return;
    }

    gl.glEnable(GL_LINE_SMOOTH);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // A wide faint light halo first, then the thin dark line, so the circle shows on any colour.
    gl.glColor4f(1.0f, 1.0f, 1.0f, 0.1f);
    gl.glLineWidth(3.0f);
    CircleLoop(gl, fSize, iSegments);
    gl.glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    gl.glLineWidth(1.0f);
    CircleLoop(gl, fSize, iSegments);
    gl.glBlendFunc(GL_ONE, GL_ZERO);
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_LINE_SMOOTH);
}

void SceneView::DrawRectangle(const ScreenRect &cRectangle, bool bScreenSpace)
{
    OverlayGL *pGL = BeginOverlay();
    if (!pGL)
        return;
    OverlayGL &gl = *pGL;
    if (bScreenSpace)
        LoadPixelProjection(gl, *m_pCamera);
    const float x0 = std::trunc(cRectangle.x0), y0 = std::trunc(cRectangle.y0);
    const float x1 = std::trunc(cRectangle.x1), y1 = std::trunc(cRectangle.y1);
    gl.glBegin(GL_LINE_LOOP);
    gl.glVertex2f(x0, y0);
    gl.glVertex2f(x1, y0);
    gl.glVertex2f(x1, y1);
    gl.glVertex2f(x0, y1);
    gl.glEnd();
}

void SceneView::DrawOverlayPrimitive(unsigned iMode, const Vector *pPoints, int iCount, bool bScreenSpace)
{
    OverlayGL *pGL = BeginOverlay();
    if (!pGL)
        return;
    OverlayGL &gl = *pGL;
    if (bScreenSpace)
        LoadPixelProjection(gl, *m_pCamera);
    else
        LoadCameraMatrices(gl, *m_pCamera);
    gl.glBegin(iMode);
    for (int i = 0; i < iCount; ++i)
        if (bScreenSpace)
            gl.glVertex2i(int(pPoints[i].x), int(pPoints[i].y));
        else
            gl.glVertex3f(pPoints[i].x, pPoints[i].y, pPoints[i].z);
    gl.glEnd();
}

void SceneView::DrawLine(const Vector &cFrom, const Vector &cTo, bool bScreenSpace)
{
    const Vector aPoints[2] = {cFrom, cTo};
    DrawOverlayPrimitive(GL_LINES, aPoints, 2, bScreenSpace);
}

void SceneView::DrawTriangle(const Vector &cA, const Vector &cB, const Vector &cC, bool bScreenSpace)
{
    const Vector aPoints[3] = {cA, cB, cC};
    DrawOverlayPrimitive(GL_TRIANGLES, aPoints, 3, bScreenSpace);
}

} // namespace kalvex
