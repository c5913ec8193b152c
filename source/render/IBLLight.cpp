/*
 * Implements a light that takes its illumination from an image file instead of a direction or
 * position. The constructor hides the attributes that have no use here and selects a default
 * probe; later changes arrive in OnNodeEvent, which redraws for a new intensity or image. The
 * light itself offers no shadow map, and Render draws nothing but the manipulator.
 */
#include "render/IBLLight.h"

#include "Image.h"
#include "Kernel.h"
#include "Manipulator.h"
#include "Stream.h"

#include <memory>

namespace kalvex {
namespace {

// Files of this version and newer hold the light probe's file name.
constexpr int s_iVersionWithProbeFile = 366;

// The patterns of the registered image class, for the file dialog.
QString ImageFilePatterns()
{
    // A temporary image is created through the kernel just to ask it for its patterns, and is
    // deleted on return. If none can be created, or it is not an Image, the filter gets an empty
    // list.
    std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(Image::StaticClass()));
    auto *pImage = dynamic_cast<Image *>(pNode.get());
    return pImage ? pImage->SupportedExtensions(false, true, false, true, QStringLiteral(" ")) : QString();
}

} // namespace

const char *const IBLLight::s_pDefaultProbe = "Textures/Lightprobes/kalvex3PointDefault.tif";

IBLLight::IBLLight() : m_sImageFile(this, QStringLiteral("Image Based Light File"), true)
{
    LoadTemplate(QString(), false);
    m_bShowLight.SetVisible(false);
    m_bShowManipulator.SetValue(false, Attribute::tfSilent);
    m_fDecay.SetVisible(false);
    m_bCastShadows.SetValue(false, Attribute::tfSilent);
    SetShadowAttributesVisible(false);
    m_iLightType.SetValue(ltImageBased, Attribute::tfSilent);
    m_iLightType.SetVisible(false);
    m_cDiffuse.SetVisible(false);
    m_fScale.SetVisible(false);
    m_sImageFile.SetFilter(tr("All image files (%1)").arg(ImageFilePatterns()));
    m_sImageFile.SetValue(QString::fromLatin1(s_pDefaultProbe), Attribute::tfSilent);
    SetName(QStringLiteral("Light 01"));
}

IBLLight::~IBLLight() = default;

Light::LightType IBLLight::Type()
{
    return LightType(m_iLightType.Value());
}

Texture *IBLLight::ShadowDepthMap()
{
    return nullptr;
}

bool IBLLight::Render()
{
    if (m_pManipulator && m_bShowManipulator.Value())
        m_pManipulator->Draw(false);
    return true;
}

const QString *IBLLight::HDRImageFilename() const
{
    return &m_sImageFile.Value();
}

void IBLLight::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (eType != etValueChanged)
        return;
    FollowCameraLock(cAttribute, &IBLLight::UnlockKeepingDirectionOnly);
    // The image file is this class's own attribute and is not passed on to the transformation.
    if (&cAttribute != &m_sImageFile)
        PassOnToTransformation(cAttribute);

    if (&cAttribute == &m_fIntensity || &cAttribute == &m_sImageFile)
        Redraw();
    else if (&cAttribute == &m_bShowManipulator)
    {
        UpdateManipulator();
        Redraw();
    }
}

void IBLLight::Serialize(Stream &cStream)
{
    XLight::Serialize(cStream);
    // The file name follows the base data only from version 366 on. With a stream of version 365
    // it is skipped, so the attribute keeps its present value, which is the default probe in a new
    // light.
    if (!cStream.IsOlderThan(s_iVersionWithProbeFile))
        m_sImageFile.Serialize(cStream);
}

QString IBLLight::Info() const
{
    return tr("Intensity: %1").arg(double(Intensity()), 0, 'f', 2);
}

} // namespace kalvex
