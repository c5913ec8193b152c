#pragma once
// Copies a rectangle of one image into another at a different place, which the image's own
// `copyTile` (same coordinates in both images) cannot do.

#include "ImgTile.h"

namespace kalvex {
class Image;
}

namespace kalvex::detail {

/// Copies the pixels of the source starting at (source x, source y) into the target's
/// region, converted to the target's layout. Only what lies inside both images is copied;
/// the rest of the region keeps its pixels.
void CopyImageRegion(Image &cTarget, const ImgTile &cRegion, Image &cSource, int iSourceX, int iSourceY);

} // namespace kalvex::detail
