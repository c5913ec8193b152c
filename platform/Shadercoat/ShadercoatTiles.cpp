#include "Shadercoat/Shadercoat.h"

#include "Texture.h"
#include "TexturePool.h"

#include <algorithm>

namespace kalvex {

namespace {

// Where a texture sits: 1 on the graphics card, 2 in main memory.
constexpr unsigned s_iVideoMemory = 1;
constexpr unsigned s_iMainMemory = 2;

} // namespace

void Shadercoat::SetTextureTileLive(const AxisAlignedBoundingBox &cUVArea, bool bLive, int iProxyLevel)
{
    const std::pair<int, int> cCell = TileCell(cUVArea);
    const auto iProxy = (unsigned char)std::clamp(iProxyLevel, 0, 255);
    for (TexturePool *pPool : ChildTilePools())
        for (unsigned t = 0; t < pPool->TileCount(); ++t)
        {
            kalvex::Texture *pTile = TileCell(pPool->TileArea(t)) == cCell ? pPool->Tile(t) : nullptr;
            if (!pTile)
                continue;
            // A texture moves only while live: it is marked live before it goes up and after
            // it came down. The proxy level is set before the move, so that a tile going to
            // video memory is uploaded once, at its new size.
            if (bLive)
                pTile->SetLive(true);
            if (pTile->getProxyLevel() != iProxy)
                pTile->setProxyLevel(iProxy);
            pTile->SetLocation(bLive ? s_iVideoMemory : s_iMainMemory);
            if (!bLive)
                pTile->SetLive(false);
        }
}

bool Shadercoat::IsTextureTileLive(const AxisAlignedBoundingBox &cUVArea)
{
    const std::pair<int, int> cCell = TileCell(cUVArea);
    for (TexturePool *pPool : ChildTilePools())
        for (unsigned t = 0; t < pPool->TileCount(); ++t)
            if (TileCell(pPool->TileArea(t)) == cCell)
                if (const kalvex::Texture *pTile = pPool->Tile(t); pTile && pTile->Location() == s_iVideoMemory)
                    return true;
    return false;
}

unsigned Shadercoat::TextureTileCount() const
{
    return unsigned(ChildTextureTileAreas().size());
}

AxisAlignedBoundingBox Shadercoat::TextureTileArea(unsigned iIndex)
{
    const std::vector<AxisAlignedBoundingBox> aAreas = ChildTextureTileAreas();
    return iIndex < aAreas.size() ? aAreas[iIndex] : AxisAlignedBoundingBox();
}

} // namespace kalvex
