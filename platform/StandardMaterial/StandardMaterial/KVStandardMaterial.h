#pragma once
// The default material of the scene: fixed-function lighting in the object's colour.

#include "AttributeFloatRange.h"
#include "AttributeInstance.h"
#include "Material.h"
#include "Shadercoat/AttributeSurfaceColor.h"

#include <set>
#include <utility>
#include <vector>

namespace kalvex {

/// The material the scene creates by class name for its "Default Material": light 0 with
/// colour material from the drawing colour times a neutral grey, and the tile texture of its
/// first channel for the UV area when it has something to show and shows textures. Where the
/// layered channel class "TextureChannel" is registered, a new material gets one such
/// channel for each name of `s_aChannelNames` ("Diffuse" first), as tree children in that
/// order, so that each can be painted and is saved with the scene; its channels are its tree
/// children that are texture pools. A fresh channel holds only its empty base layer and is not
/// rendered (render mode 0) until something is painted into it. A material read from a scene
/// file has the channels the file holds, no more. Every UV tile is live until
/// `SetTextureTileLive` unloads it. It keeps a "Transparency" attribute (0 to 1, starting at
/// 1) that its scene record stores, and a textures-visible flag. It draws lit in the colour of
/// the scene's lights, unlit while the view's flat lighting is on, and blended over what lies
/// behind while its transparency is below 1. `Deactivate` gives back
/// every OpenGL state `Activate` changed.
///
/// It also carries the shading values that exporters read, which its drawing does not use:
/// the surface colours "Diffuse" (0.8 grey), "Specular" (0.2 grey), "Gloss" (0.3 grey),
/// "Normal Map" (0.5, 0.5, 1: the flat normal), "Bump Map" (black) and "Incandescence"
/// (black), all opaque; "reflectivity" (0) and "envmap" (an image file name, empty). Scene
/// records written before these values existed load with these defaults.
/// Thread-safety: GUI thread only, with the OpenGL context current while drawing.
class KVStandardMaterial : public Material
{
    KALVEX_DECLARE_CLASS(KVStandardMaterial)

public:
    /// Named "Default".
    KVStandardMaterial();
    ~KVStandardMaterial() override;

    /// Makes the channels of `s_aChannelNames` when the class "TextureChannel" is registered.
    void Initialize() override;

    /// False, changing nothing, for a null mesh.
    bool Activate(const Mesh *pMesh, const AxisAlignedBoundingBox &cUVArea, const Color &cColor) override;
    void Deactivate() override;
    float Transparency() const override { return m_fTransparency.Value(); }
    void SetTransparency(float fTransparency) override;
    bool TexturesVisible() const override { return m_bTexturesVisible; }
    void SetTexturesVisible(bool bVisible) override { m_bTexturesVisible = bVisible; }
    /// True only while textures are shown and a channel has something to show: a layer above
    /// its base layer, a tile or a tile file. Fresh channels ask for no UVs.
    bool IsTCNeeded() const override;
    unsigned TextureCount() const override { return ChildTextureCount(); }
    TexturePool *Texture(unsigned iIndex) const override { return ChildTexture(iIndex); }
    /// Unloading moves the cell's tiles of every layer and mask to main memory, not live;
    /// loading makes them live again at the proxy level, on the graphics card where the layer
    /// is shown. The channels re-mix.
    void SetTextureTileLive(const AxisAlignedBoundingBox &cUVArea, bool bLive, int iProxyLevel) override;
    bool IsTextureTileLive(const AxisAlignedBoundingBox &cUVArea) override;
    /// The UV tiles of the channels' layers and masks, each once.
    unsigned TextureTileCount() const override;
    AxisAlignedBoundingBox TextureTileArea(unsigned iIndex) override;
    /// While active, binds the tile texture of the first channel that covers the area.
    void ActivateUVArea(const AxisAlignedBoundingBox &cUVArea) override;
    /// The tree node's part, the transparency, then the shading values. Loading replaces the
    /// channels this material made itself: the file's children are its channels.
    void Serialize(Stream &cStream) override;

    /// The paint channels of a new material, in order; the first one is drawn.
    static constexpr const char *s_aChannelNames[] = {"Diffuse", "Bump Map", "Normal Map", "Incandescence", "Opacity",
                                                      "Vector Displacement Map", "Specular", "Gloss", "Reflection Mask"};

    /// The neutral grey the drawing colour is multiplied by.
    static constexpr float s_fGrey = 0.8f;
    /// The intensity a new light starts with: it lights the surface with its full colour.
    static constexpr float s_fFullIntensity = 0.8f;

    /// The colour the scene's lights give together (each colour × its intensity over the
    /// full intensity, clamped to 1); white without lights.
    static Color SceneLightColour();

private:
    /// Binds and enables the tile texture of the area; false when there is none to show.
    bool BindTile(const AxisAlignedBoundingBox &cUVArea);

    AttributeFloatRange m_fTransparency;
    AttributeSurfaceColor m_cDiffuse{this, QStringLiteral("Diffuse"), Color(0.8f, 0.8f, 0.8f, 1.0f)};
    AttributeSurfaceColor m_cSpecular{this, QStringLiteral("Specular"), Color(0.2f, 0.2f, 0.2f, 1.0f)};
    AttributeSurfaceColor m_cGloss{this, QStringLiteral("Gloss"), Color(0.3f, 0.3f, 0.3f, 1.0f)};
    AttributeSurfaceColor m_cNormalMap{this, QStringLiteral("Normal Map"), Color(0.5f, 0.5f, 1.0f, 1.0f)};
    AttributeSurfaceColor m_cBumpMap{this, QStringLiteral("Bump Map"), Color(0.0f, 0.0f, 0.0f, 1.0f)};
    AttributeSurfaceColor m_cIncandescence{this, QStringLiteral("Incandescence"), Color(0.0f, 0.0f, 0.0f, 1.0f)};
    AttributeInstance<float> m_fReflectivity{this, QStringLiteral("reflectivity"), 0.0f};
    AttributeInstance<QString> m_sEnvironmentMap{this, QStringLiteral("envmap")};
    /// The node identifiers of the channels made at initialisation.
    std::vector<int> m_aOwnChannelIDs;
    /// The UV cells unloaded by `SetTextureTileLive`.
    std::set<std::pair<int, int>> m_aNotLive;
    bool m_bTexturesVisible = true;
    bool m_bActive = false;
};

} // namespace kalvex
