/*
 * Holds a light's settings as attributes and turns changes to them into actions. The interface's
 * setters and the constructor store silently, so no reaction follows; changes that arrive in
 * OnNodeEvent first go through the camera lock, then to the transformation, and last to the
 * redraw, manipulator or depth texture that depends on the attribute. SetLockedToCamera joins the
 * two paths by storing silently and then calling OnNodeEvent itself. Render only draws what these
 * reactions have prepared.
 */
#include "render/XLight.h"

#include "Kernel.h"
#include "Manipulator.h"
#include "Texture.h"
#include "foundation/XTransformation.h"
#include "objectmodel/DialogServices.h"
#include "render/SceneViewRequirements.h"

namespace kalvex {

XLight::XLight()
    : m_cDiffuse(this, QStringLiteral("Diffuse")),
      m_fIntensity(this, QStringLiteral("Intensity"), 0.0f, 1.0f, 1.0f, 2),
      m_fDecay(this, QStringLiteral("Light Decay"), 0.0f, 1.0f, 1.0f, 2),
      m_fScale(this, QStringLiteral("Scale"), 0.1f, 10.0f, 1.0f, 2),
      m_bLockedToCamera(this, QStringLiteral("Locked To Camera")),
      m_bShowManipulator(this, QStringLiteral("Show Manipulator")),
      m_bShowLight(this, QStringLiteral("Show Light")),
      m_bCastShadows(this, QStringLiteral("Cast Shadows")),
      m_iLightType(this, QStringLiteral("Light Type")),
      m_fDepthMapBias(this, QStringLiteral("Depth Map Bias"), 0.0f, 6.0f, 1.0f, 2),
      m_iDepthMapResolution(this, QStringLiteral("Depth Map Resolution"))
{
    // Silent stores keep OnNodeEvent's reactions, which reach for the kernel and the
    // transformation, from running while the light is still being built.
    m_cDiffuse.SetValue(Color(1.0f, 1.0f, 1.0f, 1.0f), Attribute::tfSilent);
    m_fIntensity.SetValue(0.8f, Attribute::tfSilent);
    m_fDecay.SetValue(0.0f, Attribute::tfSilent);
    m_fScale.SetValue(1.0f, Attribute::tfSilent);
    // Every kind starts unlocked, so that all lights begin alike.
    m_bLockedToCamera.SetValue(false, Attribute::tfSilent);
    m_bShowManipulator.SetValue(false, Attribute::tfSilent);
    m_bShowLight.SetValue(false, Attribute::tfSilent);
    m_bCastShadows.SetValue(false, Attribute::tfSilent);
    m_bCastShadows.SetCategory(QStringLiteral("Shadows"), false);
    m_iLightType.AddItem(tr("Directional Light"));
    m_iLightType.AddItem(tr("Point Light"));
    // The order of the two items matters: Type() reads index 1 as a point light, and OnNodeEvent
    // reads index 0 as directional.
    m_iLightType.SetValue(0, Attribute::tfSilent);
    m_iLightType.SetVisible(false);
    m_fDepthMapBias.SetValue(6.0f, Attribute::tfSilent);
    m_fDepthMapBias.SetCategory(QStringLiteral("Shadows"), false);
    // Exponents 6 to 12 give seven entries, from "64 x 64" to "4096 x 4096"; the end exponent 13
    // is not included.
    for (int32_t iExponent = m_iFirstExponent; iExponent < m_iEndExponent; ++iExponent)
        m_iDepthMapResolution.AddItem(QStringLiteral("%1 x %2").arg(1 << iExponent).arg(1 << iExponent));
    // Index 3 stands for exponent 6 + 3 = 9, a map of 512 x 512.
    m_iDepthMapResolution.SetValue(3, Attribute::tfSilent);
    m_iDepthMapResolution.SetCategory(QStringLiteral("Shadows"), false);

    // An identity camera matrix means that none is stored yet; IsLockedToCamera and
    // LockedToCameraMatrix test for it.
    m_cCameraMatrix.SetIdentity();
    m_cShadowMatrix.SetIdentity();
    SetName(QStringLiteral("Light"));
}

XLight::~XLight()
{
    // The programs belong to the context object and go with it.
    m_pShaderContext.reset();
    m_pDepthTexture.reset();
    m_pManipulator.reset();
    detail::DialogServices::Current().RemovePropertiesTarget(this);
}

Color XLight::Diffuse()
{
    return m_cDiffuse.Value();
}

void XLight::SetDiffuse(const Color &cColor)
{
    m_cDiffuse.SetValue(cColor, Attribute::tfSilent);
}

float XLight::Intensity() const
{
    return m_fIntensity.Value();
}

void XLight::SetIntensity(float fIntensity)
{
    m_fIntensity.SetValue(fIntensity, Attribute::tfSilent);
}

bool XLight::IsLockedToCamera() const
{
    // The lock can be set without FollowCameraLock, as when Serialize reads a record, so the
    // matrix may still have to be fetched here. This const method can therefore write the mutable
    // m_cCameraMatrix.
    const bool bLocked = m_bLockedToCamera.Value();
    if (bLocked && m_cCameraMatrix.IsIdentity())
        StoreCameraMatrix();
    return bLocked;
}

void XLight::SetLockedToCamera(bool bLocked)
{
    // Unlocking a light that is not locked must do nothing: the unlock step would bake camera
    // motion into the transformation again.
    if (m_bLockedToCamera.Value() == bLocked)
        return;
    m_bLockedToCamera.SetValue(bLocked, Attribute::tfSilent);
    // The new value has to be stored before this call, because FollowCameraLock reads it to choose
    // between locking and unlocking.
    OnNodeEvent(m_bLockedToCamera, etValueChanged);
}

bool XLight::Render()
{
    if (m_bShowLight.Value())
        DrawSymbol();
    // The flag alone is not enough: a silent store can set it without UpdateManipulator having
    // made a manipulator.
    if (m_pManipulator && m_bShowManipulator.Value())
        m_pManipulator->Draw(false);
    return true;
}

Manipulator *XLight::GetManipulator()
{
    return m_pManipulator.get();
}

const Matrix &XLight::ShadowMatrix() const
{
    return m_cShadowMatrix;
}

bool XLight::CastShadow()
{
    return m_bCastShadows.Value();
}

float XLight::ShadowBias()
{
    return m_fDepthMapBias.Value();
}

Light::LightType XLight::Type()
{
    // Index 1 gives a point light and every other index a directional one; this method does not
    // return ltImageBased.
    return m_iLightType.Value() == 1 ? ltPoint : ltDirectional;
}

void XLight::SetAttenuation(float fAttenuation)
{
    m_fDecay.SetValue(fAttenuation, Attribute::tfSilent);
}

float XLight::Attenuation() const
{
    return m_fDecay.Value();
}

void XLight::UpdateManipulator()
{
    // The old manipulator goes first in every case, so hiding leaves a null pointer and a change
    // of type gets one with the right mode.
    m_pManipulator.reset();
    if (!m_bShowManipulator.Value())
        return;
    // Stays -1 for a type the switch does not handle, and then no manipulator is made.
    int iMode = -1;
    switch (Type())
    {
    case ltDirectional:
    case ltImageBased:
        iMode = 2;
        break;
    case ltPoint:
        iMode = 0;
        break;
    }
    if (iMode >= 0)
        m_pManipulator.reset(Manipulator::Create(Transformation(), iMode, 50.0f, Manipulator::None, nullptr));
}

void XLight::DrawSymbol() {}

void XLight::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (eType != etValueChanged)
        return;
    // Runs before the transformation is told of the change, so at unlocking it already holds the
    // baked matrix when its handler is called.
    FollowCameraLock(cAttribute, &XLight::BakeCameraMotion);
    PassOnToTransformation(cAttribute);

    // Attributes are told apart by address, so the reference must be to this light's own member.
    // The lock is not listed because FollowCameraLock redraws by itself.
    if (&cAttribute == &m_fIntensity || &cAttribute == &m_cDiffuse || &cAttribute == &m_bShowLight ||
        &cAttribute == &m_bCastShadows || &cAttribute == &m_fDepthMapBias || &cAttribute == &m_fDecay)
        Redraw();
    else if (&cAttribute == &m_bShowManipulator)
    {
        UpdateManipulator();
        Redraw();
    }
    else if (&cAttribute == &m_iDepthMapResolution)
    {
        CreateShadowTexture();
        Redraw();
    }
    else if (&cAttribute == &m_fScale)
    {
        // The scale has no visible effect here while the symbol is hidden, so no redraw is asked
        // for.
        if (m_bShowLight.Value())
            Redraw();
    }
    else if (&cAttribute == &m_iLightType)
    {
        const bool bDirectional = m_iLightType.Value() == 0;
        // A light that is no longer directional loses its lock silently: no camera motion is
        // baked, and the transformation keeps its matrix.
        if (!bDirectional)
            m_bLockedToCamera.SetValue(false, Attribute::tfSilent);
        m_bLockedToCamera.SetVisible(bDirectional);
        m_fDecay.SetVisible(bDirectional);
        // The manipulator's mode follows Type(), so it is rebuilt, for example from mode 2 to mode
        // 0 for a point light.
        UpdateManipulator();
        Redraw();
    }
}

void XLight::PassOnToTransformation(const Attribute &cAttribute)
{
    if (kalvex::Transformation *pTransformation = Transformation())
        pTransformation->OnNodeEvent(cAttribute, etValueChanged);
}

void XLight::Redraw()
{
    Kernel()->Redraw();
}

void XLight::SetShadowAttributesVisible(bool bVisible)
{
    m_bCastShadows.SetVisible(bVisible);
    m_fDepthMapBias.SetVisible(bVisible);
    m_iDepthMapResolution.SetVisible(bVisible);
}

void XLight::SetName(const QString &sName)
{
    XGroupNode::SetName(sName);
}

void XLight::CheckValidity(DiagnosticLevel eLevel) const
{
    TreeNode::CheckValidity(eLevel);
}

QString XLight::Info() const
{
    // An intensity of 0.8 reads "Intensity: 0.80".
    return tr("Intensity: %1").arg(double(Intensity()), 0, 'f', 2);
}

} // namespace kalvex
