// The manipulator's OpenGL drawing: lit handles in the camera's view (lines, a sphere and
// cones for moving, boxes for scaling, circles for turning) and flat marks in normalised
// device coordinates. Every state it changes is restored before it returns.
#include "Manipulator.h"
#include "ManipulatorDrawing.h"

#include "Camera.h"
#include "Color.h"
#include "CurrentGLFunctions.h"
#include "Kernel.h"
#include "Matrix.h"
#include "Scene.h"
#include "Transformation.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "render/ActiveCamera.h"
#include "render/FixedFunctionStateScope.h"
#include "render/XCamera.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <cmath>

namespace kalvex {
namespace {

using GizmoGL = QOpenGLFunctions_4_5_Compatibility;

const Color s_aGizmoAxisColours[3] = {Color::red, Color::green, Color::blue};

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

    SetManipulatorLighting();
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
        DrawManipulatorAxes(m_vCentre, aEnds);
        DrawManipulatorSphere(m_vCentre, 0.05f * ((aEnds[0] - m_vCentre) + (aEnds[1] - m_vCentre) + (aEnds[2] - m_vCentre)).Length(),
                              Color::white);
        for (int i = 0; i < 3; ++i)
        {
            const Vector e = aEnds[i] - m_vCentre;
            DrawManipulatorCone(aEnds[i] - e * 0.15f, aEnds[i] + e * 0.15f, 0.1f * e.Length(), s_aGizmoAxisColours[i]);
        }
        cGL.glDisable(GL_CULL_FACE);
    }
    else if (m_eMode == mScale)
    {
        DrawManipulatorAxes(m_vCentre, aEnds);
        const Vector e[3] = {aEnds[0] - m_vCentre, aEnds[1] - m_vCentre, aEnds[2] - m_vCentre};
        const float F = (e[0].Length() + e[1].Length() + e[2].Length()) * 0.0333333f;
        const Vector a = e[0].Normalized() * F, b = e[1].Normalized() * F, c = e[2].Normalized() * F;
        DrawManipulatorBox(m_vCentre, a, b, c, Color::white);
        for (int i = 0; i < 3; ++i)
            DrawManipulatorBox(aEnds[i], a, b, c, s_aGizmoAxisColours[i]);
        cGL.glDisable(GL_CULL_FACE);
    }
    else
    {
        if (m_eMode == mRotation)
        {
            const float r = (aEnds[0] - m_vCentre).Length();
            for (int i = 0; i < 3; ++i)
                DrawManipulatorRing(m_vCentre, aEnds[i] - m_vCentre, r, s_aGizmoAxisColours[i]);
            DrawManipulatorRing(m_vCentre, -pCamera->Forward(), 1.2f * r, Color::black);
        }
        // The flat overlay: lines and marks at the projected points.
        Vector aPoints[4] = {pCamera->Project(m_vCentre), pCamera->Project(aEnds[0]), pCamera->Project(aEnds[1]),
                             pCamera->Project(aEnds[2])};
        cGL.glMatrixMode(GL_PROJECTION);
        cGL.glLoadIdentity();
        cGL.glMatrixMode(GL_MODELVIEW);
        cGL.glLoadIdentity();
        DrawManipulatorMarks(aPoints);
        cGL.glDisable(GL_LIGHTING);
    }
}

} // namespace kalvex
