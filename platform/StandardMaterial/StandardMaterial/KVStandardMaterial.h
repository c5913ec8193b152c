#pragma once
// The default material of the scene: fixed-function lighting in the object's colour.

#include "AttributeFloatRange.h"
#include "Material.h"

namespace kalvex {

/// The material the scene creates by class name for its "Default Material": light 0 with
/// colour material from the drawing colour times a neutral grey, and the tile texture of its
/// first channel for the UV area when it has channels and shows textures. It keeps a
/// "Transparency" attribute (0 to 1, starting at 1) that its scene record stores, and a
/// textures-visible flag. `Deactivate` gives back every OpenGL state `Activate` changed.
/// Thread-safety: GUI thread only, with the OpenGL context current while drawing.
class KVStandardMaterial : public Material
{
    KALVEX_DECLARE_CLASS(KVStandardMaterial)

public:
    KVStandardMaterial();
    ~KVStandardMaterial() override;

    /// False, changing nothing, for a null mesh.
    bool Activate(const Mesh *pMesh, const AxisAlignedBoundingBox &cUVArea, const Color &cColor) override;
    void Deactivate() override;
    float Transparency() const override { return m_fTransparency.Value(); }
    void SetTransparency(float fTransparency) override;
    bool TexturesVisible() const override { return m_bTexturesVisible; }
    void SetTexturesVisible(bool bVisible) override { m_bTexturesVisible = bVisible; }
    /// True only while textures are shown and there is a channel to show.
    bool IsTCNeeded() const override;
    /// While active, binds the tile texture of the first channel that covers the area.
    void ActivateUVArea(const AxisAlignedBoundingBox &cUVArea) override;
    /// The tree node's part, then the transparency.
    void Serialize(Stream &cStream) override;

    /// The neutral grey the drawing colour is multiplied by.
    static constexpr float s_fGrey = 0.8f;

private:
    /// Binds and enables the tile texture of the area; false when there is none to show.
    bool BindTile(const AxisAlignedBoundingBox &cUVArea);

    AttributeFloatRange m_fTransparency;
    bool m_bTexturesVisible = true;
    bool m_bActive = false;
};

} // namespace kalvex
