// The manipulator's OpenGL drawing: lit arrows, boxes or rings in the camera's view, and for
// rotation a flat overlay of lines and letters at the projected handle ends.
#include "TransformationManipulator.h"

#include "Camera.h"
#include "Color.h"
#include "CurrentGLFunctions.h"
#include "Geometry.h"
#include "ManipulatorDrawing.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

namespace kalvex {
namespace {

using ManipulatorGL = QOpenGLFunctions_4_5_Compatibility;

const Color *const s_aAxisColours[3] = {&Color::red, &Color::green, &Color::blue};

/// The camera's world-to-clip matrix as projection, the identity as model-view.
void LoadCameraMatrices(ManipulatorGL &cGL, const Camera &cCamera)
{
    cGL.glMatrixMode(GL_PROJECTION);
    cGL.glLoadMatrixf(cCamera.Matrix(false));
    cGL.glMatrixMode(GL_MODELVIEW);
    cGL.glLoadIdentity();
}

} // namespace

void TransformationManipulator::Draw(bool bOnlyIfGeometry)
{
    Transformation *T = GetTransformation();
    if (!T)
        return;
    // The handles grow and shrink with the object until its overall scale changed by more
    // than twice between two frames; then they return to their share of the camera distance.
    const float s = OverallScale(*T);
    const float c = m_fLastScale / s;
    if (c > 2.0f || c < 0.5f)
        m_fReferenceScale = s;
    m_fLastScale = s;
    if (bOnlyIfGeometry)
    {
        const TreeNode *pFirst = T->FirstChild();
        if (!pFirst || !pFirst->IsKindOf(Geometry::StaticClass()))
            return;
    }
    Camera *pCamera = ActiveCamera();
    ManipulatorGL *pGL = detail::CurrentGLFunctions();
    if (!pCamera || !pGL)
        return;
    // Every state the drawing changes is put back: left behind, the lighting and material
    // set up for the handles changed how the scene itself was shaded in the next frames.
    const ManipulatorDrawingScope cSaved;
    SetManipulatorLighting();
    UpdateHandles();
    if (m_iMode == mRotate)
        DrawRings(*pCamera);
    else
        DrawHandles(*pCamera);
}

void TransformationManipulator::DrawHandles(Camera &cCamera)
{
    ManipulatorGL &cGL = *detail::CurrentGLFunctions();
    LoadCameraMatrices(cGL, cCamera);
    cGL.glEnable(GL_LIGHTING);
    cGL.glEnable(GL_CULL_FACE);
    DrawManipulatorAxes(m_vCentre, m_aEnds);
    const Vector e[3] = {m_aEnds[0] - m_vCentre, m_aEnds[1] - m_vCentre, m_aEnds[2] - m_vCentre};
    if (m_iMode == mTranslate)
    {
        DrawManipulatorSphere(m_vCentre, 0.05f * (e[0] + e[1] + e[2]).Length(), Color::white);
        for (int i = 0; i < 3; ++i)
            DrawManipulatorCone(m_aEnds[i] - e[i] * 0.15f, m_aEnds[i] + e[i] * 0.15f, 0.1f * e[i].Length(),
                                *s_aAxisColours[i]);
    }
    else
    {
        const float fHalf = 0.0333333f * (e[0].Length() + e[1].Length() + e[2].Length());
        const Vector a = e[0].Normalized() * fHalf, b = e[1].Normalized() * fHalf, c = e[2].Normalized() * fHalf;
        DrawManipulatorBox(m_vCentre, a, b, c, Color::white);
        for (int i = 0; i < 3; ++i)
            DrawManipulatorBox(m_aEnds[i], a, b, c, *s_aAxisColours[i]);
    }
    cGL.glDisable(GL_CULL_FACE);
}

void TransformationManipulator::DrawRings(Camera &cCamera)
{
    ManipulatorGL &cGL = *detail::CurrentGLFunctions();
    LoadCameraMatrices(cGL, cCamera);
    cGL.glEnable(GL_LIGHTING);
    const float r = (m_aEnds[0] - m_vCentre).Length();
    for (int i = 0; i < 3; ++i)
        DrawManipulatorRing(m_vCentre, m_aEnds[i] - m_vCentre, r, *s_aAxisColours[i]);
    DrawManipulatorRing(m_vCentre, -cCamera.Forward(), 1.2f * r, Color::black);

    // The screen overlay: lines from the projected centre to the projected ends, and a
    // letter at each.
    cGL.glMatrixMode(GL_MODELVIEW);
    cGL.glLoadIdentity();
    cGL.glMatrixMode(GL_PROJECTION);
    cGL.glLoadIdentity();
    const Vector aPoints[4] = {cCamera.Project(m_vCentre), cCamera.Project(m_aEnds[0]), cCamera.Project(m_aEnds[1]),
                               cCamera.Project(m_aEnds[2])};
    DrawManipulatorMarks(aPoints);
    cGL.glDisable(GL_LIGHTING);
}

} // namespace kalvex
