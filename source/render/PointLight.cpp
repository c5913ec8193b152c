/*
 * Sets the starting attributes of a point light and answers the shadow queries with fixed results
 * that ignore the attributes. Later attribute changes arrive in OnNodeEvent, which passes them to
 * the camera lock and the transformation before it decides whether the view needs a redraw.
 */
#include "render/PointLight.h"

namespace kalvex {

PointLight::PointLight()
{
    // Comes first so that the values set below win over whatever it stores.
    LoadTemplate(QString(), false);
    m_bShowLight.SetValue(false, Attribute::tfSilent);
    m_bShowManipulator.SetValue(false, Attribute::tfSilent);
    m_fDecay.SetValue(0.0f, Attribute::tfSilent);
    m_fDecay.SetVisible(true);
    m_bCastShadows.SetValue(false, Attribute::tfSilent);
    m_bCastShadows.SetCategory(QStringLiteral("Shadows"), false);
    m_fDepthMapBias.SetValue(6.0f, Attribute::tfSilent);
    m_fDepthMapBias.SetMin(0.0f);
    m_fDepthMapBias.SetMax(6.0f);
    m_fDepthMapBias.SetCategory(QStringLiteral("Shadows"), false);
    m_iDepthMapResolution.SetValue(3, Attribute::tfSilent);
    m_iDepthMapResolution.SetCategory(QStringLiteral("Shadows"), false);
    SetShadowAttributesVisible(false);
    m_iLightType.SetValue(1, Attribute::tfSilent);
    m_iLightType.SetVisible(false);
    m_bLockedToCamera.SetValue(false, Attribute::tfSilent);
    m_bLockedToCamera.SetVisible(false);
    SetName(QStringLiteral("Light 01"));
}

PointLight::~PointLight() = default;

Light::LightType PointLight::Type()
{
    return ltPoint;
}

void PointLight::ValidateShadowMap() {}

Texture *PointLight::ShadowDepthMap()
{
    return nullptr;
}

bool PointLight::CastShadow()
{
    return false;
}

void PointLight::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (eType != etValueChanged)
        return;
    FollowCameraLock(cAttribute, &PointLight::UnlockKeepingPosition);
    PassOnToTransformation(cAttribute);

    // Attributes are told apart by address, not by value. A change of m_fScale redraws only while
    // m_bShowLight is on.
    if (&cAttribute == &m_fIntensity || &cAttribute == &m_cDiffuse || &cAttribute == &m_bShowLight ||
        &cAttribute == &m_fDecay)
        Redraw();
    else if (&cAttribute == &m_bShowManipulator)
    {
        // The manipulator must be brought up to date before the redraw that shows its new state.
        UpdateManipulator();
        Redraw();
    }
    else if (&cAttribute == &m_fScale && m_bShowLight.Value())
        Redraw();
}

QString PointLight::Info() const
{
    // Two fixed decimals: an intensity of 1.5 reads "Intensity: 1.50".
    return tr("Intensity: %1").arg(double(Intensity()), 0, 'f', 2);
}

} // namespace kalvex
