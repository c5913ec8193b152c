/*
 * Sets up a directional light's attributes and reacts when one of them changes. OnNodeEvent first
 * lets the camera lock and the transformation see the changed attribute, then recognises it by
 * address and refreshes whatever depends on it: the manipulator, the shadow texture or just the
 * picture. Changes to attributes it does not compare against cause no redraw from here.
 */
#include "render/DirectionalLight.h"

#include "Texture.h"

namespace kalvex {

DirectionalLight::DirectionalLight()
{
    LoadTemplate(QString(), false);
    m_bShowLight.SetValue(false, Attribute::tfSilent);
    m_bShowManipulator.SetValue(false, Attribute::tfSilent);
    m_fDecay.SetValue(0.0f, Attribute::tfSilent);
    m_fDecay.SetVisible(false);
    m_bCastShadows.SetValue(false, Attribute::tfSilent);
    m_bCastShadows.SetCategory(QStringLiteral("Shadows"), false);
    m_fDepthMapBias.SetValue(6.0f, Attribute::tfSilent);
    m_fDepthMapBias.SetMin(0.0f);
    m_fDepthMapBias.SetMax(6.0f);
    m_fDepthMapBias.SetCategory(QStringLiteral("Shadows"), false);
    m_iDepthMapResolution.SetValue(3, Attribute::tfSilent);
    m_iDepthMapResolution.SetCategory(QStringLiteral("Shadows"), false);
    m_iLightType.SetValue(0, Attribute::tfSilent);
    m_iLightType.SetVisible(false);
    SetName(QStringLiteral("Light 01"));
}

DirectionalLight::~DirectionalLight() = default;

Light::LightType DirectionalLight::Type()
{
    return ltDirectional;
}

void DirectionalLight::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (eType != etValueChanged)
        return;
    FollowCameraLock(cAttribute, &DirectionalLight::UnlockKeepingDirectionOnly);
    PassOnToTransformation(cAttribute);

    if (&cAttribute == &m_fIntensity || &cAttribute == &m_cDiffuse || &cAttribute == &m_bShowLight ||
        &cAttribute == &m_fDepthMapBias)
        Redraw();
    else if (&cAttribute == &m_bShowManipulator)
    {
        UpdateManipulator();
        Redraw();
    }
    else if (&cAttribute == &m_iDepthMapResolution)
    {
        // A new resolution needs a new texture only while shadows are cast; otherwise there is
        // none to replace, and the setting simply waits.
        if (m_bCastShadows.Value())
            CreateShadowTexture();
        Redraw();
    }
    else if (&cAttribute == &m_bCastShadows)
    {
        // Switching shadows off releases the texture at once. Switching them on creates nothing
        // here and only asks for a redraw.
        if (!m_bCastShadows.Value())
            DeleteShadowTexture();
        Redraw();
    }
    else if (&cAttribute == &m_fScale && m_bShowLight.Value())
        Redraw();
}

QString DirectionalLight::Info() const
{
    return tr("Intensity: %1").arg(double(Intensity()), 0, 'f', 2);
}

} // namespace kalvex
