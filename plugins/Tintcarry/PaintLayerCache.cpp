/*
 * Copies the tiles of a paint layer into RGBA images laid out as a grid of UV tiles, then answers
 * colour lookups from that grid. The constructor first measures the area covered by all tiles and
 * then fills the grid, so `Sample` can compute an image index directly from a coordinate. Both
 * must use the same index formula.
 */
#include "Tintcarry/PaintLayerCache.h"

#include "AxisAlignedBoundingBox.h"
#include "Image.h"
#include "Kernel.h"
#include "PixelDescriptor.h"
#include "Texture.h"
#include "TexturePool.h"

#include <algorithm>
#include <cmath>

namespace kalvex {

PaintLayerCache::PaintLayerCache(TexturePool *pLayer)
{
    if (!pLayer)
        return;
    const unsigned iTiles = pLayer->TileCount();
    AxisAlignedBoundingBox cBox;
    bool bAny = false;
    for (unsigned i = 0; i < iTiles; ++i)
    {
        const AxisAlignedBoundingBox cArea = pLayer->TileArea(i);
        // An area whose low edge lies beyond its high edge is empty and must not widen the box;
        // the second pass skips it likewise.
        if (cArea.low.x > cArea.high.x)
            continue;
        if (!bAny)
            cBox = cArea;
        else
        {
            cBox.Extend(cArea.low);
            cBox.Extend(cArea.high);
        }
        bAny = true;
    }
    if (!bAny)
        return;
    m_iFirstColumn = int(std::floor(cBox.low.x));
    m_iFirstRow = int(std::floor(cBox.low.y));
    // Tiles spanning u from 1 to 4 give first column 1 and 4 − 1 = 3 tiles per row.
    m_iTilesPerRow = std::max(1, int(std::ceil(cBox.high.x)) - m_iFirstColumn);
    for (unsigned i = 0; i < iTiles; ++i)
    {
        const AxisAlignedBoundingBox cArea = pLayer->TileArea(i);
        if (cArea.low.x > cArea.high.x)
            continue;
        const int c = int(std::floor(cArea.low.x)), r = int(std::floor(cArea.low.y));
        const bool bInside = c >= m_iFirstColumn && c < m_iFirstColumn + m_iTilesPerRow && r >= m_iFirstRow;
        // With first column 1, first row 0 and 3 tiles per row, the tile at column 2, row 1 gets
        // index 1 + 3 × 1 = 4.
        const size_t iIndex = bInside ? size_t(c - m_iFirstColumn) + size_t(m_iTilesPerRow) * size_t(r - m_iFirstRow) : 0;
        // The grid grows with the highest index met, so no row count is needed; new slots are
        // null.
        if (m_aImages.size() <= iIndex)
            m_aImages.resize(iIndex + 1, nullptr);
        Texture *pTile = pLayer->Tile(i);
        auto *pImage = dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass()));
        if (!pTile || !pImage)
        {
            delete pImage;
            continue;
        }
        // When two tiles land on one index the later one wins, and the earlier image is freed
        // here.
        delete m_aImages[iIndex];
        m_aImages[iIndex] = pImage;
        pTile->CopyTo(pImage, false, nullptr, PixelDescriptor::eRGBA);
    }
}

PaintLayerCache::~PaintLayerCache()
{
    for (Image *pImage : m_aImages)
        delete pImage;
}

Color PaintLayerCache::Sample(float fU, float fV) const
{
    // With the grid above, (2.25, 1.5) is column 2, row 1, hence index 4, read at (0.25, 0.5)
    // inside that image. Flooring, unlike truncation, also puts −0.25 into column −1.
    const float c = std::floor(fU), r = std::floor(fV);
    const long long iIndex = (static_cast<long long>(r) - m_iFirstRow) * m_iTilesPerRow + static_cast<long long>(c) - m_iFirstColumn;
    // A column outside the cached ones would otherwise read a tile of another row.
    const bool bColumnInside = c >= m_iFirstColumn && c < m_iFirstColumn + m_iTilesPerRow;
    if (bColumnInside && iIndex >= 0 && size_t(iIndex) < m_aImages.size())
        if (Image *pImage = m_aImages[size_t(iIndex)]; pImage && !pImage->Tiled() && pImage->ChannelCount() != 0)
            return pImage->ColorAt(std::clamp(fU - c, 0.0f, 1.0f), std::clamp(fV - r, 0.0f, 1.0f));
    return Color(0.0f, 0.0f, 0.0f, 0.0f);
}

} // namespace kalvex
