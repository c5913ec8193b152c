#pragma once
/// \file PaintLayerCache.h
/// The tiles of one paint layer copied into images by UV tile position, for sampling from the
/// texel pass of a map extraction.

#include "Color.h"
#include "Node.h"

#include <vector>

namespace kalvex {

class Image;
class TexturePool;

/// Tile position (column c, row r) is image (c − first column) + tiles per row × (r − first
/// row); positions no tile fills stay empty. The images are owned.
/// Thread-safety: built on the GUI thread; `Sample` only reads and may run on any thread.
class PaintLayerCache : public Node
{
public:
    /// Copies every tile of the layer into an image of its own.
    explicit PaintLayerCache(TexturePool *pLayer);
    ~PaintLayerCache() override;

    /// The layer's colour at the texture coordinate; transparent black (0, 0, 0, 0) outside
    /// the cached tiles, on an empty position or an image that cannot be read, so nothing is
    /// laid over what lies below the transferred layer there.
    Color Sample(float fU, float fV) const;

    int TilesPerRow() const { return m_iTilesPerRow; }
    int FirstColumn() const { return m_iFirstColumn; }
    int FirstRow() const { return m_iFirstRow; }
    const std::vector<Image *> &Images() const { return m_aImages; }

private:
    int m_iTilesPerRow = 1;
    int m_iFirstColumn = 0;
    int m_iFirstRow = 0;
    std::vector<Image *> m_aImages;
};

} // namespace kalvex
