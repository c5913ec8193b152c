#pragma once
// Where the viewer stands, seen from a mesh: for tools that face the surface towards it.

namespace kalvex {
class Mesh;
class Vector;
} // namespace kalvex

namespace kalvex::detail {

/// The active camera's position in the local space of the mesh's geometry (world space for a
/// mesh without one); false when the scene has no camera with a transformation.
bool CameraInMesh(const Mesh *pMesh, Vector &outPosition);

} // namespace kalvex::detail
