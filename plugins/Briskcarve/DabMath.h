#pragma once
// The normalisation every sculpt computation uses, with a defined answer for vectors too
// short (or not finite) to have a direction.

#include "Geometry.h"
#include "HWVector.h"
#include "Mesh.h"
#include "Transformation.h"
#include "Vector.h"

#include <cmath>

namespace kalvex::detail {

/// Below this squared length a vector has no usable direction: its reciprocal square root
/// would overflow the estimate's range or amplify rounding noise into a direction.
inline constexpr float s_fTinyLengthSquared = 1e-30f;

/// v scaled to unit length with the fast reciprocal square root of `HWVector::Normalize`; the
/// fallback when v is shorter than the tiny length or not finite.
inline Vector NormalizedOr(const Vector &v, const Vector &cFallback)
{
    const float fQ = v.LengthSquare();
    if (!(fQ > s_fTinyLengthSquared) || !std::isfinite(fQ))
        return cFallback;
    HWVector h(v);
    h.Normalize();
    return Vector(h);
}

/// The transformation of the mesh's geometry, or null: local and world space then agree.
inline Transformation *GeometryTransformation(const Mesh *pMesh)
{
    kalvex::Geometry *pGeometry = pMesh->Geometry();
    return pGeometry ? pGeometry->Transformation() : nullptr;
}

inline bool IsFinite(const Vector &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace kalvex::detail
