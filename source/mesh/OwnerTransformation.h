#pragma once
// The placement of a mesh in the world, through the geometry that owns it.

namespace kalvex {
class Mesh;
class Transformation;
} // namespace kalvex

namespace kalvex::detail {

/// The transformation node of the mesh's owner: a subdivision level is a child of its
/// geometry, a group node placed under a transformation. Null for a mesh without an owner or
/// an owner without a transformation.
Transformation *OwnerTransformation(const Mesh *pMesh);

} // namespace kalvex::detail
