#pragma once
// A light from one direction that can cast a shadow map.

#include "render/XLight.h"

namespace kalvex {

/// A light shining along its local −z axis from infinitely far, drawn as four arrows; it can
/// cast a shadow depth map. Its depth texture exists only while it casts shadows.
/// Thread-safety: GUI thread only.
class DirectionalLight : public XLight
{
    Q_DECLARE_TR_FUNCTIONS(DirectionalLight)
    KALVEX_DECLARE_CLASS(DirectionalLight)

public:
    DirectionalLight();
    ~DirectionalLight() override;

    LightType Type() override;
    /// Four arrows, turned like the light, at the world origin.
    void DrawSymbol() override;
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    QString Info() const override;
};

} // namespace kalvex
