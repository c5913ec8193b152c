// The manipulator's layout, picking and drags. Its drawing is in TransformationManipulatorDraw.cpp.
#include "TransformationManipulator.h"

#include "Camera.h"
#include "Geometry.h"
#include "Kernel.h"
#include "ManipulatorDrawing.h"
#include "Mesh.h"
#include "MeshRenderer.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "ViewPort.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kalvex {
namespace {

/// The uniform scale stops where the factor would reach 0.01.
constexpr float s_fLeastUniformDrag = -0.99f;
/// An axis scale keeps each component at least this share of its value at the pick.
constexpr float s_fLeastAxisShare = 1e-4f;

bool IsFinite(const Vector &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// The cursor fractions as normalised device coordinates.
float DeviceU(float fX)
{
    return 2.0f * fX - 1.0f;
}
float DeviceV(float fY)
{
    return 1.0f - 2.0f * fY;
}

/// The world position of a camera: its transformation applied to the origin.
Vector CameraEye(const Camera &cCamera)
{
    if (const Transformation *pPlacement = cCamera.Transformation())
        return pPlacement->TransformToWorld(Vector(), 1.0f);
    return cCamera.Position();
}

} // namespace

TransformationManipulator::TransformationManipulator(Transformation *pTransformation, int iMode, float fHandleSize,
                                                     int iActiveHandle)
    : Node(QString(), QString()), m_pTransformation(this, QStringLiteral("Transformation")), m_iMode(iMode),
      m_iActiveHandle(iActiveHandle)
{
    m_fHandleLength = fHandleSize / m_fReferenceScale;
    SetTransformation(pTransformation);
    if (const Camera *pCamera = ActiveCamera())
        m_fCentreDepth = pCamera->Project(m_vCentre).z;
}

TransformationManipulator::~TransformationManipulator() = default;

Camera *TransformationManipulator::ActiveCamera()
{
    Scene *pScene = Kernel()->Scene();
    return pScene ? pScene->ActiveCamera() : nullptr;
}

float TransformationManipulator::OverallScale(const Transformation &cTransformation)
{
    return cTransformation.TransformToWorld(Vector(1.0f, 1.0f, 1.0f).Normalized(), 0.0f).Length();
}

void TransformationManipulator::SetTransformation(Transformation *pTransformation)
{
    m_pTransformation.SetValue(pTransformation, Attribute::tfSilent);
    if (!pTransformation)
        return;
    m_fReferenceScale = m_fLastScale = OverallScale(*pTransformation);
    UpdateHandles();
    Kernel()->Redraw();
}

void TransformationManipulator::UpdateHandles()
{
    const Transformation *T = GetTransformation();
    if (!T)
        return;
    const Vector cPivot = T->Pivot();
    m_vCentre = T->TransformToWorld(cPivot, 1.0f);
    if (const Camera *pCamera = ActiveCamera())
    {
        const float fDistance = (CameraEye(*pCamera) - T->TransformToWorld(Vector(), 1.0f)).Length();
        m_fHandleLength = s_fManipulatorScreenShare * fDistance / m_fReferenceScale;
    }
    if (m_iMode == mTranslate)
    {
        // Along the world axes, as long as the local handle appears.
        const float f = T->TransformToWorld(Vector(m_fHandleLength, 0.0f, 0.0f), 0.0f).Length();
        m_aEnds[0] = m_vCentre + Vector(f, 0.0f, 0.0f);
        m_aEnds[1] = m_vCentre + Vector(0.0f, f, 0.0f);
        m_aEnds[2] = m_vCentre + Vector(0.0f, 0.0f, f);
        return;
    }
    // Along the object's own axes.
    for (int i = 0; i < 3; ++i)
    {
        Vector cOffset;
        cOffset[i] = m_fHandleLength;
        m_aEnds[i] = T->TransformToWorld(cPivot + cOffset, 1.0f);
    }
}

void TransformationManipulator::ApplyCentre()
{
    Transformation *T = GetTransformation();
    if (!T)
        return;
    T->SetPosition(T->Position() + m_vCentre - T->TransformToWorld(T->Pivot(), 1.0f));
}

float TransformationManipulator::RingDistance(float fX, float fY, const Vector &cCentre, const Vector &cAxis,
                                              float fRadius) const
{
    const Camera *pCamera = ActiveCamera();
    if (!pCamera)
        return 2.0f;
    return RingScreenDistance(*pCamera, cCentre, cAxis, fRadius, DeviceU(fX), DeviceV(fY));
}

float TransformationManipulator::AngleAt(float fX, float fY) const
{
    const Camera *pCamera = ActiveCamera();
    if (!pCamera)
        return m_fLastAngle;
    const Vector cFar = pCamera->UnProject(Vector(DeviceU(fX), DeviceV(fY), 1.0f));
    Vector cHit;
    // A cursor ray along the ring's plane has no angle: the ring keeps the one it had.
    if (!IntersectLinePlane(CameraEye(*pCamera), cFar, m_vPlaneNormal, m_fPlaneOffset, cHit))
        return m_fLastAngle;
    const Vector w = cHit - m_vCentre;
    const float fCos = std::clamp(m_vStartVector.AngleCos(w), -1.0f, 1.0f);
    const float a = std::acos(fCos);
    if (!std::isfinite(a))
        return m_fLastAngle;
    return ((w & m_vStartVector) | m_vPlaneNormal) < 0.0f ? a : -a;
}

void TransformationManipulator::Pick()
{
    Transformation *T = GetTransformation();
    if (!T)
        return;
    const ViewPort *pView = Kernel()->ViewPort();
    const float fX = pView ? pView->CursorXPosition() : 0.5f;
    const float fY = pView ? pView->CursorYPosition() : 0.5f;
    const float u = DeviceU(fX), v = DeviceV(fY);
    m_vScaleAtPick = T->Scale();
    const Camera *pCamera = ActiveCamera();
    if (pCamera)
    {
        const Vector cProjected = pCamera->Project(m_vCentre);
        m_vCentreOffset = Vector(cProjected.x - u, cProjected.y - v, 0.0f);
    }
    if (m_iActiveHandle != hNone || !pCamera)
        return;
    if (m_iMode == mRotate)
        PickRings(fX, fY);
    else
        PickHandles(u, v);
}

void TransformationManipulator::PickRings(float fX, float fY)
{
    const Camera *pCamera = ActiveCamera();
    const Vector cAxes[3] = {m_aEnds[0] - m_vCentre, m_aEnds[1] - m_vCentre, m_aEnds[2] - m_vCentre};
    const float r = cAxes[0].Length();
    const float dX = RingDistance(fX, fY, m_vCentre, cAxes[0], r);
    const float dY = RingDistance(fX, fY, m_vCentre, cAxes[1], r);
    const float dZ = RingDistance(fX, fY, m_vCentre, cAxes[2], r);
    const float dV = RingDistance(fX, fY, m_vCentre, -pCamera->Forward(), s_fManipulatorViewRingScale * r);
    // Strict comparisons: of two rings equally near, the later in the order X, Y, Z, view wins.
    if (dX < s_fManipulatorRingReach && dX < dY && dX < dZ && dX < dV)
    {
        m_iActiveHandle = hX;
        m_vPlaneNormal = cAxes[0];
        m_vStartVector = cAxes[1];
    }
    else if (dY < s_fManipulatorRingReach && dY < dZ && dY < dV)
    {
        m_iActiveHandle = hY;
        m_vPlaneNormal = cAxes[1];
        m_vStartVector = cAxes[2];
    }
    else if (dZ < s_fManipulatorRingReach && dZ < dV)
    {
        m_iActiveHandle = hZ;
        m_vPlaneNormal = cAxes[2];
        m_vStartVector = cAxes[0];
    }
    else if (dV < s_fManipulatorRingReach)
    {
        m_iActiveHandle = hViewRing;
        m_vPlaneNormal = -pCamera->Forward();
        m_vStartVector = pCamera->Right();
    }
    else
        m_iActiveHandle = hCentre; // free rotation
    m_fPlaneOffset = m_vCentre | m_vPlaneNormal;
    m_fLastAngle = AngleAt(fX, fY);
}

void TransformationManipulator::PickHandles(float u, float v)
{
    const Camera *pCamera = ActiveCamera();
    const Vector cCursor(u, v, 0.0f);
    const Vector C = pCamera->Project(m_vCentre);
    const Vector aEnds[3] = {pCamera->Project(m_aEnds[0]), pCamera->Project(m_aEnds[1]), pCamera->Project(m_aEnds[2])};
    auto Near = [&](const Vector &p) { return Vector(p.x - u, p.y - v, 0.0f).Length2D() < s_fManipulatorHandleReach; };
    m_iActiveHandle = hNone;
    // A later hit replaces an earlier one: centre, then X, Y and Z.
    if (Near(C))
    {
        m_iActiveHandle = hCentre;
        m_fCentreDepth = C.z;
    }
    for (int i = 0; i < 3; ++i)
        if (Near(aEnds[i]))
        {
            m_iActiveHandle = hX + i;
            m_vAxisDirection = aEnds[i] - C;
        }
    m_vAxisDirection.z = 0.0f;
    m_fCentreDot = C | m_vAxisDirection;
    m_fPickDot = cCursor | m_vAxisDirection;
    m_fAccumulatedDrag = 0.0f;
    m_vSavedCentre = m_vCentre;
    for (int i = 0; i < 3; ++i)
        m_aSavedEnds[i] = m_aEnds[i];
    m_vScaleAtPick = GetTransformation()->Scale();
}

bool TransformationManipulator::IsHandleHit()
{
    Pick();
    return m_iActiveHandle != hNone;
}

void TransformationManipulator::Drag(float fX, float fY, float fDX, float fDY)
{
    if (m_iActiveHandle == hNone)
        Pick();
    Transformation *T = GetTransformation();
    const Camera *pCamera = ActiveCamera();
    if (m_iActiveHandle == hNone || !T || !pCamera)
        return;
    m_fAccumulatedDrag += fDX - fDY;
    const float u = DeviceU(fX), v = DeviceV(fY);
    // The cursor's progress along the picked handle on screen, 1 at the pick. A handle whose
    // end projects onto the centre (pointing at the camera) gives no finite ratio.
    const float m = ((Vector(u, v, 0.0f) | m_vAxisDirection) - m_fCentreDot) / (m_fPickDot - m_fCentreDot);
    const bool bAxis = m_iActiveHandle >= hX && m_iActiveHandle <= hZ;
    const bool bNoRatio = bAxis && m_iMode != mRotate && !std::isfinite(m);

    switch (m_iMode)
    {
    case mTranslate:
        if (m_iActiveHandle == hCentre)
            m_vCentre = pCamera->UnProject(Vector(u + m_vCentreOffset.x, v + m_vCentreOffset.y, m_fCentreDepth));
        else if (bAxis && !bNoRatio)
            m_vCentre = m_vSavedCentre + (m_aSavedEnds[m_iActiveHandle - hX] - m_vSavedCentre) * (m - 1.0f);
        break;
    case mRotate:
        if (m_iActiveHandle == hCentre)
        {
            T->AddRotation(T->TransformToLocal(pCamera->Up(), 0.0f), s_fManipulatorTurnRate * fDX);
            T->AddRotation(T->TransformToLocal(pCamera->Right(), 0.0f), s_fManipulatorTurnRate * fDY);
        }
        else if (bAxis)
        {
            const float a = AngleAt(fX, fY);
            Vector cAngles;
            cAngles[m_iActiveHandle - hX] = m_fLastAngle - a;
            T->AddRotation(cAngles, false);
            m_fLastAngle = a;
        }
        else if (m_iActiveHandle == hViewRing)
        {
            const float a = AngleAt(fX, fY);
            T->AddRotation(T->TransformToLocal(m_vPlaneNormal, 0.0f), m_fLastAngle - a);
            m_fLastAngle = a;
        }
        break;
    case mScale:
        if (!bNoRatio)
            DragScale(m);
        break;
    default:
        break;
    }
    ApplyCentre();
    T->ContentChanged();
    Kernel()->Redraw();
}

void TransformationManipulator::DragScale(float m)
{
    Transformation *T = GetTransformation();
    if (m_iActiveHandle == hCentre)
    {
        // Right or up enlarges; the factor never reaches 0.01.
        if (m_fAccumulatedDrag > s_fLeastUniformDrag)
            T->SetScale(m_vScaleAtPick * (m_fAccumulatedDrag + 1.0f));
        return;
    }
    // Past the centre the axis mirrors, but never collapses to a zero scale, which no later
    // step could undo and which leaves the normals without a direction.
    const int k = m_iActiveHandle - hX;
    Vector cScale = m_vScaleAtPick;
    float fValue = m_vScaleAtPick[k] * m;
    const float fLeast = s_fLeastAxisShare * std::fabs(m_vScaleAtPick[k]);
    if (std::fabs(fValue) < fLeast)
        fValue = std::copysign(fLeast, fValue);
    cScale[k] = fValue;
    T->SetScale(cScale);
}

void TransformationManipulator::RescaleNormals(Transformation &cTransformation, const Vector &r)
{
    // A non-uniform change turns the surface's normals by the inverse transpose of the
    // change, here applied to the stored normals as the squared ratios.
    if ((r.x == r.z && r.y == r.z) || !IsFinite(r))
        return;
    auto *pGeometry = dynamic_cast<Geometry *>(cTransformation.FirstChild());
    if (!pGeometry)
        return;
    for (unsigned i = 0; i < pGeometry->LevelCount(); ++i)
        if (SubdivisionLevel *pLevel = pGeometry->Level(i))
        {
            Mesh *pMesh = pLevel;
            pMesh->ScaleNormals(r * r);
            if (auto *pRenderer = dynamic_cast<MeshRenderer *>(pMesh->ChildByClass(MeshRenderer::StaticClass(), false)))
                pRenderer->OnVertexPositionChange(std::numeric_limits<uint32_t>::max(), std::numeric_limits<uint32_t>::max());
        }
}

void TransformationManipulator::EndDrag()
{
    Transformation *T = GetTransformation();
    if (!T)
    {
        m_iActiveHandle = hNone;
        return;
    }
    m_fReferenceScale = m_fLastScale = OverallScale(*T);
    // Only a dragged handle changes the scale; without one the scale at the last pick may be
    // from an earlier stroke.
    if (m_iActiveHandle != hNone)
        RescaleNormals(*T, m_vScaleAtPick / T->Scale());
    Kernel()->Redraw();
    T->ContentChanged();
    m_iActiveHandle = hNone;
}

} // namespace kalvex
