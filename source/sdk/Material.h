#pragma once
/// \file Material.h
/// The surface description that geometries refer to.

#include "AxisAlignedBoundingBox.h"
#include "Color.h"
#include "TreeNode.h"

#include <utility>
#include <vector>

namespace kalvex {

class Mesh;
class TexturePool;

/// The interface of materials: prepares the graphics state for drawing a mesh and owns the
/// mesh's paint textures. A geometry refers to one material (and optionally to an override)
/// without owning it; a change of the material's content reaches the geometry as a content
/// event of its material attribute. This base draws nothing: operations with a natural
/// neutral answer give it, every other one raises "Pure virtual function %1 is not overriden
/// in derived class %2" (code 4). UV areas are boxes whose x and y are U and V.
/// Thread-safety: GUI thread only.
class Material : public virtual TreeNode
{
    KALVEX_DECLARE_CLASS(Material)

public:
    /// Kinds of per-vertex data a mesh renderer can feed to a material, exchanged as integer
    /// codes; the codes other than `vdNotUsed` are agreed between renderer and material.
    enum VertexDataUsage : int
    {
        vdNotUsed = 16 ///< the material does not take this kind of data
    };

    /// Builds the tree node only; the base keeps no state of its own.
    Material();
    ~Material() override;

    /// Prepares the graphics state for drawing the mesh in the colour, binding the textures
    /// of the UV tile of the area; false when nothing can be drawn.
    virtual bool Activate(const Mesh *pMesh, const AxisAlignedBoundingBox &cUVArea, const Color &cColor); // slot 15
    /// Undoes what `Activate` set up.
    virtual void Deactivate();                                                     // slot 16
    /// The opacity factor; exactly 1.0 is opaque (the base's answer).
    virtual float Transparency() const;                                            // slot 17
    virtual void SetTransparency(float fTransparency);                             // slot 18
    virtual bool TexturesVisible() const;                                          // slot 19
    virtual void SetTexturesVisible(bool bVisible);                                // slot 20
    /// Whether the material needs texture coordinates; false in the base.
    virtual bool IsTCNeeded() const;                                               // slot 21
    /// Whether the material needs a tangent frame per vertex; false in the base.
    virtual bool IsTNBNeeded() const;                                              // slot 22
    /// The number of texture channels; 0 in the base.
    virtual unsigned TextureCount() const;                                         // slot 23
    /// The texture channel at the index; null in the base.
    virtual TexturePool *Texture(unsigned iIndex) const;                           // slot 24
    /// Loads (bLive) or releases the texture tile covering the area at the proxy level
    /// (0 is full resolution).
    virtual void SetTextureTileLive(const AxisAlignedBoundingBox &cUVArea, bool bLive, int iProxyLevel); // slot 25
    /// Whether that tile is loaded; false in the base.
    virtual bool IsTextureTileLive(const AxisAlignedBoundingBox &cUVArea);         // slot 26
    /// The number of UV tiles that carry textures; 0 in the base.
    virtual unsigned TextureTileCount() const;                                     // slot 27
    /// The UV area of the tile; the empty box in the base.
    virtual AxisAlignedBoundingBox TextureTileArea(unsigned iIndex);               // slot 28
    /// While active, switches the bound textures to those of the tile covering the area.
    virtual void ActivateUVArea(const AxisAlignedBoundingBox &cUVArea);            // slot 29
    /// How the material wants a kind of vertex data delivered; `vdNotUsed` in the base.
    virtual VertexDataUsage MapVertexData(VertexDataUsage eUsage) const;           // slot 30

    /// The unit UV cell (its lower-left corner, rounded down) that a tile area, or a box
    /// starting inside the tile, names.
    static std::pair<int, int> TileCell(const AxisAlignedBoundingBox &cArea);

protected:
    /// For materials that keep their channels as tree children (so that they are saved with
    /// the scene): the children that are texture pools, in child order.
    unsigned ChildTextureCount() const;
    /// The child texture pool at the index; null beyond the count.
    TexturePool *ChildTexture(unsigned iIndex) const;
    /// The pools that hold the tiles of the child channels: each layer of a layered channel
    /// with its masks (the layer's children that are pools), a plain pool itself.
    std::vector<TexturePool *> ChildTilePools() const;
    /// The areas of the tiles of those pools, each UV cell once, in the order first met.
    std::vector<AxisAlignedBoundingBox> ChildTextureTileAreas() const;
};

extern template class AttributePointer<Material>;

} // namespace kalvex
