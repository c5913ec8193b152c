/*
 * Decides when the skeletons are in posing state and which joint lies under the cursor. Changes of
 * the active brush and the keyboard reach OnNodeEvent, which switches the display on for the four
 * joint tools; switching it off finalizes what is pending. SetMousePosition projects the joints
 * into pixels and stores the nearest joint and segment, and BoneUnderCursor only reads that
 * result, so the position has to be set first. ComputeBoneAlphas works apart from this and fills a
 * table that fades joints with their distance from the eye.
 */
#include "Displayer.h"

#include "BoneCreator.h"
#include "BoneManipulator.h"
#include "Camera.h"
#include "FollowAttribute.h"
#include "Geometry.h"
#include "Kernel.h"
#include "PivotManipulator.h"
#include "PosingOperation.h"
#include "Scene.h"
#include "Skeleton.h"
#include "Transformation.h"
#include "WeightPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kalvex {

// While this is true, a brush change commits no weights and switching the display off skips
// finalizing the painted ones.
bool Displayer::s_bInteractive = false;
const Color Displayer::HighlightColor(0.17f, 1.0f, 0.0f, 0.4f);

namespace {

/// Qt's control modifier in the keyboard notifier's modifier word.
constexpr int32_t s_iControlBit = 1 << 26;

bool IsKind(const Node *pNode, const ClassDesc *pClass)
{
    return pNode && pNode->IsKindOf(pClass);
}

} // namespace

Displayer::Displayer()
    : Node(QString(), QString()), m_cDrawEvent(this, QString()), m_pLoopMesh{{nullptr, QString()}, {nullptr, QString()}},
      m_pActiveBrush(this, QString()), m_pKeyboard(this, QString()), m_pJointUnderCursor(nullptr, QString()),
      m_pSegmentUnderCursor(nullptr, QString())
{
    // The class keyword is needed because the function Kernel hides the class of the same name.
    class Kernel *pKernel = Kernel();
    m_cDrawEvent.Connect(pKernel->m_eDrawOverlays);
    detail::FollowAttribute(m_pActiveBrush, pKernel->m_pActiveBrush);
    detail::FollowAttribute(m_pKeyboard, pKernel->m_pKeyboardEvent);
}

Displayer::~Displayer()
{
    DeleteIcons();
}

BrushOperation *Displayer::ActiveBrush() const
{
    return Kernel()->m_pActiveBrush.Value();
}

const Camera *Displayer::ViewCamera() const
{
    const Scene *pScene = Kernel()->Scene();
    const Camera *pCamera = pScene ? pScene->ActiveCamera() : nullptr;
    return pCamera && Kernel()->ViewportWidth() > 0 && Kernel()->ViewportHeight() > 0 ? pCamera : nullptr;
}

void Displayer::SetActive(bool bActive)
{
    if (bActive == m_bActive)
        return;
    m_bActive = bActive;
    const Scene *pScene = Kernel()->Scene();
    for (unsigned g = 0; pScene && g < pScene->GeometryCount(); ++g)
    {
        const Geometry *pGeometry = pScene->Geometry(g);
        Skeleton *pSkeleton = pGeometry ? Skeleton::ByMesh(pGeometry->LowestLevel(), false) : nullptr;
        if (!pSkeleton)
            continue;
        const bool bWasActive = pSkeleton->m_bPosingActive;
        pSkeleton->m_bPosingActive = bActive;
        const Skeleton *pActive = Skeleton::s_pActiveSkeleton;
        const bool bSelected = pActive && pActive->m_pSelectedBone;
        // Only a skeleton that was posing and has something pending goes on: its own unfinished
        // changes, or a selected joint, which is looked up on the active skeleton whichever one
        // the loop has reached.
        if (bActive || !bWasActive || !(bSelected || pSkeleton->IsDirty()))
            continue;
        if (!s_bInteractive)
            Skeleton::DoFinalizePaintedWeights(pSkeleton, true);
        Skeleton::DoSelectBone(pSkeleton, -1, true, false);
        Skeleton::DoFinalize(pSkeleton, true);
        Skeleton::MarkWeightsChanged(*pGeometry);
    }
    Kernel()->Redraw();
}

void Displayer::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (&cAttribute == &m_pActiveBrush && eType == etValueChanged)
    {
        const BrushOperation *pBrush = m_pActiveBrush.Value();
        // No brush at all also counts as leaving the painter, because IsKind is false for null.
        if (!IsKind(pBrush, WeightPainter::StaticClass()) && Skeleton::s_pActiveSkeleton && !s_bInteractive)
            PosingOperation::DoCommitWeights(Skeleton::s_pActiveSkeleton, true);
        // Joint creation starts from a skeleton without selection or pending pose: the
        // switch-off work runs although the display is on again at once.
        if (IsKind(pBrush, BoneCreator::StaticClass()))
            SetActive(false);
        // Switching between two of these tools, joint creation aside, finds the display already
        // on, so SetActive returns at once and leaves the selection and pose alone.
        SetActive(IsKind(pBrush, BoneManipulator::StaticClass()) || IsKind(pBrush, BoneCreator::StaticClass()) ||
                  IsKind(pBrush, WeightPainter::StaticClass()) || IsKind(pBrush, PivotManipulator::StaticClass()));
        return;
    }
    if (&cAttribute == &m_pKeyboard && eType == etValueChanged)
    {
        const KeyboardEventNotifier *pKeyboard = m_pKeyboard.Value();
        if (!pKeyboard)
            return;
        const bool bControl = (pKeyboard->m_iModifiers & s_iControlBit) != 0;
        if (bControl == m_bControlKey)
            return;
        m_bControlKey = bControl;
        // A repaint at once from inside the key's broadcast leaves the view drawing without
        // its geometries; the next frame is soon enough for the cursor.
        Kernel()->Redraw();
        return;
    }
    Node::OnNodeEvent(cAttribute, eType);
}

kalvex::Bone *Displayer::SetMousePosition(float fX, float fY)
{
    const Skeleton *pSkeleton = Skeleton::s_pActiveSkeleton;
    const Transformation *pPlacement = pSkeleton ? pSkeleton->TransformationNode() : nullptr;
    const Camera *pCamera = ViewCamera();
    if (!pPlacement || !pCamera)
        return nullptr;
    const float W = float(Kernel()->ViewportWidth()), H = float(Kernel()->ViewportHeight());
    const Vector cCursor(W * fX, H * fY, 0.0f);
    const int iCount = std::min(pSkeleton->BoneCount(), 256);
    // Every joint's live pivot goes to the view through one matrix, from the skeleton's space
    // straight to normalised view coordinates. The camera's own projection answers for one
    // joint; where the two disagree (a camera moved since the frame it projects for, a render
    // target of another size) every joint goes through the camera as well.
    const Matrix cToView = pPlacement->LocalToWorldMatrix() * pCamera->Matrix(false);
    bool bThroughCamera = false;
    for (int i = 0; i < iCount; ++i)
        if (const kalvex::Bone *pBone = pSkeleton->m_aBones[i])
        {
            const Vector p = pCamera->Project(pPlacement->TransformToWorld(pBone->Pivot(), 1.0f));
            const Vector q = cToView.ProjectedTransform(pBone->Pivot(), 1.0f);
            // The first filled slot alone decides for all joints, and slot 0 counts here although
            // it cannot be picked.
            bThroughCamera = std::abs(p.x - q.x) * W > s_fAgreePixels || std::abs(p.y - q.y) * H > s_fAgreePixels;
            break;
        }
    const auto fPixels = [&](const kalvex::Bone &cBone) {
        const Vector p = bThroughCamera ? pCamera->Project(pPlacement->TransformToWorld(cBone.Pivot(), 1.0f))
                                        : cToView.ProjectedTransform(cBone.Pivot(), 1.0f);
        // Device units become pixels with y downwards: in a view of 800 by 600, (0.5, 0.5) lands
        // on (600, 150).
        return Vector(W * (p.x * 0.5f + 0.5f), H * (0.5f - 0.5f * p.y), 0.0f);
    };
    // Each slot's screen point once: a joint's parent is usually a slot of the same table.
    std::array<Vector, 256> aPoints;
    for (int i = 0; i < iCount; ++i)
        if (const kalvex::Bone *pBone = pSkeleton->m_aBones[i])
            aPoints[size_t(i)] = fPixels(*pBone);
    kalvex::Bone *pJoint = nullptr, *pSegment = nullptr;
    // Both searches start at the pick radius, so a hit must be strictly nearer than that, and at
    // equal distance the earlier slot wins.
    float fBestJoint = s_fPickPixels, fBestSegment = s_fPickPixels;
    // Slot 0 is skipped as a joint, yet it can still be found below as the parent end of a
    // segment.
    for (int i = 1; i < iCount; ++i)
    {
        kalvex::Bone *pBone = pSkeleton->m_aBones[i];
        if (!pBone)
            continue;
        const Vector &cPoint = aPoints[size_t(i)];
        if (const float d = (cCursor - cPoint).Length(); d < fBestJoint)
        {
            pJoint = pBone;
            fBestJoint = d;
        }
        if (auto *pParent = dynamic_cast<kalvex::Bone *>(pBone->Parent()))
        {
            const int p = pParent->m_iIndex;
            // The table's point is used only when the slot really holds this parent; with an index
            // outside the table or another joint in the slot, the parent is projected here
            // instead.
            const Vector cParent = p >= 0 && p < iCount && pSkeleton->m_aBones[p] == pParent ? aPoints[size_t(p)]
                                                                                           : fPixels(*pParent);
            if (const float d = cCursor.DistanceFromSegment(cPoint, cParent); d < fBestSegment)
            {
                // A hit on the line between two joints stands for the parent, not for the child
                // whose slot is being visited.
                pSegment = pParent;
                fBestSegment = d;
            }
        }
    }
    // Written even when null, so moving off the joints clears the previous hit.
    m_pJointUnderCursor.SetValue(pJoint, Attribute::tfSilent);
    m_pSegmentUnderCursor.SetValue(pSegment, Attribute::tfSilent);
    return pJoint;
}

kalvex::Bone *Displayer::BoneUnderCursor(bool bSegment) const
{
    // A segment ends at its joint, so it is never farther from the cursor than the joint is.
    // Comparing distances would favour the segment; asking for the joint first keeps it
    // selectable.
    if (kalvex::Bone *pJoint = m_pJointUnderCursor.Value())
        return pJoint;
    return bSegment ? m_pSegmentUnderCursor.Value() : nullptr;
}

void Displayer::ComputeBoneAlphas(const Skeleton *pSkeleton, const Vector &cEye)
{
    // Cleared before the null check, so without a placement the table is empty instead of keeping
    // old joints.
    m_mJointAlpha.clear();
    const Transformation *pPlacement = pSkeleton ? pSkeleton->TransformationNode() : nullptr;
    if (!pPlacement)
        return;
    float fNearest = std::numeric_limits<float>::max(), fFarthest = std::numeric_limits<float>::min();
    for (int i = 1; i < pSkeleton->BoneCount(); ++i)
        if (const kalvex::Bone *pBone = pSkeleton->m_aBones[i])
        {
            const float d = (pPlacement->TransformToWorld(pBone->Pivot(), 1.0f) - cEye).Length();
            // Holds the plain distance for now; the loop at the end turns it into an alpha once
            // the range is known.
            m_mJointAlpha.insert(pBone, d);
            fNearest = std::min(fNearest, d);
            fFarthest = std::max(fFarthest, d);
        }
    // Distances of 10, 15 and 20 give 1, 0.5 and 0 before the lower limit s_fFarthestAlpha
    // applies. Equal distances, as with a single joint, would divide zero by zero and get full
    // alpha instead.
    for (float &a : m_mJointAlpha)
        a = fNearest == fFarthest ? 1.0f : std::max(1.0f - (a - fNearest) / (fFarthest - fNearest), s_fFarthestAlpha);
}

} // namespace kalvex
