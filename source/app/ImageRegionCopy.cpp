/*
 * Copies a rectangle between images by cutting it to both, then reading it into a temporary buffer
 * and writing it out from there.
 */
#include "app/ImageRegionCopy.h"

#include "Error.h"
#include "Image.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>

namespace kalvex::detail {

void CopyImageRegion(Image &cTarget, const ImgTile &cRegion, Image &cSource, int iSourceX, int iSourceY)
{
    // The region as the source sees it, cut to the source and then to the target.
    ImgTile cFrom(ImgTile(iSourceX, iSourceY, cRegion.width, cRegion.height), cSource.getBounds());
    if (cFrom.isEmpty())
        return;
    const int iShiftX = cRegion.x - iSourceX;
    const int iShiftY = cRegion.y - iSourceY;
    // Example: region x 10, source x -5, width 20. The source cut leaves x 0, width 15; the shift
    // of 15 gives target x 15, and a target 25 wide leaves width 10.
    const ImgTile cTo(ImgTile(cFrom.x + iShiftX, cFrom.y + iShiftY, cFrom.width, cFrom.height), cTarget.getBounds());
    if (cTo.isEmpty())
        return;
    // Moves the target's cut back, so that both rectangles have equal size.
    cFrom = ImgTile(cTo.x - iShiftX, cTo.y - iShiftY, cTo.width, cTo.height);

    const PixelDescriptor cLayout = cSource.getDescriptor().pixel;
    const size_t iBytes = size_t(cLayout.PixelSize()) * size_t(cFrom.width) * size_t(cFrom.height);
    std::unique_ptr<unsigned char[]> pBuffer(new (std::nothrow) unsigned char[std::max<size_t>(iBytes, 1)]);
    if (!pBuffer)
        throw &Error::s_cBadAlloc;
    cSource.getSubTile(cFrom, pBuffer.get(), cFrom, &cLayout);
    cTarget.setSubTile(cTo, pBuffer.get(), cTo, &cLayout);
}

} // namespace kalvex::detail
