#pragma once
// The row bookkeeping of a page iterator over an image whose rows are reachable through Data.

#include "ImgTile.h"

#include <cstdint>

namespace kalvex {
class Image;
}

namespace kalvex::detail {

/// Steps through the pages of one image that meet a region. The region is widened to whole
/// pages (128-row and 128-column multiples), clipped to the image and to row 0, and walked
/// from its first row to its end row (exclusive), one page per step. All row arithmetic is
/// done in 64 bits, so regions near the limits of int clip instead of wrapping.
struct ImgPageWalker
{
    /// Reads size and layout from the image once.
    ImgPageWalker(Image &cImage, const ImgTile &cRegion);

    /// The next page's rectangle and first row's address (read or write form of Data); false
    /// when the walk is over. A null address from Data also ends it.
    bool Step(bool bWrite, ImgTile &outPage, void *&outData);

    Image *m_pImage;
    int64_t m_iRow;
    int32_t m_iHeight;
    int32_t m_iWidth;
    bool m_bFragmented;
    bool m_bTiled;
    ImgTile m_cAligned;
    int64_t m_iEndRow;
};

} // namespace kalvex::detail
