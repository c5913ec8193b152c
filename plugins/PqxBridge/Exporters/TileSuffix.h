#pragma once
// The names of UV tiles: tiles are the unit squares of UV space, counted from 1 upwards from
// zero and from −1 downwards below it.

#include <QtCore/QString>

namespace kalvex {

/// floor(x) + 1 for x at or above zero, floor(x) below it.
int TileIndex(float x);
/// "_u%1_v%2" with the tile indices of u and v.
QString TileSuffix(float u, float v);

} // namespace kalvex
