#pragma once
// The unit normal of a quad from its four corner positions: the normalised cross product of
// its diagonals (a degenerate quad gives (0, 1, 0)). Every pass that sums vertex normals takes
// it from here, so that their sums agree bit for bit.

#include "Vector.h"

namespace kalvex::detail {

inline Vector UnitQuadNormal(const Vector &p0, const Vector &p1, const Vector &p2, const Vector &p3)
{
    Vector n = (p2 - p0) & (p3 - p1);
    return n.Normalize();
}

} // namespace kalvex::detail
