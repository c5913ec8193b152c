#pragma once
// Areas of triangles and quads for the face weights of the strong smoothing.

#include "Vector.h"

namespace kalvex {

/// The distance of a from the line through b and c. Three collinear points give no
/// perpendicular; the direction then falls back to (0, 1, 0), so the result is the
/// difference of the y coordinates of a and b.
float PointLineDistance(const Vector &a, const Vector &b, const Vector &c);
/// 0.5 · |b − c| · the distance of a from the line through b and c.
float TriangleArea(const Vector &a, const Vector &b, const Vector &c);
/// The area of the quad split along p0–p2 or along p1–p3, whichever is smaller.
float QuadArea(const Vector &p0, const Vector &p1, const Vector &p2, const Vector &p3);

} // namespace kalvex
