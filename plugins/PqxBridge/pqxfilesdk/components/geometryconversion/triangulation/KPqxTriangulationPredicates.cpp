/*
 * Judges points and edges by determinant signs: a point against a triangle, an edge as a possible
 * flip, a point against a circle. The first two count only an exact 0 as on a line, while the
 * circle test takes its tolerance from the caller.
 */
#include "geometryconversion/triangulation/KPqxTriangulationPredicates.h"

#include <cmath>

namespace pqxsdk_2012_0 {

int ClassifyPointInTriangle(const Vec2d &q, const Vec2d &P0, const Vec2d &P1, const Vec2d &P2, bool counterClockwise)
{
    // Side code 2 means right of an edge, which is outside when the corners run counter-clockwise;
    // clockwise corners have their outside at code 1.
    const int lOutward = counterClockwise ? 2 : 1;
    const int s0 = SideOfSegment(q, P0, P1);
    if (s0 == lOutward)
        return 2;
    const int s1 = SideOfSegment(q, P1, P2);
    if (s1 == lOutward)
        return 3;
    const int s2 = SideOfSegment(q, P2, P0);
    if (s2 == lOutward)
        return 4;
    if (s0 == 0 && s1 == 0 && s2 == 0)
        return -1;
    return 1;
}

bool IsEdgeFlippable(const KPqxHalfEdge *e)
{
    if (!e || !e->twin)
        return false;
    const Vec2d A = PointOf(e->origin);
    const Vec2d B = PointOf(e->next->origin);
    const Vec2d C = PointOf(e->prev->origin);
    const Vec2d D = PointOf(e->twin->prev->origin);
    // True just when the codes differ: 1 and 2, or 0 and 1, but not 0 and 0.
    auto lApart = [](int s, int t) { return (s == 0 && t != 0) || (t == 0 && s != 0) || (s != 0 && t != 0 && s != t); };
    return lApart(SideOfSegment(C, A, B), SideOfSegment(D, A, B)) && lApart(SideOfSegment(A, C, D), SideOfSegment(B, C, D));
}

int InCircleTest(const Vec2d &A, const Vec2d &B, const Vec2d &C, const Vec2d &D, double tolerance)
{
    const Vec2d a = A - D;
    const Vec2d b = B - D;
    const Vec2d c = C - D;
    const double la = a.x * a.x + a.y * a.y;
    const double lb = b.x * b.x + b.y * b.y;
    const double lc = c.x * c.x + c.y * c.y;
    // Positive inside: A (1,0), B (0,1), C (-1,0) with D at (0,0) give 0 + 1 + 1 = 2, so the
    // result is 1.
    const double det = lb * (c.x * a.y - c.y * a.x) + la * (c.y * b.x - c.x * b.y) + lc * (a.x * b.y - b.x * a.y);
    if (std::fabs(det) < tolerance)
        return 12;
    if (det < tolerance)
        return 11;
    return 1;
}

} // namespace pqxsdk_2012_0
