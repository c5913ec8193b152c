#pragma once
// Carrying points and directions between a mesh's local space and world space.

#include "Geometry.h"
#include "Mesh.h"
#include "Transformation.h"
#include "Vector.h"

namespace kalvex::bakeworks {

/// The mesh's geometry placement; null (the identity) for a mesh without geometry or
/// transformation.
inline const Transformation *PlacementOf(const Mesh *pMesh)
{
    const Geometry *pGeometry = pMesh ? pMesh->Geometry() : nullptr;
    return pGeometry ? pGeometry->Transformation() : nullptr;
}

/// A point (w = 1) or a direction (w = 0) of the mesh's local space in world space.
inline Vector ToWorld(const Mesh *pMesh, const Vector &cV, float fW)
{
    const Transformation *pPlacement = PlacementOf(pMesh);
    return pPlacement ? pPlacement->TransformToWorld(cV, fW) : cV;
}

/// A point (w = 1) or a direction (w = 0) of world space in the mesh's local space.
inline Vector ToLocal(const Mesh *pMesh, const Vector &cV, float fW)
{
    const Transformation *pPlacement = PlacementOf(pMesh);
    return pPlacement ? pPlacement->TransformToLocal(cV, fW) : cV;
}

/// The determinant of the frame's axes (X · (Y × Z)); frames nearer flat than this give no
/// coordinates.
inline float FrameVolume(const Vector &X, const Vector &Y, const Vector &Z)
{
    return X | (Y & Z);
}
inline constexpr float s_fFlatFrame = 1e-12f;

} // namespace kalvex::bakeworks
