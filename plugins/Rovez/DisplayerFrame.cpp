// The joint display's frame: the icons loaded at the first frame, then every frame the active
// skeleton, the highlighted faces, the joint being created, the joint under the cursor and the
// cursor of the joint creation or pose tool with its hover hints.
#include "Displayer.h"

#include "BoneCreator.h"
#include "BoneManipulator.h"
#include "Camera.h"
#include "CurrentGLFunctions.h"
#include "DisplayerQuads.h"
#include "Kernel.h"
#include "Skeleton.h"
#include "SurfacePoint.h"
#include "Transformation.h"
#include "ViewPort.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QOpenGLContext>

namespace kalvex {
namespace {

/// Each icon's member, file and the colour of the disc drawn when the file cannot be read.
struct IconFile
{
    Icon *Displayer::*m_pMember;
    const char *m_pFile;
    Color m_cFallback;
};

// These stand before the table because it copies them, and objects in one file are initialised in
// the order they are written.
const Color s_cSelected(1.0f, 0.8f, 0.1f, 1.0f), s_cJoint(0.85f, 0.85f, 0.85f, 1.0f), s_cHover(0.6f, 0.85f, 1.0f, 1.0f),
    s_cDelete(0.95f, 0.15f, 0.15f, 1.0f), s_cEmpty(0.6f, 0.6f, 0.6f, 0.6f), s_cHand(0.95f, 0.95f, 0.95f, 1.0f);

// The selected joint and the creation cursor name the same picture, yet each entry makes an Icon
// of its own, so DeleteIcons can go entry by entry without deleting one twice.
const IconFile s_aIconFiles[] = {
    {&Displayer::m_pJointSelectedIcon, "Icons/joint_selected.png", s_cSelected},
    {&Displayer::m_pJointNormalIcon, "Icons/joint_normal.png", s_cJoint},
    {&Displayer::m_pJointLineIcon, "Icons/joint_line.png", s_cJoint},
    {&Displayer::m_pJointHoverIcon, "Icons/joint_hover.png", s_cHover},
    {&Displayer::m_pDottedLineIcon, "Icons/joint_dottedline.png", s_cJoint},
    {&Displayer::m_pGuideLineIcon, "Icons/joint_gline.png", s_cSelected},
    {&Displayer::m_pCreateCursorIcon, "Icons/joint_selected.png", s_cSelected},
    {&Displayer::m_pDeleteCursorIcon, "Icons/joint_delete.png", s_cDelete},
    {&Displayer::m_pEmptyCursorIcon, "Icons/joint_empty.png", s_cEmpty},
    {&Displayer::m_pOpenRotateZIcon, "Icons/joint_handOpen_rotateZ.png", s_cHand},
    {&Displayer::m_pOpenRotateXYIcon, "Icons/joint_handOpen_rotateXY.png", s_cHand},
    {&Displayer::m_pClosedRotateZIcon, "Icons/joint_handClosed_rotateZ.png", s_cHand},
    {&Displayer::m_pClosedRotateXYIcon, "Icons/joint_handClosed_rotateXY.png", s_cHand},
    {&Displayer::m_pClosedScaleIcon, "Icons/joint_handClosed_scale.png", s_cHand},
    {&Displayer::m_pClosedTranslateIcon, "Icons/joint_handClosed_translate.png", s_cHand},
};

/// The view fractions of the world point's projection.
void ToViewFractions(const Camera &cCamera, const Vector &cWorld, float &outX, float &outY)
{
    const Vector p = cCamera.Project(cWorld);
    outX = (p.x + 1.0f) * 0.5f;
    outY = (1.0f - p.y) * 0.5f;
}

} // namespace

// Members that already hold an icon are left as they are, so a second call replaces and leaks
// nothing.
void Displayer::LoadIcons()
{
    for (const IconFile &c : s_aIconFiles)
        if (!(this->*c.m_pMember))
            (this->*c.m_pMember) = new Icon(QString::fromLatin1(c.m_pFile), c.m_cFallback);
}

void Displayer::DeleteIcons()
{
    for (const IconFile &c : s_aIconFiles)
    {
        delete (this->*c.m_pMember);
        (this->*c.m_pMember) = nullptr;
    }
}

void Displayer::OnEvent(const EventGate &cGate)
{
    if (!(cGate == m_cDrawEvent) || !m_bActive)
        return;
    // Without a camera or a view of some size nothing can be placed; without a context
    // nothing can be drawn.
    const Camera *pCamera = ViewCamera();
    if (!pCamera || !QOpenGLContext::currentContext())
        return;
    // One icon stands for the whole table: LoadIcons and DeleteIcons set and clear the members
    // together.
    if (!m_pJointSelectedIcon)
        LoadIcons();
    DrawSkeleton(*pCamera);
    for (int s = 0; s < 2; ++s)
        DrawHighlightedFaces(s);
    for (int s = 0; s < 2; ++s)
        DrawNewJoint(s);
    const ViewPort *pView = Kernel()->ViewPort();
    if (!pView)
        return;
    const float fX = pView->CursorXPosition(), fY = pView->CursorYPosition();
    // Picking comes before the cursor because DrawPoseCursor chooses its icon and hints by this
    // frame's joint.
    SetMousePosition(fX, fY);
    DrawCursor(fX, fY);
}

void Displayer::DrawSkeleton(const Camera &cCamera)
{
    Skeleton *pSkeleton = Skeleton::s_pActiveSkeleton;
    if (!pSkeleton)
        return;
    m_mJointAlpha.clear();
    const Transformation *pEye = cCamera.Transformation();
    // The eye is the camera's local origin carried to the world by its transformation; a camera
    // without one gives its own position. This must precede DrawBone, which reads the alphas from
    // the map.
    ComputeBoneAlphas(pSkeleton, pEye ? pEye->TransformToWorld(Vector(0.0f, 0.0f, 0.0f), 1.0f) : cCamera.Position());
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pGL)
        return;
    // The joint under the cursor is the previous frame's: picking follows the drawing. The
    // joints' bands and icons queue up and go to the card together.
    detail::DisplayerQuads cQuads(*pGL, float(Kernel()->ViewportWidth()), float(Kernel()->ViewportHeight()));
    // From here DrawIcon and DrawLine add to this queue. The guard is declared after the queue and
    // so runs first, leaving the pointer null before the queue is destroyed.
    m_pQuads = &cQuads;
    // Whatever DrawBone throws, the queue is not used past its end.
    const auto cLeave = qScopeGuard([this] { m_pQuads = nullptr; });
    DrawBone(pSkeleton, pSkeleton->m_pSelectedBone, BoneUnderCursor(false));
}

void Displayer::DrawCursor(float fX, float fY)
{
    const ViewPort *pView = Kernel()->ViewPort();
    const Camera *pCamera = ViewCamera();
    if (!pView || !pCamera)
        return;
    float fMirrorX = 0.0f, fMirrorY = 0.0f;
    // The mirror cursor needs a surface point that lies on a mesh; otherwise its position stays 0,
    // 0 and bMirror keeps it from being drawn.
    const SurfacePoint *pMirror = pView->CursorSurfacePoint(true);
    const bool bMirror = pMirror && pMirror->Mesh();
    if (bMirror)
        ToViewFractions(*pCamera, pMirror->WorldPosition(), fMirrorX, fMirrorY);
    const BrushOperation *pBrush = ActiveBrush();
    if (pBrush && pBrush->IsKindOf(BoneCreator::StaticClass()))
    {
        const SurfacePoint *pCursor = pView->CursorSurfacePoint(false);
        if (pCursor && pCursor->Mesh())
        {
            // On the mesh, mode 5 shows one cursor with no mirror twin, mode 0 shows both, and
            // modes 1 to 4 show none.
            if (m_iCursorMode == 5)
                DrawIcon(m_pDeleteCursorIcon, fX, fY, 0.0f, 1.0f);
            else if (m_iCursorMode == 0)
            {
                DrawIcon(m_pCreateCursorIcon, fX, fY, 0.0f, 1.0f);
                if (bMirror)
                    DrawIcon(m_pCreateCursorIcon, fMirrorX, fMirrorY, 0.0f, 1.0f);
            }
            return;
        }
        // Off the mesh the cursor mode is not consulted; a mirror cursor can still appear if the
        // mirror point has a mesh.
        DrawIcon(m_pEmptyCursorIcon, fX, fY, 0.0f, 1.0f);
        if (bMirror)
            DrawIcon(m_pEmptyCursorIcon, fMirrorX, fMirrorY, 0.0f, 1.0f);
        return;
    }
    if (pBrush && pBrush->IsKindOf(BoneManipulator::StaticClass()))
        DrawPoseCursor(fX, fY);
}

// Compares this frame with the last through m_bOverSelected, so a hint appears only on the frame
// of a crossing: off, on, on, off gives bEntered on the second frame and bLeft on the fourth.
void Displayer::DrawPoseCursor(float fX, float fY)
{
    const Skeleton *pSkeleton = Skeleton::s_pActiveSkeleton;
    const Bone *pSelected = pSkeleton ? pSkeleton->m_pSelectedBone : nullptr;
    const Bone *pUnder = BoneUnderCursor(false);
    bool bEntered = false, bLeft = false;
    // Without the first test, no selection and nothing under the cursor would compare equal as two
    // nulls and count as being over the selected joint.
    if (pSelected && pSelected == pUnder)
    {
        bEntered = !m_bOverSelected;
        m_bOverSelected = true;
    }
    else
    {
        bLeft = m_bOverSelected;
        m_bOverSelected = false;
    }
    // The crossing is already recorded here, so entering the joint while a closed hand is shown
    // gives no entering hint, neither then nor when the mode returns to 0.
    switch (m_iCursorMode)
    {
    case 4:
        DrawIcon(m_pClosedTranslateIcon, fX, fY, 0.0f, 1.0f);
        return;
    case 3:
        DrawIcon(m_pClosedScaleIcon, fX, fY, 0.0f, 1.0f);
        return;
    case 1:
        DrawIcon(m_pClosedRotateZIcon, fX, fY, 0.0f, 1.0f);
        return;
    case 2:
        DrawIcon(m_pClosedRotateXYIcon, fX, fY, 0.0f, 1.0f);
        return;
    default:
        break;
    }
    // Any joint under the cursor brings the XY hand, selected or not.
    DrawIcon(pUnder ? m_pOpenRotateXYIcon : m_pOpenRotateZIcon, fX, fY, 0.0f, 1.0f);
    if (!bEntered && !bLeft)
        return;
    // Clearing the selection while the cursor is on the joint counts as leaving, so pSelected can
    // be null here. An empty joint's advice takes the place of both the entering and the leaving
    // hint.
    const bool bAffectsNothing = pSelected && pSelected->IsEmpty();
    QString sHint;
    if (bAffectsNothing)
        sHint = tr("The selected joint does not affect any part of the model. Use the <b>Weights</b> tool to indicate "
                   "what parts of the surface should be affected by this joint.");
    else if (bLeft)
        sHint = tr("<b>%%Draw%%</b> to rotate<p><b>%%Draw secondary%%</b> to translate<p>Hover over joint for more "
                   "options");
    else
        sHint = tr("<b>%%Draw%%</b> to rotate<br>vertically and horizontally<p><b>%%Draw secondary%%</b> to scale");
    Kernel()->HUDMessageShow(sHint, Kernel::hmMessage);
}

} // namespace kalvex
