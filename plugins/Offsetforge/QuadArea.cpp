/*
 * Computes a triangle's area from its base and height, and a quad's as the smaller of its two
 * diagonal splits.
 */
#include "QuadArea.h"

#include <algorithm>
#include <cmath>

namespace kalvex {

float PointLineDistance(const Vector &a, const Vector &b, const Vector &c)
{
    const Vector d = c - b;
    const Vector w = a - b;
    // The double cross product is perpendicular to d within the triangle's plane. For a = (1, 3,
    // 0), b = (0, 0, 0), c = (2, 0, 0) it is (0, -12, 0), giving distance 3.
    Vector q = d & (d & w);
    q.Normalize();
    return std::fabs(q | (a - b));
}

float TriangleArea(const Vector &a, const Vector &b, const Vector &c)
{
    return 0.5f * (b - c).Length() * PointLineDistance(a, b, c);
}

float QuadArea(const Vector &p0, const Vector &p1, const Vector &p2, const Vector &p3)
{
    // The two splits differ only when the quad is not flat and convex.
    return std::min(TriangleArea(p0, p1, p2) + TriangleArea(p0, p2, p3),
                    TriangleArea(p0, p1, p3) + TriangleArea(p1, p3, p2));
}

} // namespace kalvex
