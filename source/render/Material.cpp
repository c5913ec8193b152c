/*
 * Provides the fallback behaviour of a material and helpers that look through its child nodes for
 * texture pools. Several queries answer with neutral values, such as a count of 0, a null texture
 * or an empty box, while the setters and the activation calls end in ThrowNotOverridden.
 * ChildTextureCount and ChildTexture see direct children alone, whereas ChildTilePools also opens
 * layer containers. ChildTextureTileAreas builds on the latter and uses TileCell to drop duplicate
 * tiles.
 */
#include "Material.h"

#include "Layer.h"
#include "LayerContainer.h"
#include "TexturePool.h"

#include <cmath>
#include <set>

namespace kalvex {

Material::Material() = default;

Material::~Material() = default;

bool Material::Activate(const Mesh *, const AxisAlignedBoundingBox &, const Color &)
{
    // No return statement follows in this bool method, so ThrowNotOverridden must not come back.
    ThrowNotOverridden("kalvex::Material::Activate");
}

void Material::Deactivate()
{
    ThrowNotOverridden("kalvex::Material::Deactivate");
}

float Material::Transparency() const
{
    return 1.0f;
}

void Material::SetTransparency(float)
{
    ThrowNotOverridden("kalvex::Material::SetTransparency");
}

bool Material::TexturesVisible() const
{
    ThrowNotOverridden("kalvex::Material::TexturesVisible");
}

void Material::SetTexturesVisible(bool)
{
    ThrowNotOverridden("kalvex::Material::SetTexturesVisible");
}

bool Material::IsTCNeeded() const
{
    return false;
}

bool Material::IsTNBNeeded() const
{
    return false;
}

unsigned Material::TextureCount() const
{
    return 0;
}

TexturePool *Material::Texture(unsigned) const
{
    return nullptr;
}

void Material::SetTextureTileLive(const AxisAlignedBoundingBox &, bool, int)
{
    ThrowNotOverridden("kalvex::Material::SetTextureTileLive");
}

bool Material::IsTextureTileLive(const AxisAlignedBoundingBox &)
{
    return false;
}

unsigned Material::TextureTileCount() const
{
    return 0;
}

AxisAlignedBoundingBox Material::TextureTileArea(unsigned)
{
    return AxisAlignedBoundingBox();
}

void Material::ActivateUVArea(const AxisAlignedBoundingBox &)
{
    ThrowNotOverridden("kalvex::Material::ActivateUVArea");
}

Material::VertexDataUsage Material::MapVertexData(VertexDataUsage) const
{
    return vdNotUsed;
}

// Rounds down instead of truncating, so tiles left of or below the origin keep their own cell: a
// low corner of (-0.5, 1.0) gives (-1, 1), where a plain cast would give (0, 1).
std::pair<int, int> Material::TileCell(const AxisAlignedBoundingBox &cArea)
{
    return {int(std::floor(cArea.low.x)), int(std::floor(cArea.low.y))};
}

unsigned Material::ChildTextureCount() const
{
    unsigned iCount = 0;
    for (TreeNode *pChild = FirstChild(); pChild; pChild = pChild->NextSibling())
        if (dynamic_cast<TexturePool *>(pChild))
            ++iCount;
    return iCount;
}

// Counts iIndex down over the pools alone, in the same order and with the same filter as
// ChildTextureCount. With children pool A, another node and pool B, index 1 gives B and index 2
// gives null.
TexturePool *Material::ChildTexture(unsigned iIndex) const
{
    for (TreeNode *pChild = FirstChild(); pChild; pChild = pChild->NextSibling())
        if (auto *pPool = dynamic_cast<TexturePool *>(pChild))
        {
            if (iIndex == 0)
                return pPool;
            --iIndex;
        }
    return nullptr;
}

std::vector<TexturePool *> Material::ChildTilePools() const
{
    std::vector<TexturePool *> aPools;
    for (TreeNode *pChild = FirstChild(); pChild; pChild = pChild->NextSibling())
    {
        auto *pPool = dynamic_cast<TexturePool *>(pChild);
        // A container that is not itself a TexturePool is skipped here together with its layers.
        if (!pPool)
            continue;
        auto *pContainer = dynamic_cast<LayerContainer *>(pChild);
        if (!pContainer)
        {
            aPools.push_back(pPool);
            continue;
        }
        // The container's own pool is left out; the pools of its layers and their masks stand in
        // for it.
        for (unsigned l = 0; l < pContainer->LayerCount(); ++l)
        {
            kalvex::Layer *pLayer = pContainer->Layer(l);
            if (!pLayer)
                continue;
            if (auto *pLayerPool = dynamic_cast<TexturePool *>(pLayer))
                aPools.push_back(pLayerPool);
            // Runs even when the layer is no pool, so its masks are still found.
            for (TreeNode *pMask = pLayer->FirstChild(); pMask; pMask = pMask->NextSibling())
                if (auto *pMaskPool = dynamic_cast<TexturePool *>(pMask))
                    aPools.push_back(pMaskPool);
        }
    }
    return aPools;
}

std::vector<AxisAlignedBoundingBox> Material::ChildTextureTileAreas() const
{
    std::vector<AxisAlignedBoundingBox> aAreas;
    std::set<std::pair<int, int>> aSeen;
    for (TexturePool *pPool : ChildTilePools())
        for (unsigned t = 0; t < pPool->TileCount(); ++t)
        {
            const AxisAlignedBoundingBox cArea = pPool->TileArea(t);
            // The first pool to cover a cell supplies its area; insert reports false for a cell
            // already seen.
            if (aSeen.insert(TileCell(cArea)).second)
                aAreas.push_back(cArea);
        }
    return aAreas;
}

template class AttributePointer<Material>;

} // namespace kalvex
