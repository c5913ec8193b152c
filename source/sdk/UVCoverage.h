#pragma once
/// \file UVCoverage.h
/// The texels of a tile that a triangle of a UV layout covers.

#include <functional>

namespace kalvex {

/// Hands every texel of a width × height tile whose centre (x + 0.5, y + 0.5) lies inside the
/// triangle (corners in texel units of the tile) to fRow, one call per row and run:
/// fRow(y, x0, x1) covers the texels x0 ≤ x < x1 of row y, rows rising. Both windings count,
/// edges and corners are inside (two triangles sharing an edge both cover a centre on it),
/// texels outside the tile are left out, and a triangle whose doubled area is below 1e-12 or
/// that has a corner which is no finite number covers nothing. Callers split quads into
/// triangles themselves. Thread-safety: reentrant.
void RasterizeUVTriangle(const float a[2], const float b[2], const float c[2], int iWidth, int iHeight,
                         const std::function<void(int y, int x0, int x1)> &fRow);

} // namespace kalvex
