#pragma once
// The check a base mesh passes before its first subdivision: Catmull-Clark refinement needs
// every pair of faces to share at most one edge. Where two faces share two consecutive
// edges, the vertex between those edges is an interior vertex used by exactly these two
// faces, so the check looks for interior vertices of valence 2.

#include "Store.h"

class XMesh;

namespace kalvex::detail {

/// Empties the three lists, then appends, for every interior vertex of the mesh used by
/// exactly two face corners (ascending by vertex), the vertex, the last face that uses it
/// and its corner in that face. Quads and triangles are walked as stored; a triangle mesh
/// with a polygon list is walked as its polygons. A side without a neighbour makes both of
/// its vertices border vertices. True when a problem vertex was found. Raises the shared
/// out-of-memory error when the temporary tables or the lists cannot be allocated.
/// Thread-safety: reads the mesh only; one call per set of lists at a time.
bool FindSubdivisionProblems(const XMesh &cMesh, Store<unsigned int> &outVertices, Store<unsigned int> &outFaces,
                             Store<unsigned int> &outCorners);

} // namespace kalvex::detail
