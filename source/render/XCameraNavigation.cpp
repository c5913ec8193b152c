// The camera's orientation and movement through its transformation node, focusing, the reset
// presets and the reaction to edits of its own attributes.
#include "render/XCamera.h"

#include "objectmodel/KernelState.h"
#include "Transformation.h"
#include "foundation/XTransformation.h"

#include <cmath>

namespace kalvex {
namespace {

// Radians for one turn; the stored yaw, pitch and roll are radians, while the transformation takes
// and returns its rotation in degrees.
constexpr float s_fFullTurn = 6.2831855f;

// The conversions in the order and precision the stored angles were always made with.
Vector CameraRadiansToDegrees(const Vector &cRadians)
{
    // The factor is 180/π, so 1.5707964 becomes 90 degrees.
    return cRadians * (0.31830987f * 180.0f);
}

Vector CameraDegreesToRadians(const Vector &cDegrees)
{
    return cDegrees * (3.1415927f * 0.0055555557f);
}

// Brings an angle into 0 to 2π, stepping one turn at a time: −1.5707964 becomes 4.712389. Exactly
// 2π stays as it is, because the first loop tests with a strict comparison.
float WrappedCameraAngle(float fAngle)
{
    while (fAngle > s_fFullTurn)
        fAngle -= s_fFullTurn;
    while (fAngle < 0.0f)
        fAngle += s_fFullTurn;
    return fAngle;
}

// A direction that can be normalised: finite and not of length 0.
bool IsUsableCameraAxis(const Vector &cV)
{
    const float fQ = cV.LengthSquare();
    // A NaN component fails the comparison, and a length whose square underflows to 0 or overflows
    // to infinity is refused too.
    return fQ > 0.0f && std::isfinite(fQ);
}

/// Where the reset puts a camera, chosen by its name.
struct ResetPreset
{
    Vector m_cPosition;
    // Radians, in the component order of `SetYawPitchRoll`.
    Vector m_cRotation;
    // The up hint for turning towards the origin from `m_cPosition`; it must not be parallel to
    // that line.
    Vector m_cUp;
};

// Names match exactly, including case; every other name gets the raised position (0, 200, 500).
ResetPreset PresetFor(const QString &sName)
{
    // Seen from above, the usual up (0, 1, 0) would run almost along the line of sight, hence −z
    // as up.
    if (sName == QLatin1String("Top"))
        return {Vector(0.01f, 500.0f, 0.0f), Vector(1.5707964f, 0.0f, 0.0f), Vector(0.0f, 0.0f, -1.0f)};
    if (sName == QLatin1String("Side"))
        return {Vector(500.0f, 0.0f, 0.0f), Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f)};
    if (sName == QLatin1String("Front"))
        return {Vector(0.0f, 0.0f, 500.0f), Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f)};
    return {Vector(0.0f, 200.0f, 500.0f), Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f)};
}

bool IsZoomWhileFocusOn()
{
    return detail::BoolPreference(QStringLiteral("zoomwhilefocus"));
}

} // namespace

// The camera's local +z axis in world space; the 0 makes it a direction, unaffected by the
// placement's translation. It points backwards out of the view, since `SetTarget` builds it as
// position minus target.
Vector XCamera::Forward() const
{
    const kalvex::Transformation *pTransformation = Transformation();
    return pTransformation ? pTransformation->TransformToWorld(Vector(0.0f, 0.0f, 1.0f), 0.0f) : Vector(0.0f, 0.0f, 1.0f);
}

Vector XCamera::Up() const
{
    const kalvex::Transformation *pTransformation = Transformation();
    return pTransformation ? pTransformation->TransformToWorld(Vector(0.0f, 1.0f, 0.0f), 0.0f) : Vector(0.0f, 1.0f, 0.0f);
}

Vector XCamera::Right() const
{
    const kalvex::Transformation *pTransformation = Transformation();
    return pTransformation ? pTransformation->TransformToWorld(Vector(1.0f, 0.0f, 0.0f), 0.0f) : Vector(1.0f, 0.0f, 0.0f);
}

// Answers from the stored triple, not from the transformation: a rotation made directly on the
// transformation node does not show here. Wrapping happens on reading, so the stored value may lie
// outside one turn.
float XCamera::Yaw() const
{
    return WrappedCameraAngle(m_cYawPitchRoll.x);
}

float XCamera::Pitch() const
{
    return WrappedCameraAngle(m_cYawPitchRoll.y);
}

float XCamera::Roll() const
{
    return WrappedCameraAngle(m_cYawPitchRoll.z);
}

Vector XCamera::Position() const
{
    if (const XTransformation *pTransformation = TransformationImpl())
        return pTransformation->WorldPosition();
    const kalvex::Transformation *pTransformation = Transformation();
    return pTransformation ? pTransformation->Position() : Vector(0.0f, 0.0f, 0.0f);
}

// Needs a transformation parent; both callers return early without one.
void XCamera::StoreRotationFromTransformation()
{
    m_cYawPitchRoll = CameraDegreesToRadians(Transformation()->Rotation());
}

void XCamera::SetYawPitchRoll(const Vector &cAngles)
{
    kalvex::Transformation *pTransformation = Transformation();
    if (!pTransformation)
        return;
    // Stored exactly as given, without reading back from the transformation, so no conversion to
    // degrees and back alters the angles.
    m_cYawPitchRoll = cAngles;
    pTransformation->SetRotation(CameraRadiansToDegrees(cAngles));
}

void XCamera::AddYawPitchRoll(const Vector &cDelta)
{
    kalvex::Transformation *pTransformation = Transformation();
    if (!pTransformation)
        return;
    // The transformation turns by Euler angles given in radians.
    pTransformation->AddRotation(cDelta, false);
    // Reading back keeps the triple equal to the Euler angles the transformation ended with,
    // instead of assuming that they are the plain sum.
    StoreRotationFromTransformation();
}

// Each axis is normalised but not made perpendicular to the others, so the caller must pass an
// orthogonal set, as `SetTarget` does.
void XCamera::SetForwardUpRight(const Vector &cForward, const Vector &cUp, const Vector &cRight)
{
    kalvex::Transformation *pTransformation = Transformation();
    if (!pTransformation || !IsUsableCameraAxis(cForward) || !IsUsableCameraAxis(cUp) || !IsUsableCameraAxis(cRight))
        return;
    kalvex::Matrix cRotation;
    cRotation.SetIdentity();
    // Rows 0, 1 and 2 are the world directions of local x, y and z, matching what `Right`, `Up`
    // and `Forward` read.
    cRotation.SetRow(0, cRight.Normalized());
    cRotation.SetRow(1, cUp.Normalized());
    cRotation.SetRow(2, cForward.Normalized());
    pTransformation->SetRotation(cRotation);
    StoreRotationFromTransformation();
}

void XCamera::SetTarget(const Vector &cTarget, const Vector &cUp)
{
    if (!Transformation())
        return;
    // Two cross products give perpendicular axes from a rough up. With the camera at (0, 0, 500),
    // the target at the origin and up (0, 1, 0), forward is (0, 0, 500), right (500, 0, 0) and
    // view up (0, 250000, 0); lengths are evened out later.
    const Vector cForward = Position() - cTarget;
    const Vector cRight = cUp & cForward;
    const Vector cViewUp = cForward & cRight;
    // A target at the camera, or an up along the view, leaves no orientation to take.
    if (!IsUsableCameraAxis(cForward) || !IsUsableCameraAxis(cRight) || !IsUsableCameraAxis(cViewUp))
        return;
    SetForwardUpRight(cForward, cViewUp, cRight);
}

void XCamera::SetPosition(const Vector &cPosition)
{
    if (kalvex::Transformation *pTransformation = Transformation())
        pTransformation->SetPosition(cPosition);
}

void XCamera::MoveAlong(Vector (XCamera::*pAxis)() const, float fDistance, bool bMoveAim)
{
    kalvex::Transformation *pTransformation = Transformation();
    if (!pTransformation)
        return;
    pTransformation->SetPosition(Position() + (this->*pAxis)() * fDistance);
    // Shifting the aim by the same offset keeps the distance and direction between camera and aim,
    // so a sideways move pans.
    if (bMoveAim)
        SetAim(Aim() + (this->*pAxis)() * fDistance);
}

// Positive distances move away from what is seen, as `Forward` points out of the back of the view.
// The aim stays, so the aim distance changes, and with it the size of an orthographic view.
void XCamera::MoveForward(float fDistance)
{
    MoveAlong(&XCamera::Forward, fDistance, false);
}

void XCamera::MoveUp(float fDistance)
{
    MoveAlong(&XCamera::Up, fDistance, true);
}

void XCamera::MoveRight(float fDistance)
{
    MoveAlong(&XCamera::Right, fDistance, true);
}

void XCamera::MoveBackward(float fDistance)
{
    MoveForward(-fDistance);
}

void XCamera::MoveDown(float fDistance)
{
    MoveUp(-fDistance);
}

void XCamera::MoveLeft(float fDistance)
{
    MoveRight(-fDistance);
}

void XCamera::Focus(const Vector &cPoint, float fSize)
{
    // Must be read before `SetAim` replaces the old aim.
    const float fDistance = (Aim() - Position()).Length();
    SetAim(cPoint);
    m_cRotationCenter.SetValue(cPoint, Attribute::tfSilent);
    // Half the view height at distance d is d times this tangent. With a field of view of
    // 1.5707964 the tangent is 1, so a size of 5 puts the camera 5 units from the point.
    const float fTangent = std::tan(FOV() / 2.0f);
    // A field of view without a positive tangent has no framing distance: keep the distance.
    if (IsZoomWhileFocusOn() && fSize > 0.0f && fTangent > 0.0f && std::isfinite(fTangent))
    {
        // `MoveForward` starts from the current position, so the camera is first put on the point
        // and then backed off. The orientation is not touched.
        SetPosition(cPoint);
        MoveForward(fSize / fTangent);
        return;
    }
    SetPosition(cPoint + Forward() * fDistance);
}

void XCamera::LookAtAim()
{
    SetTarget(Aim(), Name() == QLatin1String("Top") ? Vector(0.0f, 0.0f, -1.0f) : Vector(0.0f, 1.0f, 0.0f));
}

// Steps run in a fixed order, whatever the index of their option: the position comes before the
// aim, because `SetTarget` derives the orientation from where the camera then stands.
void XCamera::ApplyReset()
{
    const ResetPreset cPreset = PresetFor(Name());
    if (m_cResetOptions.Value(1u))
        SetYawPitchRoll(cPreset.m_cRotation);
    if (m_cResetOptions.Value(2u))
        SetPosition(cPreset.m_cPosition);
    if (m_cResetOptions.Value(3u))
    {
        SetAim(Vector(0.0f, 0.0f, 0.0f));
        SetTarget(Vector(0.0f, 0.0f, 0.0f), cPreset.m_cUp);
    }
    // Runs last, so it works with the position and aim set above and replaces the preset rotation
    // when it finds a usable direction.
    if (m_cResetOptions.Value(0u))
        LookAtAim();
    RequestRedraw();
}

// Pan 0, angle 0 and scale 1 make `ViewTransform2D` neutral. The values are written silently, and
// one redraw request at the end covers them together.
void XCamera::Apply2DReset()
{
    if (m_c2DResetOptions.Value(0u))
    {
        m_f2DYPos.SetValue(0.0f, Attribute::tfSilent);
        m_f2DXPos.SetValue(0.0f, Attribute::tfSilent);
    }
    if (m_c2DResetOptions.Value(1u))
        m_f2DAngle.SetValue(0.0f, Attribute::tfSilent);
    if (m_c2DResetOptions.Value(2u))
        m_f2DScale.SetValue(1.0f, Attribute::tfSilent);
    RequestRedraw();
}

void XCamera::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    // Attributes are recognised by address. The casts give members of different types one pointer
    // type for the list.
    for (const Attribute *pLens : {static_cast<const Attribute *>(&m_bOrtho), static_cast<const Attribute *>(&m_fFOV),
                                   static_cast<const Attribute *>(&m_fNear), static_cast<const Attribute *>(&m_fFar),
                                   static_cast<const Attribute *>(&m_f2DScale), static_cast<const Attribute *>(&m_f2DAngle),
                                   static_cast<const Attribute *>(&m_f2DXPos), static_cast<const Attribute *>(&m_f2DYPos)})
        if (&cAttribute == pLens)
        {
            ContentChanged();
            RequestRedraw();
            return;
        }
    // Lens attributes react to every event type above; the reset gates below act on a value change
    // alone.
    if (eType != etValueChanged)
        return;
    if (&cAttribute == &m_eReset)
        ApplyReset();
    else if (&cAttribute == &m_e2DReset)
        Apply2DReset();
}

} // namespace kalvex
