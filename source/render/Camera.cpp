#include "Camera.h"

#include "render/XCamera.h"

namespace kalvex {

Camera::Camera() = default;

Camera::~Camera() = default;

Node *Camera::CreateInstances(unsigned iCount)
{
    return CreateInstancesOf<XCamera>(iCount);
}

Vector Camera::Forward() const
{
    ThrowNotOverridden("kalvex::Camera::Forward");
}

Vector Camera::Up() const
{
    ThrowNotOverridden("kalvex::Camera::Up");
}

Vector Camera::Right() const
{
    ThrowNotOverridden("kalvex::Camera::Right");
}

float Camera::Yaw() const
{
    ThrowNotOverridden("kalvex::Camera::Yaw");
}

float Camera::Pitch() const
{
    ThrowNotOverridden("kalvex::Camera::Pitch");
}

float Camera::Roll() const
{
    ThrowNotOverridden("kalvex::Camera::Roll");
}

Vector Camera::Position() const
{
    ThrowNotOverridden("kalvex::Camera::Position");
}

void Camera::SetYawPitchRoll(const Vector &)
{
    ThrowNotOverridden("kalvex::Camera::SetYawPitchRoll");
}

void Camera::AddYawPitchRoll(const Vector &)
{
    ThrowNotOverridden("kalvex::Camera::AddYawPitchRoll");
}

void Camera::SetForwardUpRight(const Vector &, const Vector &, const Vector &)
{
    ThrowNotOverridden("kalvex::Camera::SetForwardUpRight");
}

void Camera::SetTarget(const Vector &, const Vector &)
{
    ThrowNotOverridden("kalvex::Camera::SetTarget");
}

void Camera::SetPosition(const Vector &)
{
    ThrowNotOverridden("kalvex::Camera::SetPosition");
}

void Camera::MoveForward(float)
{
    ThrowNotOverridden("kalvex::Camera::MoveForward");
}

void Camera::MoveUp(float)
{
    ThrowNotOverridden("kalvex::Camera::MoveUp");
}

void Camera::MoveRight(float)
{
    ThrowNotOverridden("kalvex::Camera::MoveRight");
}

void Camera::MoveBackward(float)
{
    ThrowNotOverridden("kalvex::Camera::MoveBackward");
}

void Camera::MoveDown(float)
{
    ThrowNotOverridden("kalvex::Camera::MoveDown");
}

void Camera::MoveLeft(float)
{
    ThrowNotOverridden("kalvex::Camera::MoveLeft");
}

Vector Camera::Project(const Vector &) const
{
    ThrowNotOverridden("kalvex::Camera::Project");
}

Vector Camera::UnProject(const Vector &) const
{
    ThrowNotOverridden("kalvex::Camera::UnProject");
}

kalvex::Matrix Camera::Matrix(bool) const
{
    ThrowNotOverridden("kalvex::Camera::Matrix");
}

float Camera::FOV() const
{
    ThrowNotOverridden("kalvex::Camera::FOV");
}

float Camera::Near() const
{
    ThrowNotOverridden("kalvex::Camera::Near");
}

float Camera::Far() const
{
    ThrowNotOverridden("kalvex::Camera::Far");
}

float Camera::AspectRatio() const
{
    ThrowNotOverridden("kalvex::Camera::AspectRatio");
}

void Camera::SetFOV(float)
{
    ThrowNotOverridden("kalvex::Camera::SetFOV");
}

void Camera::SetNear(float)
{
    ThrowNotOverridden("kalvex::Camera::SetNear");
}

void Camera::SetFar(float)
{
    ThrowNotOverridden("kalvex::Camera::SetFar");
}

void Camera::SetAspectRatio(float)
{
    ThrowNotOverridden("kalvex::Camera::SetAspectRatio");
}

float Camera::Scale2D() const
{
    ThrowNotOverridden("kalvex::Camera::Scale2D");
}

float Camera::Angle2D() const
{
    ThrowNotOverridden("kalvex::Camera::Angle2D");
}

Vector Camera::Position2D() const
{
    ThrowNotOverridden("kalvex::Camera::Position2D");
}

void Camera::SetScale2D(float)
{
    ThrowNotOverridden("kalvex::Camera::SetScale2D");
}

void Camera::SetAngle2D(float)
{
    ThrowNotOverridden("kalvex::Camera::SetAngle2D");
}

void Camera::SetPosition2D(const Vector &)
{
    ThrowNotOverridden("kalvex::Camera::SetPosition2D");
}

void Camera::CopyFrom(const Camera &)
{
    ThrowNotOverridden("kalvex::Camera::CopyFrom");
}

bool Camera::IsEqualTo(const Camera &) const
{
    ThrowNotOverridden("kalvex::Camera::IsEqualTo");
}

bool Camera::Pick(float, float, SurfacePoint &)
{
    ThrowNotOverridden("kalvex::Camera::Pick");
}

Vector Camera::Aim() const
{
    ThrowNotOverridden("kalvex::Camera::Aim");
}

void Camera::SetAim(const Vector &)
{
    ThrowNotOverridden("kalvex::Camera::SetAim");
}

bool Camera::Orthographic() const
{
    ThrowNotOverridden("kalvex::Camera::Orthographic");
}

void Camera::SetOrthographic(bool)
{
    ThrowNotOverridden("kalvex::Camera::SetOrthographic");
}

} // namespace kalvex
