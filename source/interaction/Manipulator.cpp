// The transformation manipulator: layout of its handles, picking the handle under a press,
// the move, scale, rotate and pivot drags, and the undo step of a finished drag. Its OpenGL
// drawing is in ManipulatorDrawing.cpp.
#include "Manipulator.h"
#include "ManipulatorDrawing.h"

#include "Camera.h"
#include "Kernel.h"
#include "Scene.h"
#include "Transformation.h"
#include "brush/Operations/TransformationOperation.h"
#include "foundation/XTransformation.h"
#include "interaction/Function.h"
#include "interaction/GUIInterface.h"
#include "mesh/XGeometry.h"
#include "render/XCamera.h"
#include "subdivision/XSubdivisionLevel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kalvex {
namespace {

/// The manipulator as the event handler drives it: the viewport tool of its drag.
class ManipulatorTool final : public Manipulator, public GUI::Function
{
public:
    // Node is a virtual base, so this most derived class has to construct it; an initializer for
    // Node in Manipulator's own constructor does not count here.
    ManipulatorTool(Transformation *pTarget, int iMode, float fSize, int iStartHandle, Manipulator *pPrevious)
        : Node(QString(), QString()), Manipulator(pTarget, iMode, fSize, iStartHandle, pPrevious)
    {
    }

    // The qualified names matter: an unqualified call would reach this override again and recurse.
    void Press(float fX, float fY) override { Manipulator::Press(fX, fY); }
    void Move(float fX, float fY) override { Manipulator::Move(fX, fY); }
    void Release(float fX, float fY) override { Manipulator::Release(fX, fY); }
};

Camera *ManipulatorCamera()
{
    Scene *pScene = Kernel()->Scene();
    return pScene ? pScene->ActiveCamera() : nullptr;
}

void RedrawManipulatorView()
{
    if (auto *pCamera = dynamic_cast<XCamera *>(ManipulatorCamera()))
        pCamera->RequestRedraw();
}

/// The unit direction along (1, 1, 1).
Vector ManipulatorUnitDiagonal()
{
    return Vector(1.0f, 1.0f, 1.0f).Normalized();
}

/// Keeps a component whose new value would be 0 or not finite: such a scale cannot be undone
/// by a later step and collapses the object.
Vector ManipulatorGuardedScale(const Vector &cOld, const Vector &cNew)
{
    // Components are judged one by one: old (2, 2, 2) and new (0, 3, infinite) give (2, 3, 2). A
    // negative component passes, so an object can be mirrored.
    Vector cResult = cNew;
    for (int i = 0; i < 3; ++i)
        if (cNew[i] == 0.0f || !std::isfinite(cNew[i]))
            cResult[i] = cOld[i];
    return cResult;
}

} // namespace

Manipulator *Manipulator::Create(Transformation *pTarget, int iMode, float fSize, int iStartHandle,
                                 Manipulator *pPrevious)
{
    return new ManipulatorTool(pTarget, iMode, fSize, iStartHandle, pPrevious);
}

Manipulator::Manipulator(Transformation *pTarget, int iMode, float fSize, int iStartHandle, Manipulator *pPrevious)
    : m_eMode(static_cast<enum Mode>(iMode)),
      m_eHandle(Handle(iStartHandle)),
      m_eStartHandle(Handle(iStartHandle)),
      m_pTransformation(this, QStringLiteral("Transformation")),
      m_pPrevious(pPrevious),
      m_fSize(fSize)
{
    // A target that is no XTransformation is stored as null, and Layout, Move and Draw then return
    // early.
    m_pTransformation.SetValue(dynamic_cast<XTransformation *>(pTarget), Attribute::tfSilent);
    m_fReferenceSize = m_fLastSize = SizeMeasure();
    m_fHandleLength = fSize / m_fReferenceSize;
    Layout();
    // PressHandles sets this depth too, but a manipulator created with a start handle skips the
    // picking in Press, so its free drag depends on the value taken here.
    if (Camera *pCamera = ManipulatorCamera())
        m_fCentreDepth = pCamera->Project(m_vCentre).z;
    if (GUI::Interface *pInterface = GUI::Interface::Current())
        pInterface->SetBrushCursorShown(false);
}

Manipulator::~Manipulator()
{
    // A one-drag manipulator keeps the manipulator it replaced until its release hands it
    // back; one that ends without a release takes it along.
    delete m_pPrevious;
    if (GUI::Interface *pInterface = GUI::Interface::Current())
        pInterface->SetBrushCursorShown(true);
}

Transformation *Manipulator::Target() const
{
    return m_pTransformation.Value();
}

float Manipulator::SizeMeasure() const
{
    // Measures how long the object's unit diagonal becomes in the world. The 0 marks a direction,
    // so the position has no influence. A scale of (2, 2, 2) alone gives 2, and (1, 1, 4) gives
    // the root of 18 / 3, about 2.45.
    const Transformation *pTarget = Target();
    return pTarget ? pTarget->TransformToWorld(ManipulatorUnitDiagonal(), 0.0f).Length() : 0.0f;
}

void Manipulator::Layout()
{
    const Transformation *pTarget = Target();
    if (!pTarget)
        return;
    if (const Camera *pCamera = ManipulatorCamera())
    {
        const Vector cWorldPosition = pTarget->TransformToWorld(Vector(), 1.0f);
        // The length is in object units, and dividing by the reference size cancels the object's
        // scale. At distance 10 and reference size 2 it is 5 times the share, which a uniform
        // scale of 2 turns back into 10 times the share in the world. Without a camera the
        // previous length stays.
        m_fHandleLength = s_fManipulatorScreenShare * pCamera->Position().DistanceFrom(cWorldPosition) / m_fReferenceSize;
    }
    const Vector cPivot = pTarget->Pivot();
    m_vCentre = pTarget->TransformToWorld(cPivot, 1.0f);
    if (m_eMode == mPosition || m_eMode == mPivot)
    {
        // Move and pivot handles follow the world axes, so only the length is taken through the
        // object's transformation. The other modes change the object's own components, and their
        // handles follow its local axes.
        const float fL = pTarget->TransformToWorld(Vector(m_fHandleLength, 0.0f, 0.0f), 0.0f).Length();
        m_vHandleX = m_vCentre + Vector(fL, 0.0f, 0.0f);
        m_vHandleY = m_vCentre + Vector(0.0f, fL, 0.0f);
        m_vHandleZ = m_vCentre + Vector(0.0f, 0.0f, fL);
    }
    else
    {
        m_vHandleX = pTarget->TransformToWorld(cPivot + Vector(m_fHandleLength, 0.0f, 0.0f), 1.0f);
        m_vHandleY = pTarget->TransformToWorld(cPivot + Vector(0.0f, m_fHandleLength, 0.0f), 1.0f);
        m_vHandleZ = pTarget->TransformToWorld(cPivot + Vector(0.0f, 0.0f, m_fHandleLength), 1.0f);
    }
}

void Manipulator::Recentre()
{
    Transformation *pTarget = Target();
    if (!pTarget)
        return;
    // Shifts the object so that its pivot falls on m_vCentre. Scale and rotate drags leave
    // m_vCentre alone and thus keep the pivot in place; a move drag changes m_vCentre first and
    // the object follows it.
    const Vector cPivotWorld = pTarget->TransformToWorld(pTarget->Pivot(), 1.0f);
    pTarget->SetPosition(pTarget->Position() + (m_vCentre - cPivotWorld));
}

float Manipulator::RingDistance(const Vector &cAxis, float fRadius, float fNdcX, float fNdcY) const
{
    // The radius is in world units, the answer in normalised device coordinates, in which the view
    // is 2 wide.
    const Camera *pCamera = ManipulatorCamera();
    if (!pCamera)
        return 2.0f;
    return RingScreenDistance(*pCamera, m_vCentre, cAxis, fRadius, fNdcX, fNdcY);
}

float Manipulator::RingAngle(float fX, float fY, float fPrevious) const
{
    const Camera *pCamera = ManipulatorCamera();
    if (!pCamera)
        return fPrevious;
    // Sends a ray from the eye through the cursor to the ring's plane and measures the hit from
    // m_vRingReference, in radians from -pi to pi. With reference X and axis Z, a hit on the +Y
    // side gives +pi / 2, one on the -Y side -pi / 2.
    const Vector cEye = pCamera->Position();
    const Vector cFar = pCamera->UnProject(Vector(2.0f * fX - 1.0f, 1.0f - 2.0f * fY, 1.0f));
    // A ray parallel to the ring's plane has no angle: the ring keeps the one it had.
    Vector cHit;
    if (!IntersectLinePlane(cEye, cFar, m_vRingAxis, m_fRingPlane, cHit))
        return fPrevious;
    // Nor has a ray that meets the plane at the centre.
    const Vector h = cHit - m_vCentre;
    if (h.LengthSquare() == 0.0f || !std::isfinite(h.LengthSquare()))
        return fPrevious;
    // Rounding can push the product of two unit vectors slightly past 1, where acos gives no
    // number.
    const float fCos = std::clamp(h.Normalized() | m_vRingReference.Normalized(), -1.0f, 1.0f);
    const float fAngle = std::acos(fCos);
    return ((m_vRingReference & h) | m_vRingAxis) > 0.0f ? fAngle : -fAngle;
}

void Manipulator::PressRings(float fX, float fY)
{
    const Camera *pCamera = ManipulatorCamera();
    if (!pCamera)
        return;
    m_aPressCursor[0] = fX;
    m_aPressCursor[1] = fY;
    // The cursor runs from 0 to 1 with y downwards, device coordinates from -1 to 1 with y
    // upwards: (0.25, 0.25) becomes (-0.5, 0.5).
    const float fNdcX = 2.0f * fX - 1.0f;
    const float fNdcY = 1.0f - 2.0f * fY;
    const Vector cAxisX = m_vHandleX - m_vCentre;
    const Vector cAxisY = m_vHandleY - m_vCentre;
    const Vector cAxisZ = m_vHandleZ - m_vCentre;
    const float fRadius = cAxisX.Length();
    const float dX = RingDistance(cAxisX, fRadius, fNdcX, fNdcY);
    const float dY = RingDistance(cAxisY, fRadius, fNdcX, fNdcY);
    const float dZ = RingDistance(cAxisZ, fRadius, fNdcX, fNdcY);
    const float dV = RingDistance(-pCamera->Forward(), s_fManipulatorViewRingScale * fRadius, fNdcX, fNdcY);
    // The comparisons are strict, so of two equally near rings the later one in the order X, Y, Z,
    // view ring wins. If the nearest ring is out of reach, so are the others, and the press falls
    // through to the free turn.
    if (dX < dY && dX < dZ && dX < dV && dX < s_fManipulatorRingReach)
    {
        m_eHandle = X;
        m_vRingAxis = cAxisX;
        // Each axis ring measures from the next axis in the cycle X, Y, Z, which lies in its own
        // plane.
        m_vRingReference = cAxisY;
    }
    else if (dY < dZ && dY < dV && dY < s_fManipulatorRingReach)
    {
        m_eHandle = Y;
        m_vRingAxis = cAxisY;
        m_vRingReference = cAxisZ;
    }
    else if (dZ < s_fManipulatorRingReach && dZ < dV)
    {
        m_eHandle = Z;
        m_vRingAxis = cAxisZ;
        m_vRingReference = cAxisX;
    }
    else if (dV < s_fManipulatorRingReach)
    {
        m_eHandle = ViewRing;
        m_vRingAxis = -pCamera->Forward();
        m_vRingReference = pCamera->Right();
    }
    else
        m_eHandle = Free;
    // The axis is not of unit length, which is fine as long as the plane constant is built with
    // the same vector. After a press on no ring both values are left over, but the free turn does
    // not read them.
    m_fRingPlane = m_vCentre | m_vRingAxis;
    m_fRingAngle = RingAngle(fX, fY, m_fRingAngle);
}

void Manipulator::PressHandles(float fNdcX, float fNdcY)
{
    const Camera *pCamera = ManipulatorCamera();
    if (!pCamera)
        return;
    const Vector cCursor(fNdcX, fNdcY, 0.0f);
    const Vector cC = pCamera->Project(m_vCentre);
    const Vector aEnds[3] = {pCamera->Project(m_vHandleX), pCamera->Project(m_vHandleY), pCamera->Project(m_vHandleZ)};
    auto Near = [&](const Vector &cP) { return Vector(cP.x - fNdcX, cP.y - fNdcY, 0.0f).Length2D() < s_fManipulatorHandleReach; };
    // A later handle wins over an earlier one that is as near: centre, then X, Y and Z.
    if (Near(cC))
    {
        m_eHandle = Free;
        m_fCentreDepth = cC.z;
    }
    for (int i = 0; i < 3; ++i)
        if (Near(aEnds[i]))
        {
            // Counts on X, Y and Z being consecutive values; Move turns the handle back into a
            // component index the same way.
            m_eHandle = Handle(X + i);
            m_vScreenAxis = aEnds[i] - cC;
        }
    // Without the depth, the products below measure distance on the screen only.
    m_vScreenAxis.z = 0.0f;
    m_fCentreAlong = cC | m_vScreenAxis;
    m_fPressAlong = cCursor | m_vScreenAxis;
    // Axis drags compute from these values at the press and not from the previous move, so
    // rounding does not add up and returning the cursor returns the object.
    m_vPressCentre = m_vCentre;
    m_vPressX = m_vHandleX;
    m_vPressY = m_vHandleY;
    m_vPressZ = m_vHandleZ;
    if (const Transformation *pTarget = Target())
        m_vPressScale = pTarget->Scale();
}

void Manipulator::Press(float fX, float fY)
{
    const float fNdcX = 2.0f * fX - 1.0f;
    const float fNdcY = 1.0f - 2.0f * fY;
    if (const Camera *pCamera = ManipulatorCamera())
    {
        const Vector cP = pCamera->Project(m_vCentre);
        // Remembers how far from the centre the press fell. A free drag adds this offset back, or
        // the object would jump to the cursor on its first move.
        m_aPressOffset[0] = cP.x - fNdcX;
        m_aPressOffset[1] = cP.y - fNdcY;
    }
    m_fDepthOffset = 0.0f;
    if (const Transformation *pTarget = Target())
    {
        // Release builds the undo step from these three values, so they are taken before anything
        // moves, also when a start handle skips the picking.
        m_vStartPosition = pTarget->Position();
        m_vStartScale = pTarget->Scale();
        m_vStartRotation = pTarget->Rotation();
    }
    if (m_eHandle != None)
        return;
    if (m_eMode == mRotation)
        PressRings(fX, fY);
    else
    {
        m_eHandle = None;
        PressHandles(fNdcX, fNdcY);
    }
}

void Manipulator::Move(float fX, float fY)
{
    Transformation *pTarget = Target();
    const Camera *pCamera = ManipulatorCamera();
    if (m_eHandle == None || !pTarget || !pCamera)
        return;
    const Vector cCursor(2.0f * fX - 1.0f, 1.0f - 2.0f * fY, 0.0f);
    // How far along the grabbed handle's screen direction the cursor lies, 1 at the press. A
    // press at the projected centre along that direction gives no ratio: the drag holds still.
    float s = ((cCursor | m_vScreenAxis) - m_fCentreAlong) / (m_fPressAlong - m_fCentreAlong);
    if (m_fPressAlong == m_fCentreAlong || !std::isfinite(s))
        s = 1.0f;
    // With the centre at x = 0.1 on the screen, a handle pressed at its end at 0.5 and the cursor
    // now at 0.9, s is (0.36 - 0.04) / (0.2 - 0.04) = 2 and m is 1: a scale doubles, and a move
    // covers one handle length.
    const float m = s - 1.0f;
    const GUI::Interface *pInterface = GUI::Interface::Current();
    const float dx = pInterface ? pInterface->CursorDX() : 0.0f;
    const float dy = pInterface ? pInterface->CursorDY() : 0.0f;

    switch (m_eMode)
    {
    case mScale:
        if (m_eHandle == Free)
        {
            const Vector cScale = pTarget->Scale();
            // This scale builds on the current one, move by move: two moves with dx = 0.1 and dy =
            // 0 give 1.1 * 1.1 = 1.21.
            pTarget->SetScale(ManipulatorGuardedScale(cScale, cScale * (1.0f + dx - dy)));
        }
        else if (m_eHandle >= X && m_eHandle <= Z)
        {
            Vector cScale = m_vPressScale;
            cScale[m_eHandle - X] *= s;
            pTarget->SetScale(ManipulatorGuardedScale(pTarget->Scale(), cScale));
        }
        break;
    case mRotation:
        if (m_eHandle == Free)
        {
            // The second axis is converted to local space only after the first turn has been
            // applied, so both turns follow the camera's axes.
            pTarget->AddRotation(pTarget->TransformToLocal(pCamera->Up(), 0.0f), s_fManipulatorTurnRate * dx);
            pTarget->AddRotation(pTarget->TransformToLocal(pCamera->Right(), 0.0f), s_fManipulatorTurnRate * dy);
        }
        else if (m_eHandle >= X && m_eHandle <= Z)
        {
            const float a = RingAngle(fX, fY, m_fRingAngle);
            Vector cAngles;
            cAngles[m_eHandle - X] = m_fRingAngle - a;
            pTarget->AddRotation(cAngles, false);
            // Only the change since the last move is applied, so the angle has to advance here.
            // When it wraps, say from 3.1 to -3.1, the difference is off by one full turn, which
            // ends in the same orientation.
            m_fRingAngle = a;
        }
        else if (m_eHandle == ViewRing)
        {
            const float a = RingAngle(fX, fY, m_fRingAngle);
            pTarget->AddRotation(pTarget->TransformToLocal(m_vRingAxis, 0.0f), m_fRingAngle - a);
            m_fRingAngle = a;
        }
        break;
    default:
        if (m_eHandle == Free)
            m_vCentre = pCamera->UnProject(Vector(cCursor.x + m_aPressOffset[0], cCursor.y + m_aPressOffset[1],
                                                  m_fCentreDepth + m_fDepthOffset));
        else if (m_eHandle >= X && m_eHandle <= Z)
            m_vCentre = m_vPressCentre + ((&m_vPressX)[m_eHandle - X] - m_vPressCentre) * m;
        // The pivot is stored in object space, so the dragged world point is converted before
        // Recentre reads the pivot again.
        if (m_eMode == mPivot)
            pTarget->SetPivot(pTarget->TransformToLocal(m_vCentre, 1.0f));
        break;
    }
    Recentre();
    if (XTransformation *pNode = m_pTransformation.Value())
        pNode->ContentChanged();
    RedrawManipulatorView();
}

void Manipulator::Release(float, float)
{
    Transformation *pTarget = Target();
    // The size after the drag becomes the new reference, so the next Layout gives the handles
    // their usual length even if the object was scaled.
    m_fReferenceSize = m_fLastSize = SizeMeasure();
    if (pTarget)
    {
        const Vector cScale = pTarget->Scale();
        // The ratio is old over new: going from (1, 1, 1) to (2, 1, 1) gives (0.5, 1, 1), and the
        // normals are scaled by (0.25, 1, 1). Drags that leave the scale alone give (1, 1, 1),
        // which counts as uniform and skips the normals.
        const Vector cRatio = m_vStartScale / cScale;
        const bool bUniform = cRatio.x == cRatio.y && cRatio.y == cRatio.z;
        const bool bFinite = std::isfinite(cRatio.x) && std::isfinite(cRatio.y) && std::isfinite(cRatio.z);
        XTransformation *pNode = m_pTransformation.Value();
        // A non-uniform scale turns the surface's normals: they take the inverse ratio squared
        // (the inverse transpose of the change, applied twice over the stored world normals).
        // A ratio that is not finite (a zero scale) has no normals to give.
        if (!bUniform && bFinite && pNode)
            if (auto *pGeometry = dynamic_cast<XGeometry *>(pNode->FirstChild()))
                for (unsigned i = 0; i < pGeometry->LevelCount(); ++i)
                    if (XSubdivisionLevel *pLevel = pGeometry->GetLevel(i))
                        pLevel->ScaleNormals(cRatio * cRatio);
    }
    RedrawManipulatorView();
    GUI::Interface *pInterface = GUI::Interface::Current();
    if (pTarget && pInterface)
    {
        // The drag has already placed the target: the record is stored, not executed.
        Operations::TransformationOperation cStep(pTarget, m_vStartPosition, m_vStartRotation, m_vStartScale);
        pInterface->StoreOperation(&cStep, true, false, false);
    }
    m_eHandle = None;
    if (XTransformation *pNode = m_pTransformation.Value())
        pNode->ContentChanged();
    // A manipulator created without a start handle stays for further drags, and with the handle
    // reset its next press picks again.
    if (m_eStartHandle == None)
        return;

    // A one-drag manipulator hands the one it replaced back to the controller and goes.
    Manipulator *pPrevious = std::exchange(m_pPrevious, nullptr);
    if (pInterface && pInterface->CurrentManipulator() == this)
        pInterface->SetCurrentManipulator(pPrevious); // deletes this
    else
    {
        // When another manipulator is current there is nobody to hand back to: the pointer returns
        // to the member so that the destructor frees it, and the local is cleared so that the
        // layout below does not touch it.
        m_pPrevious = pPrevious;
        pPrevious = nullptr;
        delete this;
    }
    // The object has moved since the earlier manipulator was last laid out.
    if (pPrevious)
        pPrevious->Layout();
    RedrawManipulatorView();
}

} // namespace kalvex
