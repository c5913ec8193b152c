// The joint creation tool's stroke: the press, the picks of both sides, the immediate
// creation, the ring preview while dragging and the release.
#include "BoneCreator.h"

#include "BoneCreatorDisplay.h"
#include "Camera.h"
#include "Displayer.h"
#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Mesh.h"
#include "MirrorConfiguration.h"
#include "Picker.h"
#include "Scene.h"
#include "Skeleton.h"
#include "Transformation.h"
#include "WeightPainter.h"

namespace kalvex {
namespace {

// Turns a press, a drag and a release into a new joint, with index 0 for the clicked side and
// index 1 for its mirror image in each per-side array. BeginStroke clears those arrays, and
// AddPatch then stores the first surface hit of each side. With the weight modes wmNone and
// wmClickAndPaint the joint is made right at that pick. In the other modes MouseMove turns the
// cursor into a drag per side, UpdateRings searches and previews the face ring, and EndStroke
// passes the result to CreateAtRelease. An empty ring is the common sign that a side has nothing
// to create.
const Camera *CreatorCamera()
{
    const Scene *pScene = Kernel()->Scene();
    return pScene ? pScene->ActiveCamera() : nullptr;
}

} // namespace

// Without a mesh, a geometry or a placement the vector comes back unchanged, so local and world
// space then coincide and callers need no check of their own.
Vector BoneCreator::ToLocal(const Mesh *pMesh, const Vector &cWorld, float fW) const
{
    const Geometry *pGeometry = pMesh ? pMesh->Geometry() : nullptr;
    const Transformation *pPlacement = pGeometry ? pGeometry->Transformation() : nullptr;
    return pPlacement ? pPlacement->TransformToLocal(cWorld, fW) : cWorld;
}

// Counterpart of ToLocal with the same fallback. MouseMove needs it to bring the mirrored drag
// end, built in the mirror mesh's local space, back to the world before projecting it.
Vector BoneCreator::ToWorld(const Mesh *pMesh, const Vector &cLocal, float fW) const
{
    const Geometry *pGeometry = pMesh ? pMesh->Geometry() : nullptr;
    const Transformation *pPlacement = pGeometry ? pGeometry->Transformation() : nullptr;
    return pPlacement ? pPlacement->TransformToWorld(cLocal, fW) : cLocal;
}

void BoneCreator::ResetStroke(Mesh *pMesh)
{
    for (int i = 0; i < 2; ++i)
    {
        m_vPick[i] = m_vDrag[i] = Vector();
        m_aDragWindow[i][0] = m_aDragWindow[i][1] = 0.0f;
        m_bPicked[i] = false;
        // -1 stands for "no joint made" and is what PairMirrorJoints receives for a side that has
        // none yet.
        m_aCreated[i] = -1;
        m_aRingFaces[i].clear();
    }
    // Only the pressed mesh is known here. The mirror mesh stays null until a mirrored pick
    // arrives, and AddPatch ignores picks while entry 0 is null.
    m_pMesh[0] = pMesh;
    m_pMesh[1] = nullptr;
    m_iPickCount = m_iCurrentSide = m_iMoveCount = 0;
}

void BoneCreator::BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger)
{
    BrushOperation::BeginStroke(pMesh, eModifier, eTrigger);
    if (m_bControlKey)
    {
        // A deleting stroke picks nothing: the moves that follow must not create a joint.
        m_pMesh[0] = nullptr;
        DeleteJointUnderCursor();
        return;
    }
    // Runs after the base call, so the counters hold just the picks that arrive from here on.
    ResetStroke(pMesh);
    if (Displayer *pDisplay = Skeleton::s_pDisplayer; pDisplay && pMesh)
        pDisplay->m_iCursorMode = displayCursorCreate;
    // Kept because in wmClickAndPaint the painter's stroke starts later, from CreateImmediately,
    // and needs the same modifier and trigger.
    m_eModifier = eModifier;
    m_eTrigger = eTrigger;
}

// Takes one pick per side and stroke: later patches on a side already picked are dropped, so the
// joint stays tied to the first point hit.
void BoneCreator::AddPatch(const SurfacePoint *pPoint, const Vector &, float, float, float, AxisAlignedBoundingBox &)
{
    if (!m_pMesh[0] || !pPoint)
        return;
    const int iSide = CurrentSample().m_bMirrored ? 1 : 0;
    if (m_bPicked[iSide])
        return;
    m_bPicked[iSide] = true;
    ++m_iPickCount;
    m_iCurrentSide = iSide;
    m_pMesh[iSide] = pPoint->Mesh();
    // The picked flag tells a picked side, so a pick at the world origin counts as well.
    m_cPoint[iSide] = *pPoint;
    m_vPick[iSide] = pPoint->WorldPosition();
    // The projection keeps the depth of the pick in z. MouseMove unprojects the cursor at that
    // depth, and FarHit starts its ray from it.
    const Camera *pCamera = CreatorCamera();
    if (pCamera)
        m_vPickProjection[iSide] = pCamera->Project(m_vPick[iSide]);
    Displayer *pDisplay = Skeleton::s_pDisplayer;
    if (pDisplay && !(m_bOneJoint.Value() && iSide == 1))
    {
        // Pivot and end start at the same point, so the preview has no length until UpdateRings
        // moves the end. Both use depth 0.5, which keeps them at one depth on screen.
        const Vector &p = m_vPickProjection[iSide];
        const Vector cShown = m_iWeights.Value() == wmClickAndPaint || !pCamera
                                  ? Vector()
                                  : pCamera->UnProject(Vector(p.x, p.y, 0.5f));
        pDisplay->m_vNewJointPivot[iSide] = cShown;
        pDisplay->m_vNewJointEnd[iSide] = cShown;
    }
    if (m_iWeights.Value() == wmNone || m_iWeights.Value() == wmClickAndPaint)
        CreateImmediately(iSide);
}

// Looks for the far surface of the limb behind the pick. The return value tells a hit from a miss,
// while outHasPicker tells a miss from a mesh that has no picker at all; ImmediatePosition treats
// these two differently. Start and hit are in the mesh's local space, and outHit is written only
// on a hit.
bool BoneCreator::FarHit(int iSide, Vector &outStart, Vector &outHit, bool &outHasPicker)
{
    outHasPicker = false;
    Mesh *pMesh = m_pMesh[iSide];
    const Camera *pCamera = CreatorCamera();
    if (!pMesh || !pCamera)
        return false;
    // A picker already under the mesh (with its tree, used by others) stays; one made here goes.
    TreeNode *pKept = pMesh->ChildByClass(Picker::StaticClass(), 0u);
    auto *pPicker = dynamic_cast<Picker *>(pKept ? pKept : pMesh->ChildByClass(Picker::StaticClass(), true));
    if (!pPicker)
        return false;
    outHasPicker = true;
    const Vector &p = m_vPickProjection[iSide];
    // The small step in depth starts the ray just behind the picked surface; from the exact depth
    // it could hit the clicked face again.
    outStart = ToLocal(pMesh, pCamera->UnProject(Vector(p.x, p.y, p.z + 1e-5f)));
    const Vector cEnd = ToLocal(pMesh, pCamera->UnProject(Vector(p.x, p.y, 1.0f)));
    bool bHit = false;
    SurfacePoint cHit;
    try
    {
        bHit = pPicker->Pick(outStart, cEnd, true, cHit, 0.0f);
    }
    catch (Error *pError)
    {
        Kernel()->Log(QStringLiteral("BoneCreator: the joint lies at the pick, the view ray could not be cast: %1\n")
                          .arg(pError->Message()));
        pError->Discard();
        // An error counts as a miss, and control runs on instead of returning so that a picker
        // made for this call is still removed below.
        bHit = false;
    }
    if (!pKept)
    {
        pMesh->RemoveChild(pPicker);
        delete pPicker;
    }
    if (bHit)
        outHit = cHit.LocalPosition();
    return bHit;
}

// Unless the joint goes on the surface, side 0 puts it halfway between the near and the far
// surface: a start at depth 2 and a hit at depth 6 along the ray give 4. Side 1 casts no ray but
// mirrors the offset found for side 0, so side 0 has to be handled first.
bool BoneCreator::ImmediatePosition(int iSide, Vector &outPosition)
{
    Mesh *pMesh = m_pMesh[iSide];
    const Vector cLocalPick = ToLocal(pMesh, m_vPick[iSide]);
    if (m_iPlacement.Value() == pSurface)
    {
        outPosition = cLocalPick;
        return true;
    }
    if (iSide == 1)
    {
        // The weight 0 transforms the offset as a direction, so no translation of the mirror gets
        // into it.
        m_vMirroredOffset = MirrorConfig().Transform(m_vPickOffset, 0.0f, &m_cPoint[0]);
        outPosition = cLocalPick - m_vMirroredOffset;
        return true;
    }
    Vector cStart, cHit;
    bool bHasPicker = false;
    const bool bHit = FarHit(iSide, cStart, cHit, bHasPicker);
    // No picker means no joint, whereas a ray that hits nothing leaves the joint at the pick.
    if (!bHasPicker)
        return false;
    outPosition = bHit ? (cStart + cHit) * 0.5f : cLocalPick;
    m_vPickOffset = cLocalPick - outPosition;
    return true;
}

void BoneCreator::CreateImmediately(int iSide)
{
    m_aWeights[iSide].clear();
    Vector cPosition;
    if (!m_pMesh[iSide] || !ImmediatePosition(iSide, cPosition))
        return;
    m_vJoint[iSide] = cPosition;
    m_aCreated[iSide] = CreateJoint(m_pMesh[iSide], m_aWeights[iSide], cPosition, iSide == 1);
    // Called after each side. The call for the first side still passes -1 for the other, and the
    // call for the second has both indices.
    PairMirrorJoints(m_pMesh[0], m_aCreated[0], m_pMesh[1], m_aCreated[1]);
    // Bound to side 0 so that a mirrored pick does not begin the painter's stroke a second time.
    if (m_iWeights.Value() == wmClickAndPaint && iSide == 0)
        m_pPainter->BeginStroke(m_pMesh[0], m_eModifier, m_eTrigger);
}

void BoneCreator::MouseMove(float fX, float fY, float fPressure, float fTilt, AxisAlignedBoundingBox &cDirty)
{
    // A move on which the base call picked something is spent on the pick; the drag starts with
    // the next one.
    const int iPicksBefore = m_iPickCount;
    BrushOperation::MouseMove(fX, fY, fPressure, fTilt, cDirty);
    if (m_iPickCount != iPicksBefore || m_iPickCount == 0)
        return;
    if (!m_pMesh[0] || m_bControlKey)
        return;
    if (m_iWeights.Value() == wmClickAndPaint)
    {
        m_pPainter->MouseMove(fX, fY, fPressure, fTilt, cDirty);
        return;
    }
    if (m_iWeights.Value() == wmNone)
        return;
    const Camera *pCamera = CreatorCamera();
    if (!pCamera)
        return;
    // Moves are counted in rounds as long as the number of picks. With one pick each move sets
    // side 0 and updates the rings; with two, the first move sets side 0, the second sets side 1
    // and then updates both.
    ++m_iMoveCount;
    if (m_iMoveCount == 1)
    {
        m_aDragWindow[0][0] = fX;
        m_aDragWindow[0][1] = fY;
        // Window coordinates run from 0 to 1 with y downwards, the projection from -1 to 1 with y
        // upwards: (0.5, 0.5) becomes (0, 0) and (0, 0) becomes (-1, 1).
        m_vDrag[0] = pCamera->UnProject(Vector(2.0f * fX - 1.0f, 1.0f - 2.0f * fY, m_vPickProjection[0].z));
        m_vDirection[0] = (m_vDrag[0] - m_vPick[0]).Normalized();
    }
    else if (m_iMoveCount == 2)
    {
        Mesh *pMesh0 = m_pMesh[0];
        const Vector cDragVector = ToLocal(pMesh0, pCamera->UnProject(Vector(2.0f * fX - 1.0f, 1.0f - 2.0f * fY,
                                                                               m_vPickProjection[0].z))) -
                                   ToLocal(pMesh0, m_vPick[0]);
        if (!MirrorOn())
            return;
        const Matrix m = MirrorConfig().TransformationMatrix(&m_cPoint[0], true);
        // The drag is mirrored as a direction and attached to the mirrored pick. Its end is then
        // projected and converted back to window coordinates, the reverse of the mapping used for
        // side 0.
        const Vector cEnd = ToWorld(m_pMesh[1], m.Transform(cDragVector, 0.0f) + ToLocal(m_pMesh[1], m_vPick[1]));
        const Vector p = pCamera->Project(cEnd);
        m_aDragWindow[1][0] = (p.x + 1.0f) * 0.5f;
        m_aDragWindow[1][1] = (1.0f - p.y) * 0.5f;
        m_vDrag[1] = pCamera->UnProject(Vector(p.x, p.y, m_vPickProjection[1].z));
        m_vDirection[1] = m.Transform(m_vDirection[0], 0.0f);
    }
    if (m_iMoveCount == m_iPickCount)
    {
        m_iMoveCount = 0;
        UpdateRings();
    }
}

void BoneCreator::UpdateRings()
{
    const Camera *pCamera = CreatorCamera();
    Displayer *pDisplay = Skeleton::s_pDisplayer;
    for (int i = 0; i < SideCount() && i < 2; ++i)
    {
        if (pDisplay && pCamera)
            pDisplay->m_vNewJointEnd[i] =
                pCamera->UnProject(Vector(2.0f * m_aDragWindow[i][0] - 1.0f, 1.0f - 2.0f * m_aDragWindow[i][1], 0.5f));
        Mesh *pMesh = m_pMesh[i];
        bool bFound = false;
        if (pMesh && m_cPoint[i].Mesh())
            bFound = pMesh->Type() == Topology::typeTriangle
                         ? FindTriangleLoop(pMesh, m_cPoint[i].FaceIndex(), m_vPick[i], m_vDirection[i], i)
                         : FindQuadLoop(pMesh, m_cPoint[i].FaceIndex(), m_vPick[i], m_vDirection[i], i);
        // A search that fails can leave a partial ring behind, and a drag of no length has no
        // direction. Clearing the ring makes the release skip this side.
        if (m_vDrag[i] == m_vPick[i] || !bFound)
            m_aRingFaces[i].clear();
        else if (pDisplay)
        {
            pDisplay->m_aLoopFaces[i] = m_aRingFaces[i];
            pDisplay->m_pLoopMesh[i].SetValue(pMesh, Attribute::tfSilent);
        }
    }
    Kernel()->Redraw();
}

void BoneCreator::EndStroke()
{
    BrushOperation::EndStroke();
    m_aCreated[0] = m_aCreated[1] = -1;
    Displayer *pDisplay = Skeleton::s_pDisplayer;
    const int iCursor = m_bControlKey ? displayCursorDelete : displayCursorIdle;
    if (m_iWeights.Value() == wmClickAndPaint)
    {
        m_pPainter->EndStroke();
        if (pDisplay)
            pDisplay->m_iCursorMode = iCursor;
        return;
    }
    if (m_iWeights.Value() == wmNone)
    {
        if (pDisplay)
            pDisplay->m_iCursorMode = iCursor;
        return;
    }
    if (!m_pMesh[0])
        return;
    if (pDisplay)
    {
        // The preview is removed before the test below, so it also goes when the release creates
        // nothing.
        for (int i = 0; i < 2; ++i)
        {
            pDisplay->m_aLoopFaces[i].clear();
            pDisplay->m_vNewJointPivot[i] = pDisplay->m_vNewJointEnd[i] = Vector();
        }
        Kernel()->Redraw();
        pDisplay->m_iCursorMode = iCursor;
    }
    // Side 0 decides: without its ring, with Control held or without a drag, no joint is made even
    // if the mirror side has a ring.
    if (m_aRingFaces[0].isEmpty() || m_bControlKey || m_vDrag[0] == m_vPick[0])
        return;
    CreateAtRelease();
}

} // namespace kalvex
