// The tile table of the scene and the histogram of a read-back ID buffer: what the detection
// run does besides drawing.
#include "Patchstat.h"

#include "Geometry.h"
#include "Kernel.h"
#include "Material.h"
#include "Mesh.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "Texture.h"
#include "TexturePool.h"

#include <algorithm>
#include <cmath>

namespace kalvex {

namespace {

/// Whether the ID pass can draw the geometry: a renderer on its active level, and not locked.
bool IsDrawable(Geometry *pGeometry)
{
    SubdivisionLevel *pLevel = pGeometry->ActiveLevel();
    return pLevel && pLevel->Renderer(1.0f) && !pGeometry->Locked();
}

/// The tile's texel size and video memory over the material's channels.
void MeasureTile(Material &cMaterial, const AxisAlignedBoundingBox &cArea, TileInfo &outTile)
{
    int64_t iMemory = 0;
    for (unsigned c = 0; c < cMaterial.TextureCount(); ++c)
    {
        TexturePool *pPool = cMaterial.Texture(c);
        if (!pPool || pPool->TileCount() == 0)
            continue;
        const int64_t iPerTile = pPool->GPUMemoryUsageInBytes() / int64_t(pPool->TileCount());
        if (const Texture *pTexture = pPool->Tile(cArea, false))
        {
            iMemory += iPerTile;
            outTile.m_iSize = std::max(pTexture->Width(), pTexture->Height());
        }
    }
    outTile.m_iMemoryKB = int32_t(iMemory / 1024);
}

} // namespace

Material *ActiveMaterial(Geometry *pGeometry)
{
    SubdivisionLevel *pLevel = pGeometry ? pGeometry->ActiveLevel() : nullptr;
    Geometry *pOwner = pLevel ? pLevel->Geometry() : nullptr;
    return pOwner ? pOwner->Material() : nullptr;
}

TileTable BuildTileTable()
{
    TileTable cTable;
    cTable.m_aTiles.Add(TileInfo());
    Scene *pScene = Kernel()->Scene();
    if (!pScene)
        return cTable;
    const unsigned iGeometries = pScene->GeometryCount();
    std::vector<bool> aVisited(iGeometries, false);
    uint32_t iNextID = 1;
    for (unsigned g = 0; g < iGeometries; ++g)
    {
        Geometry *pFirst = pScene->Geometry(g);
        Material *pMaterial = aVisited[g] ? nullptr : ActiveMaterial(pFirst);
        if (!pMaterial)
            continue;
        // Every geometry sharing the material draws its tiles under the first one's ID.
        for (unsigned k = g; k < iGeometries; ++k)
        {
            Geometry *pGeometry = pScene->Geometry(k);
            if (ActiveMaterial(pGeometry) != pMaterial)
                continue;
            aVisited[k] = true;
            const bool bDrawable = IsDrawable(pGeometry);
            for (unsigned t = 0; t < pMaterial->TextureTileCount(); ++t)
            {
                const AxisAlignedBoundingBox cArea = pMaterial->TextureTileArea(t);
                if (cArea.low.x > cArea.high.x)
                    continue;
                TileInfo cTile;
                cTile.m_iTile = t;
                cTile.m_cArea = cArea;
                cTile.m_pMaterial = pMaterial;
                cTile.m_iGeometryID = pFirst->ID();
                MeasureTile(*pMaterial, cArea, cTile);
                cTable.m_aTiles.Add(cTile);
                if (bDrawable)
                    cTable.m_aDraws.push_back(TileDraw{iNextID, pGeometry, cArea});
                ++iNextID;
            }
        }
    }
    return cTable;
}

void AccumulateHistogram(const float *pPixels, size_t iPixels, Store<HistogramEntry> &aHistogram,
                         float fConservativeness, bool bMirrored)
{
    const float fEntries = float(aHistogram.ItemCount());
    for (size_t p = 0; p < iPixels; ++p)
    {
        const float fID = pPixels[4 * p];
        // Only a whole number naming an entry counts: anything else would index past the
        // histogram or fold two tiles into one.
        if (!(fID >= 0.0f && fID < fEntries) || fID != std::floor(fID))
            continue;
        HistogramEntry &cEntry = aHistogram[uint32_t(fID)];
        ++cEntry.m_iCount;
        const float g = pPixels[4 * p + 1];
        if (!(g > 0.0f))
            continue;
        const float d = cEntry.m_fDetail;
        cEntry.m_fDetail = bMirrored ? std::min(d, g)
                                     : fConservativeness * std::min(d, g) + (1.0f - fConservativeness) * std::max(d, g);
    }
}

} // namespace kalvex
