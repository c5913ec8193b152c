#pragma once
// A light whose light probe is an image file.

#include "AttributeFilename.h"
#include "render/XLight.h"

namespace kalvex {

/// An image-based light: the renderer lights the scene from the light probe named by
/// "Image Based Light File". It has no symbol and casts no shadow map.
/// Thread-safety: GUI thread only.
class IBLLight : public XLight
{
    Q_DECLARE_TR_FUNCTIONS(IBLLight)
    KALVEX_DECLARE_CLASS(IBLLight)

public:
    /// The light probe that ships with the program, relative to the program's folder.
    static const char *const s_pDefaultProbe;

    IBLLight();
    ~IBLLight() override;

    LightType Type() override;
    Texture *ShadowDepthMap() override;
    /// Only the manipulator: an image-based light has no symbol.
    bool Render() override;
    const QString *HDRImageFilename() const override;
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    void Serialize(Stream &cStream) override;
    QString Info() const override;

    AttributeFilename m_sImageFile;
};

} // namespace kalvex
