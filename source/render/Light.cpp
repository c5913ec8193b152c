/*
 * Provides the fallback behaviour of a light. Questions with a neutral answer get it here, such as
 * no shadow map, no shadow, zero attenuation or the directional type; the other accessors and
 * actions end in ThrowNotOverridden and need a derived class.
 */
#include "Light.h"

#include "render/XLight.h"

namespace kalvex {

Light::Light() = default;

Light::~Light() = default;

Node *Light::CreateInstances(unsigned iCount)
{
    // Asking the base class for instances yields XLight objects, so no bare Light is handed out
    // here.
    return CreateInstancesOf<XLight>(iCount);
}

Color Light::Diffuse()
{
    ThrowNotOverridden("kalvex::Light::Diffuse");
}

void Light::SetDiffuse(const Color &)
{
    ThrowNotOverridden("kalvex::Light::SetDiffuse");
}

float Light::Intensity() const
{
    ThrowNotOverridden("kalvex::Light::Intensity");
}

void Light::SetIntensity(float)
{
    ThrowNotOverridden("kalvex::Light::SetIntensity");
}

bool Light::IsLockedToCamera() const
{
    ThrowNotOverridden("kalvex::Light::IsLockedToCamera");
}

void Light::SetLockedToCamera(bool)
{
    ThrowNotOverridden("kalvex::Light::SetLockedToCamera");
}

bool Light::Render()
{
    ThrowNotOverridden("kalvex::Light::Render");
}

Manipulator *Light::GetManipulator()
{
    ThrowNotOverridden("kalvex::Light::GetManipulator");
}

void Light::ValidateShadowMap()
{
    ThrowNotOverridden("kalvex::Light::ValidateShadowMap");
}

Texture *Light::ShadowDepthMap()
{
    // Null tells callers that there is no depth map.
    return nullptr;
}

const Matrix &Light::ShadowMatrix() const
{
    ThrowNotOverridden("kalvex::Light::ShadowMatrix");
}

bool Light::CastShadow()
{
    return false;
}

float Light::ShadowBias()
{
    return 0.0f;
}

Light::LightType Light::Type()
{
    return ltDirectional;
}

void Light::SetAttenuation(float)
{
    // Reading the attenuation gives 0 by default, but changing it needs an override.
    ThrowNotOverridden("kalvex::Light::SetAttenuation");
}

float Light::Attenuation() const
{
    return 0.0f;
}

Matrix Light::LockedToCameraMatrix()
{
    ThrowNotOverridden("kalvex::Light::LockedToCameraMatrix");
}

Image *Light::HDRImage() const
{
    return nullptr;
}

const QString *Light::HDRImageFilename() const
{
    return nullptr;
}

} // namespace kalvex
