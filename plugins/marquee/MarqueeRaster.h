#pragma once
// The distance raster of a marquee: which pixels of the view a polygon covers, and for every
// other pixel the Euclidean distance in pixels to the nearest covered one.

#include "Vector.h"

#include <QtCore/QVector>

#include <cstdint>

namespace kalvex::detail {

/// The value of a cell that no inside pixel reached: a marquee with no pixel centre inside.
inline constexpr float s_fUnreachedDistance = 3.4028235e38f;

/// Fills the raster of width × height cells (rows from the top) for the polygon, whose
/// points are view coordinates (0 to 1, y from the top; z ignored): 0.0 for a pixel whose
/// centre the polygon covers by the even-odd rule of its row, else the distance in pixels to
/// the nearest covered pixel found by propagating pixel positions outward from the covered
/// ones (never below the exact distance; see the tests for its bound). The raster is
/// resized only when its cell count differs. False when no pixel is covered (or the seed
/// list could not grow): every cell then holds `s_fUnreachedDistance`. Width and height are
/// at most 32767.
bool FillMarqueeRaster(const QVector<Vector> &aPolygon, unsigned iWidth, unsigned iHeight, QVector<float> &aRaster);

/// How often `FillMarqueeRaster` resized a raster in this process.
uint64_t MarqueeRasterAllocations();

} // namespace kalvex::detail
