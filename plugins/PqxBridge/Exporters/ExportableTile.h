#pragma once
// Whether a layer's tile holds pixels that can be written out.

class QString;

namespace kalvex {

class AxisAlignedBoundingBox;
class Texture;

/// False, with the log line that the tile is passed over, for a tile of width or height 0 or
/// of a format that holds no pixels (8 or 9): such a tile was never painted or loaded, so the
/// layer has nothing to export there.
bool ExportableTile(Texture &cTile, const AxisAlignedBoundingBox &cArea, const QString &sLayer);

} // namespace kalvex
