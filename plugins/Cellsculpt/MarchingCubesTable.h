#pragma once
// The marching-cubes tables in the voxel volume's corner and edge numbering.
//
// Corner b of the cell with lowest grid point (i, j, k) lies at (i, j, k) +
// s_aCornerOffset[b]; edge e runs from corner s_aEdgeCorners[e][0] to
// s_aEdgeCorners[e][1] along axis s_aEdgeAxis[e] (0 = i, 1 = j, 2 = k). Bit b
// of a cell's code is set when the field is positive (inside the solid) at
// corner b.

#include <cstdint>

namespace kalvex::cellsculpt {

extern const int s_aCornerOffset[8][3];
extern const uint8_t s_aEdgeCorners[12][2];
extern const uint8_t s_aEdgeAxis[12];
/// Up to five triangles of three edge indices per cell code, unused entries
/// 255. Each triangle winds counter-clockwise seen from outside the solid.
extern const uint8_t s_aTriangleTable[256][15];
/// The number of triangles of each cell code (0 to 5).
extern const uint8_t s_aTriangleCount[256];

} // namespace kalvex::cellsculpt
