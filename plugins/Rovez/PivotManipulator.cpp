/*
 * Drags a joint's pivot, and its mirror partner's, within the stroke of the base brush.
 * BeginStroke finds the joint under the cursor, bakes a posed skeleton and notes the old pivots;
 * AddPatch records which sides of the surface were hit. MouseMove shifts the pivots live once a
 * side has been hit, and EndStroke hands old and new values to PosingOperation as undo steps. The
 * joint and partner pointers last for one stroke, and the moved flag decides whether anything is
 * recorded.
 */
#include "PivotManipulator.h"

#include "Bone.h"
#include "DeleteKeyJoint.h"
#include "Camera.h"
#include "Displayer.h"
#include "FollowAttribute.h"
#include "Kernel.h"
#include "MirrorConfiguration.h"
#include "PosingOperation.h"
#include "Scene.h"
#include "Skeleton.h"
#include "Transformation.h"

namespace kalvex {
namespace {

// The skeleton is itself a Bone, so a hit on it has to yield the skeleton rather than its
// m_pSkeleton. Null gives null.
Skeleton *SkeletonOfJoint(Bone *pBone)
{
    if (auto *pSkeleton = dynamic_cast<Skeleton *>(pBone))
        return pSkeleton;
    return pBone ? pBone->m_pSkeleton : nullptr;
}

} // namespace

PivotManipulator::PivotManipulator() : m_pKeyboard(this, QString())
{
    SetName(QStringLiteral("Move Pivot"));
    // Written as i + 1 so that an unsigned count of 0 does not wrap; the last attribute is not
    // touched.
    for (unsigned i = 0; i + 1 < AttributeCount(); ++i)
        if (Attribute *pAttribute = AttributeByIndex(int(i)))
            pAttribute->SetVisible(pAttribute == &m_cMirrorConfig);
    detail::FollowAttribute(m_pKeyboard, Kernel()->m_pKeyboardEvent);
}

PivotManipulator::~PivotManipulator() = default;

bool PivotManipulator::MirrorOn() const
{
    return MirrorConfig().MirrorMode() != 0;
}

void PivotManipulator::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    BrushOperation::OnNodeEvent(cAttribute, eType);
    if (eType != etValueChanged)
        return;
    Displayer *pDisplay = Skeleton::s_pDisplayer;
    if (&cAttribute == &m_pKeyboard)
    {
        DeleteSelectedJointOnKey(m_pKeyboard.Value(), StaticClass());
        return;
    }
    // PosingOperation::DoSelectJoint reads this flag to decide whether the partner's weights are
    // coloured too.
    if (&cAttribute == &m_cMirrorConfig && pDisplay)
        pDisplay->m_bMirror = MirrorOn();
}

void PivotManipulator::BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger)
{
    m_bMoved = false;
    m_fLastX = m_fLastY = 0.0f;
    bool bSelected = false;
    const Displayer *pDisplay = Skeleton::s_pDisplayer;
    Bone *pUnder = pDisplay ? pDisplay->BoneUnderCursor(false) : nullptr;
    if (pUnder && Skeleton::s_pActiveSkeleton)
    {
        if (pUnder != Skeleton::s_pActiveSkeleton->m_pSelectedBone)
        {
            Skeleton *pOwner = SkeletonOfJoint(pUnder);
            if (!pOwner)
                return;
            // Index 0 is the skeleton, which is not selected as a joint.
            if (pUnder->m_iIndex > 0)
                PosingOperation::DoSelectJoint(pOwner, pUnder->m_iIndex, false, MirrorOn());
            bSelected = true;
        }
        if (!m_pJoint)
            m_pJoint = pUnder;
    }
    if (!m_pJoint)
        return;
    Skeleton *pSkeleton = Skeleton::s_pActiveSkeleton;
    // When this press also selected the joint, the bake is grouped with that step, so one undo
    // takes back both.
    if (pSkeleton && pSkeleton->m_pSelectedBone)
        PosingOperation::DoBakePose(pSkeleton, bSelected);
    // Read after the bake: the move becomes a later step, so undoing it must return to the pivot
    // as it is now.
    m_vOldPivot[0] = m_vNewPivot[0] = m_pJoint->m_vPivot;
    m_iJoint = m_pJoint->m_iIndex;
    if (MirrorConfig().MirrorMode() != s_iTangentMirror)
    {
        m_aSurfacePoints[0] = m_aSurfacePoints[1] = SurfacePoint();
        m_pPartner = nullptr;
        m_iPartner = -1;
    }
    // Picks count per stroke; MouseMove leaves the pivot alone until AddPatch has seen a side
    // again.
    m_aPicked[0] = m_aPicked[1] = false;
    m_iPickCount = 0;
    if (MirrorOn() && pSkeleton)
    {
        const int iPartner = m_pJoint->m_iMirrorIndex;
        // The index must name a used slot other than the skeleton's; otherwise the joint moves
        // without a partner.
        if (iPartner > 0 && iPartner < pSkeleton->BoneCount() && pSkeleton->m_aBones[iPartner])
        {
            m_iPartner = iPartner;
            m_pPartner = pSkeleton->m_aBones[iPartner];
            m_vOldPivot[1] = m_vNewPivot[1] = m_pPartner->m_vPivot;
        }
    }
    BrushOperation::BeginStroke(pMesh, eModifier, eTrigger);
}

void PivotManipulator::AddPatch(const SurfacePoint *pPoint, const Vector &, float, float, float, AxisAlignedBoundingBox &)
{
    if (!m_pJoint || !pPoint)
        return;
    const int iSide = CurrentSample().m_bMirrored ? 1 : 0;
    m_aSurfacePoints[iSide] = *pPoint;
    // The point is refreshed with each patch, but a side is counted once, so the count stays at 2
    // or less.
    if (!m_aPicked[iSide])
    {
        m_aPicked[iSide] = true;
        ++m_iPickCount;
    }
}

void PivotManipulator::MouseMove(float fX, float fY, float fPressure, float fTilt, AxisAlignedBoundingBox &cDirty)
{
    const int iPicksBefore = m_iPickCount;
    BrushOperation::MouseMove(fX, fY, fPressure, fTilt, cDirty);
    // A move during which a new side was picked serves for picking alone; dragging starts with the
    // next one.
    if (m_iPickCount != iPicksBefore || m_iPickCount == 0)
        return;
    if (!m_pJoint)
        if (const Displayer *pDisplay = Skeleton::s_pDisplayer)
            m_pJoint = pDisplay->BoneUnderCursor(false);
    Skeleton *pSkeleton = Skeleton::s_pActiveSkeleton;
    if (!m_pJoint || !pSkeleton)
        return;
    // The first move only sets where the cursor was: a movement from nowhere would throw the
    // pivot by the cursor's whole position.
    const bool bFirst = m_fLastX == 0.0f && m_fLastY == 0.0f;
    const float ex = bFirst ? 0.0f : fX - m_fLastX, ey = bFirst ? 0.0f : fY - m_fLastY;
    // Kept before the checks below, so a move that ends there does not add its distance to the
    // next one.
    m_fLastX = fX;
    m_fLastY = fY;
    const Transformation *pPlacement = pSkeleton->TransformationNode();
    const Scene *pScene = Kernel()->Scene();
    const Camera *pCamera = pScene ? pScene->ActiveCamera() : nullptr;
    if (!pPlacement || !pCamera)
        return;
    // The pivot is shifted in projected space and brought back with the same p.z, which keeps its
    // depth. Cursor steps are view fractions with y downwards, hence the factor 2 and the minus:
    // 0.1 right and 0.05 down change p by 0.2 and -0.1.
    const Vector p = pCamera->Project(pPlacement->TransformToWorld(m_pJoint->Pivot(), 1.0f));
    const Vector cMoved = pCamera->UnProject(Vector(p.x + 2.0f * ex, p.y - 2.0f * ey, p.z));
    m_pJoint->SetPivot(pPlacement->TransformToLocal(cMoved, 1.0f));
    // The stored pivot is read back, since that is the value the undo step needs, not the position
    // passed in.
    m_vNewPivot[0] = m_pJoint->m_vPivot;
    if (MirrorOn())
    {
        const Vector cMirrored = MirrorConfig().Transform(m_vNewPivot[0], 1.0f, &m_aSurfacePoints[0]);
        if (m_pPartner)
        {
            m_pPartner->SetPivot(cMirrored);
            m_vNewPivot[1] = m_pPartner->m_vPivot;
        }
    }
    m_bMoved = true;
    Kernel()->Redraw();
}

void PivotManipulator::EndStroke()
{
    Skeleton *pSkeleton = Skeleton::s_pActiveSkeleton;
    if (m_bMoved && pSkeleton && m_pJoint)
    {
        // The joints already stand at their new pivots, so the old ones must be passed along. The
        // partner's step is grouped with the first and is undone with it.
        PosingOperation::DoMovePivot(pSkeleton, m_iJoint, m_vNewPivot[0], m_vOldPivot[0], false);
        if (m_pPartner)
            PosingOperation::DoMovePivot(pSkeleton, m_iPartner, m_vNewPivot[1], m_vOldPivot[1], true);
    }
    m_bMoved = false;
    // Cleared even when nothing moved, so that the next press looks up its joint afresh.
    m_pJoint = nullptr;
    m_pPartner = nullptr;
    BrushOperation::EndStroke();
}

} // namespace kalvex
