#pragma once
// The names of UV tiles: tiles are the unit squares of UV space, counted from 1 upwards from
// zero and from −1 downwards below it.

#include "AxisAlignedBoundingBox.h"

#include <QtCore/QString>

namespace kalvex {

/// floor(x) + 1 for x at or above zero, floor(x) below it.
int TileIndex(float x);
/// "_u%1_v%2" with the tile indices of u and v.
QString TileSuffix(float u, float v);
/// The file name with the tile suffix of the area's minimum u and v before the extension (the
/// last "." of its last path part), or appended when that part has no extension.
QString InsertTileSuffix(const QString &sFileName, const AxisAlignedBoundingBox &cArea);
/// The whole tiles a UV area spans: its minimum rounded down, its maximum rounded up, the third
/// coordinate 0 to 1, and at least one tile wide and high, so that an area lying on one tile
/// border (v = 0 along the bottom row) still stands for a tile that later areas lie in.
AxisAlignedBoundingBox WholeTileArea(const AxisAlignedBoundingBox &cArea);

} // namespace kalvex
