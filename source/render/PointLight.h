#pragma once
// A light at a position, with decay and no shadow.

#include "render/XLight.h"

namespace kalvex {

/// A light shining from its position in all directions, fading with "Light Decay", drawn as
/// a sphere. It never casts shadows, whatever its attributes say.
/// Thread-safety: GUI thread only.
class PointLight : public XLight
{
    Q_DECLARE_TR_FUNCTIONS(PointLight)
    KALVEX_DECLARE_CLASS(PointLight)

public:
    PointLight();
    ~PointLight() override;

    LightType Type() override;
    void ValidateShadowMap() override;
    Texture *ShadowDepthMap() override;
    bool CastShadow() override;
    /// A sphere around the light's position.
    void DrawSymbol() override;
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    QString Info() const override;
};

} // namespace kalvex
