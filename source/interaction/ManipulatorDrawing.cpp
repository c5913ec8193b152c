// The manipulator's OpenGL drawing: lit handles in the camera's view (lines, a sphere and
// cones for moving, boxes for scaling, circles for turning) and flat marks in normalised
// device coordinates. Every state it changes is restored before it returns.
#include "Manipulator.h"

#include "Camera.h"
#include "Kernel.h"
#include "Matrix.h"
#include "Scene.h"
#include "Transformation.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "render/ActiveCamera.h"
#include "render/CurrentGLFunctions.h"
#include "render/FixedFunctionStateScope.h"
#include "render/XCamera.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <cmath>

namespace kalvex {
namespace detail {
void ManipulatorRingBasis(const Vector &cAxis, Vector &outU, Vector &outW);
} // namespace detail

namespace {

using GizmoGL = QOpenGLFunctions_4_5_Compatibility;

constexpr float s_fGizmoPi = 3.14159265358979f;

const Vector s_aGizmoAxisColours[3] = {Vector(1.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f), Vector(0.0f, 0.0f, 1.0f)};
const Vector s_cGizmoWhite(1.0f, 1.0f, 1.0f);
const Vector s_cGizmoBlack(0.0f, 0.0f, 0.0f);

void GizmoColour(GizmoGL &cGL, const Vector &cColour)
{
    cGL.glColor3f(cColour.x, cColour.y, cColour.z);
}

void GizmoVertex(GizmoGL &cGL, const Vector &cP)
{
    cGL.glVertex3f(cP.x, cP.y, cP.z);
}

/// One lit polygon facing along the normal: the corners are given in either order and
/// emitted counter-clockwise as seen from the side the normal points to, so back-face
/// culling keeps the outside.
void GizmoFacet(GizmoGL &cGL, const Vector *pCorners, int iCount, const Vector &cNormal)
{
    const bool bReverse = (((pCorners[1] - pCorners[0]) & (pCorners[2] - pCorners[0])) | cNormal) < 0.0f;
    cGL.glNormal3f(cNormal.x, cNormal.y, cNormal.z);
    for (int i = 0; i < iCount; ++i)
        GizmoVertex(cGL, pCorners[bReverse ? iCount - 1 - i : i]);
}

void GizmoLines(GizmoGL &cGL, const Vector &cFrom, const Vector *pTo, int iCount)
{
    GizmoColour(cGL, s_cGizmoBlack);
    cGL.glBegin(GL_LINES);
    for (int i = 0; i < iCount; ++i)
    {
        GizmoVertex(cGL, cFrom);
        GizmoVertex(cGL, pTo[i]);
    }
    cGL.glEnd();
}

/// 20 × 40 quads, one normal per quad taken at its middle.
void GizmoSphere(GizmoGL &cGL, const Vector &cCentre, float fRadius)
{
    auto Point = [](float fTheta, float fPhi) {
        return Vector(std::cos(fTheta), std::sin(fPhi) * std::sin(fTheta), std::cos(fPhi) * std::sin(fTheta));
    };
    const float fStep = s_fGizmoPi / 20.0f;
    cGL.glBegin(GL_QUADS);
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 40; ++j)
        {
            const float t0 = float(i) * fStep, t1 = float(i + 1) * fStep;
            const float p0 = float(j) * fStep, p1 = float(j + 1) * fStep;
            const Vector aCorners[4] = {cCentre + Point(t0, p0) * fRadius, cCentre + Point(t1, p0) * fRadius,
                                        cCentre + Point(t1, p1) * fRadius, cCentre + Point(t0, p1) * fRadius};
            GizmoFacet(cGL, aCorners, 4, Point(float(i) * fStep + 0.5f * fStep, float(j) * fStep + 0.5f * fStep));
        }
    cGL.glEnd();
}

/// 20 side triangles from the base ring to the tip and 20 base triangles.
void GizmoCone(GizmoGL &cGL, const Vector &cBase, const Vector &cTip, float fRadius)
{
    const Vector cAxis = cTip - cBase;
    Vector u, w;
    detail::ManipulatorRingBasis(cAxis, u, w);
    const Vector cBaseNormal = -cAxis.Normalized();
    cGL.glBegin(GL_TRIANGLES);
    for (int k = 0; k < 20; ++k)
    {
        const float a0 = float(k) * s_fGizmoPi / 10.0f, a1 = float(k + 1) * s_fGizmoPi / 10.0f;
        const Vector b0 = cBase + (u * std::sin(a0) + w * std::cos(a0)) * fRadius;
        const Vector b1 = cBase + (u * std::sin(a1) + w * std::cos(a1)) * fRadius;
        const Vector aSide[3] = {b0, b1, cTip};
        Vector cSideNormal = ((b1 - b0) & (cTip - b0)).Normalized();
        if ((cSideNormal | ((b0 + b1) * 0.5f - cBase)) < 0.0f)
            cSideNormal = -cSideNormal;
        GizmoFacet(cGL, aSide, 3, cSideNormal);
        const Vector aBottom[3] = {cBase, b1, b0};
        GizmoFacet(cGL, aBottom, 3, cBaseNormal);
    }
    cGL.glEnd();
}

/// Six quads with corners centre ± a ± b ± c.
void GizmoBox(GizmoGL &cGL, const Vector &cCentre, const Vector &a, const Vector &b, const Vector &c)
{
    const Vector aHalf[3] = {a, b, c};
    cGL.glBegin(GL_QUADS);
    for (int iAxis = 0; iAxis < 3; ++iAxis)
        for (float fSide : {1.0f, -1.0f})
        {
            const Vector &n = aHalf[iAxis];
            const Vector &p = aHalf[(iAxis + 1) % 3];
            const Vector &q = aHalf[(iAxis + 2) % 3];
            const Vector cFace = cCentre + n * fSide;
            const Vector aCorners[4] = {cFace - p - q, cFace + p - q, cFace + p + q, cFace - p + q};
            GizmoFacet(cGL, aCorners, 4, n.Normalized() * fSide);
        }
    cGL.glEnd();
}

/// A line strip through 41 points of the circle around the axis.
void GizmoCircle(GizmoGL &cGL, const Vector &cCentre, const Vector &cAxis, float fRadius)
{
    Vector u, w;
    detail::ManipulatorRingBasis(cAxis, u, w);
    cGL.glBegin(GL_LINE_STRIP);
    for (int k = 0; k <= 80; k += 2)
    {
        const float fTheta = float(k) * s_fGizmoPi / 40.0f;
        GizmoVertex(cGL, cCentre + (u * std::sin(fTheta) + w * std::cos(fTheta)) * fRadius);
    }
    cGL.glEnd();
}

struct GizmoMark
{
    float m_aSegments[4][4]; // up to four segments: x0, y0, x1, y1
    int m_iCount;
};

// The flat marks at the projected centre and the X, Y and Z ends, in normalised device units.
constexpr GizmoMark s_aGizmoMarks[4] = {
    {{{-0.01f, -0.02f, -0.01f, 0.02f}, {-0.01f, 0.02f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.01f, 0.02f}, {0.01f, 0.02f, 0.01f, -0.02f}}, 4},
    {{{-0.01f, -0.02f, 0.01f, 0.02f}, {0.01f, -0.02f, -0.01f, 0.02f}}, 2},
    {{{-0.01f, 0.02f, 0.0f, 0.0f}, {0.01f, 0.02f, -0.01f, -0.02f}}, 2},
    {{{-0.01f, 0.02f, 0.01f, 0.02f}, {0.01f, 0.02f, -0.01f, -0.02f}, {-0.01f, -0.02f, 0.01f, -0.02f}}, 3},
};

void GizmoLighting(GizmoGL &cGL)
{
    cGL.glEnable(GL_COLOR_MATERIAL);
    cGL.glShadeModel(GL_SMOOTH);
    const float aModelAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    cGL.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, aModelAmbient);
    cGL.glEnable(GL_LIGHTING);
    cGL.glEnable(GL_LIGHT0);
    for (int i = 1; i < 8; ++i)
        cGL.glDisable(GLenum(GL_LIGHT0 + i));
    cGL.glMatrixMode(GL_MODELVIEW);
    cGL.glLoadIdentity();
    const float aPosition[4] = {0.7f, 0.5f, 0.2f, 0.0f};
    const float aWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float aBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float aAmbient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const float aNone[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    cGL.glLightfv(GL_LIGHT0, GL_POSITION, aPosition);
    cGL.glLightfv(GL_LIGHT0, GL_DIFFUSE, aWhite);
    cGL.glLightfv(GL_LIGHT0, GL_SPECULAR, aBlack);
    cGL.glLightfv(GL_LIGHT0, GL_AMBIENT, aAmbient);
    cGL.glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, aNone);
    cGL.glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, aNone);
    cGL.glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, aNone);
    cGL.glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, aNone);
    cGL.glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
}

} // namespace

void Manipulator::Draw(bool bGeometryOnly)
{
    // The handles follow the object's size until it changed by more than a factor of two,
    // then snap back to their share of the camera distance.
    const float fSize = SizeMeasure();
    const float fRatio = m_fLastSize / fSize;
    if (fRatio > 2.0f || fRatio < 0.5f)
        m_fReferenceSize = fSize;
    m_fLastSize = fSize;

    XTransformation *pTarget = m_pTransformation.Value();
    if (!pTarget)
        return;
    if (bGeometryOnly && !dynamic_cast<XGeometry *>(pTarget->FirstChild()))
        return;
    GizmoGL *pGL = detail::CurrentGLFunctions();
    auto *pCamera = ActiveXCamera();
    Transformation *pCameraPlacement = pCamera ? pCamera->Transformation() : nullptr;
    if (!pGL || !pCameraPlacement)
        return;
    GizmoGL &cGL = *pGL;

    const detail::FixedFunctionStateScope cSaved(cGL);

    GizmoLighting(cGL);
    Layout();
    pCamera->UpdateProjection(false);
    cGL.glMatrixMode(GL_PROJECTION);
    cGL.glLoadMatrixf(pCamera->ProjectionMatrix());
    cGL.glMatrixMode(GL_MODELVIEW);
    cGL.glLoadMatrixf(pCameraPlacement->WorldToLocalMatrix());
    cGL.glEnable(GL_CULL_FACE);

    const Vector aEnds[3] = {m_vHandleX, m_vHandleY, m_vHandleZ};
    if (m_eMode == mPosition || m_eMode == mPivot)
    {
        GizmoLines(cGL, m_vCentre, aEnds, 3);
        GizmoColour(cGL, s_cGizmoWhite);
        GizmoSphere(cGL, m_vCentre, 0.05f * ((aEnds[0] - m_vCentre) + (aEnds[1] - m_vCentre) + (aEnds[2] - m_vCentre)).Length());
        for (int i = 0; i < 3; ++i)
        {
            const Vector e = aEnds[i] - m_vCentre;
            GizmoColour(cGL, s_aGizmoAxisColours[i]);
            GizmoCone(cGL, aEnds[i] - e * 0.15f, aEnds[i] + e * 0.15f, 0.1f * e.Length());
        }
        cGL.glDisable(GL_CULL_FACE);
    }
    else if (m_eMode == mScale)
    {
        GizmoLines(cGL, m_vCentre, aEnds, 3);
        const Vector e[3] = {aEnds[0] - m_vCentre, aEnds[1] - m_vCentre, aEnds[2] - m_vCentre};
        const float F = (e[0].Length() + e[1].Length() + e[2].Length()) * 0.0333333f;
        const Vector a = e[0].Normalized() * F, b = e[1].Normalized() * F, c = e[2].Normalized() * F;
        GizmoColour(cGL, s_cGizmoWhite);
        GizmoBox(cGL, m_vCentre, a, b, c);
        for (int i = 0; i < 3; ++i)
        {
            GizmoColour(cGL, s_aGizmoAxisColours[i]);
            GizmoBox(cGL, aEnds[i], a, b, c);
        }
        cGL.glDisable(GL_CULL_FACE);
    }
    else
    {
        if (m_eMode == mRotation)
        {
            const float r = (aEnds[0] - m_vCentre).Length();
            for (int i = 0; i < 3; ++i)
            {
                GizmoColour(cGL, s_aGizmoAxisColours[i]);
                GizmoCircle(cGL, m_vCentre, aEnds[i] - m_vCentre, r);
            }
            GizmoColour(cGL, s_cGizmoBlack);
            GizmoCircle(cGL, m_vCentre, -pCamera->Forward(), 1.2f * r);
        }
        // The flat overlay: lines and marks at the projected points.
        Vector aPoints[4] = {pCamera->Project(m_vCentre), pCamera->Project(aEnds[0]), pCamera->Project(aEnds[1]),
                             pCamera->Project(aEnds[2])};
        cGL.glMatrixMode(GL_PROJECTION);
        cGL.glLoadIdentity();
        cGL.glMatrixMode(GL_MODELVIEW);
        cGL.glLoadIdentity();
        GizmoColour(cGL, s_cGizmoBlack);
        cGL.glBegin(GL_LINES);
        for (int i = 1; i < 4; ++i)
        {
            cGL.glVertex2f(aPoints[0].x, aPoints[0].y);
            cGL.glVertex2f(aPoints[i].x, aPoints[i].y);
        }
        cGL.glEnd();
        for (int iPoint = 0; iPoint < 4; ++iPoint)
        {
            GizmoColour(cGL, iPoint == 0 ? s_cGizmoWhite : s_aGizmoAxisColours[iPoint - 1]);
            cGL.glBegin(GL_LINES);
            const GizmoMark &cMark = s_aGizmoMarks[iPoint];
            for (int i = 0; i < cMark.m_iCount; ++i)
            {
                const float *s = cMark.m_aSegments[i];
                cGL.glVertex2f(aPoints[iPoint].x + s[0], aPoints[iPoint].y + s[1]);
                cGL.glVertex2f(aPoints[iPoint].x + s[2], aPoints[iPoint].y + s[3]);
            }
            cGL.glEnd();
        }
        cGL.glDisable(GL_LIGHTING);
    }
}

} // namespace kalvex
