#pragma once
// "Create UVs...": ordinary texture coordinates for the active mesh, packed into a number of
// UV tiles the user chooses, at the tile size that uses the texels best.

#include <functional>

namespace kalvex {

class Mesh;

/// Checks the active geometry, asks for the tile count, searches the tile size on a scratch
/// copy of level 0 and lays out level 0 with the best one. Every outcome is a heads-up
/// message or a question box; the mesh keeps its coordinates unless the final layout runs.
void CreateUVsCommand();

namespace ptexcanvas {

/// Asks for the number of UV tiles, 1 to iMaximum starting at 1; false when the user cancels.
using TileCountQuestion = std::function<bool(int iMaximum, int &outTiles)>;
/// Installs the question "Create UVs" asks (empty: the main window's number dialog, which
/// counts as cancelled when no user can answer) and returns the one installed before.
TileCountQuestion InstallTileCountQuestion(TileCountQuestion fQuestion);

/// The faces a user sees: on a triangle mesh the second halves of quads are not counted.
unsigned RealFaceCount(const Mesh &cMesh);
/// The first tile size tried for iFaces faces of 64 × 64 texels in iTiles tiles: 1.2 times
/// the side of a square holding all of them per tile.
int FirstTileSize(unsigned iFaces, int iTiles);

} // namespace ptexcanvas

} // namespace kalvex
