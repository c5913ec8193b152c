#pragma once
// The texture coordinate under a picked point of a face, for picking colours from a mesh's
// paint texture. Thread-safety: pure functions.

#include "TC.h"
#include "Vector.h"

#include <array>

namespace kalvex::colour {

/// The coordinate at `p` on the triangle (a, b, c) whose corners carry (ta, tb, tc), weighted by
/// the areas (Heron's formula) of the triangles that `p` makes with the opposite sides. Rounding
/// never gives a negative radicand; a degenerate triangle gives corner 0's coordinate.
TC TriangleTexCoord(const std::array<Vector, 3> &aCorners, const std::array<TC, 3> &aTC, const Vector &p);

/// The coordinate at `p` on the quad split into the triangles (0, 1, 2) and (0, 2, 3): the one
/// that holds the point, weighted by signed areas, else the nearer one.
TC QuadTexCoord(const std::array<Vector, 4> &aCorners, const std::array<TC, 4> &aTC, const Vector &p);

} // namespace kalvex::colour
