#pragma once
// The placement of a mesh in the world, through the geometry that owns it.

namespace kalvex {
class Mesh;
class Vector;
class Transformation;
} // namespace kalvex

namespace kalvex::detail {

/// The transformation node of the mesh's owner: a subdivision level is a child of its
/// geometry, a group node placed under a transformation. Null for a mesh without an owner or
/// an owner without a transformation.
Transformation *OwnerTransformation(const Mesh *pMesh);

/// The factor by which a vertex normal sum of the mesh is multiplied to give the normal of the
/// scaled surface: 1/s² per axis of the owner's scale (a normal transforms with the inverse
/// transpose, one division more than the positions' multiplication). An axis of scale 0 (a
/// flattened object) is left unscaled instead of giving infinite normals. (1, 1, 1) without
/// a transformation.
Vector NormalScaleFactor(const Mesh *pMesh);

} // namespace kalvex::detail
