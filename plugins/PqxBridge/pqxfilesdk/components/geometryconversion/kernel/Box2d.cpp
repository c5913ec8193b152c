/*
 * Implements a 2D box that either is bounded by two corners or stands for the whole plane. Most
 * operations settle the unbounded state first and only then compare coordinates, since the corners
 * of an unbounded box are not real limits. Outcode feeds ClassifySegment, which sorts out segments
 * cheaply before exact tests. The ray test works on parameter ranges per axis, and the triangle
 * test at the end uses separating axes in single precision, independently of Box2d.
 */
#include "geometryconversion/kernel/Box2d.h"

#include "geometryconversion/kernel/GeometryTolerance.h"
#include "geometryconversion/kernel/Interval.h"
#include "geometryconversion/kernel/VectorAlgebra.h"

#include <algorithm>
#include <cmath>

namespace pqxsdk_2012_0 {

Box2d Box2d::FromPoints(const Vec2d &a, const Vec2d &b)
{
    Box2d lBox(a);
    lBox.Extend(b);
    return lBox;
}

Vec2d Box2d::Size() const
{
    if (IsUnbounded())
        return {-1.0, -1.0};
    return maximum - minimum;
}

double Box2d::Area() const
{
    if (IsUnbounded())
        return -1.0;
    const Vec2d s = maximum - minimum;
    return s.x * s.y;
}

void Box2d::Extend(const Vec2d &p)
{
    // The whole plane cannot grow, so a box meant to collect points has to start from a first
    // point and not from the default constructor.
    if (IsUnbounded())
        return;
    minimum.x = std::min(minimum.x, p.x);
    minimum.y = std::min(minimum.y, p.y);
    maximum.x = std::max(maximum.x, p.x);
    maximum.y = std::max(maximum.y, p.y);
}

void Box2d::Extend(const Box2d &other)
{
    if (other.IsUnbounded()) {
        *this = Box2d();
        return;
    }
    if (IsUnbounded())
        return;
    // Adding the two opposite corners is enough, because each axis is widened on its own.
    Extend(other.minimum);
    Extend(other.maximum);
}

void Box2d::Intersect(const Box2d &other)
{
    if (other.IsUnbounded())
        return;
    // The whole plane cut by a box is that box; taking the larger and smaller corners below would
    // mix in the placeholder corners.
    if (IsUnbounded()) {
        *this = other;
        return;
    }
    minimum.x = std::max(minimum.x, other.minimum.x);
    minimum.y = std::max(minimum.y, other.minimum.y);
    maximum.x = std::min(maximum.x, other.maximum.x);
    maximum.y = std::min(maximum.y, other.maximum.y);
}

bool Box2d::Contains(const Vec2d &p, double tol) const
{
    if (IsUnbounded())
        return true;
    return minimum.x - tol <= p.x && p.x <= maximum.x + tol && minimum.y - tol <= p.y && p.y <= maximum.y + tol;
}

bool Box2d::Contains(const Box2d &other, double tol) const
{
    if (IsUnbounded())
        return true;
    // Reached only when this box is bounded, and a bounded box cannot hold the whole plane.
    if (other.IsUnbounded())
        return false;
    return other.minimum.x >= minimum.x - tol && other.maximum.x <= maximum.x + tol &&
           other.minimum.y >= minimum.y - tol && other.maximum.y <= maximum.y + tol;
}

bool Box2d::Overlaps(const Box2d &other, double tol) const
{
    if (IsUnbounded() || other.IsUnbounded())
        return true;
    // Boxes that merely touch do not overlap at tolerance 0: x ranges 0 to 1 and 1 to 2 are
    // separate. A positive tolerance makes near misses count as overlap.
    return !(other.maximum.x <= minimum.x - tol || other.minimum.x >= maximum.x + tol ||
             other.maximum.y <= minimum.y - tol || other.minimum.y >= maximum.y + tol);
}

double Box2d::DistanceTo(const Vec2d &p) const
{
    if (IsUnbounded())
        return 0.0;
    const double dx = OutsideDistance(p.x, minimum.x, maximum.x);
    const double dy = OutsideDistance(p.y, minimum.y, maximum.y);
    return std::sqrt(dx * dx + dy * dy);
}

int Box2d::Outcode(const Vec2d &p) const
{
    // Each side has its own bit, so a point left of and above the box gets 1 + 8 = 9. This expects
    // a bounded box: with minimum above maximum on an axis no point could ever get 0.
    int lCode = 0;
    if (p.x < minimum.x)
        lCode = 1;
    else if (p.x > maximum.x)
        lCode = 2;
    if (p.y < minimum.y)
        lCode += 4;
    else if (p.y > maximum.y)
        lCode += 8;
    return lCode;
}

int Box2d::ClassifySegment(const Vec2d &p, const Vec2d &q) const
{
    const int cp = Outcode(p);
    const int cq = Outcode(q);
    // A shared bit means that both ends lie beyond the same side, so nothing between them can
    // reach the box.
    if ((cp & cq) != 0)
        return 0;
    if (cp == 0 && cq == 0)
        return 1;
    if (cp == 0 || cq == 0)
        return 2;
    // Comparing whole codes, not bits, makes sure that neither end is also off the box on the
    // other axis. From left (1) to right (2) the segment must cross, but from left (1) to below
    // (4) it may cut the corner or pass outside it, which is left as 4.
    if ((cp == 1 && cq == 2) || (cp == 2 && cq == 1) || (cp == 4 && cq == 8) || (cp == 8 && cq == 4))
        return 3;
    return 4;
}

Box2d IntersectWithin(const Box2d &A, const Box2d &B, double tol)
{
    if (A.IsUnbounded())
        return B;
    if (B.IsUnbounded())
        return A;
    const Interval x = IntersectWithin(Interval(A.minimum.x, A.maximum.x), Interval(B.minimum.x, B.maximum.x), tol);
    const Interval y = IntersectWithin(Interval(A.minimum.y, A.maximum.y), Interval(B.minimum.y, B.maximum.y), tol);
    return {{x.minimum, y.minimum}, {x.maximum, y.maximum}};
}

double Distance(const Box2d &A, const Box2d &B)
{
    const double dx = Distance(Interval(A.minimum.x, A.maximum.x), Interval(B.minimum.x, B.maximum.x));
    const double dy = Distance(Interval(A.minimum.y, A.maximum.y), Interval(B.minimum.y, B.maximum.y));
    return std::sqrt(dx * dx + dy * dy);
}

bool EqualWithin(const Box2d &A, const Box2d &B, double tol)
{
    return EqualWithin(A.minimum, B.minimum, tol) && EqualWithin(A.maximum, B.maximum, tol);
}

namespace {

// The entry and exit parameters of the ray through one slab.
void RaySlab(double o, double d, double lo, double hi, double &outEntry, double &outExit)
{
    // The caller passes only a direction component that is not near 0. A negative one reaches the
    // high side first, so the two parameters swap to keep entry at or below exit.
    const double lInverse = 1.0 / d;
    const double a = (lo - o) * lInverse;
    const double b = (hi - o) * lInverse;
    outEntry = lInverse < 0.0 ? b : a;
    outExit = lInverse < 0.0 ? a : b;
}

} // namespace

bool RayHits(const Vec2d &o, const Vec2d &d, const Box2d &box, double tmin, double tmax)
{
    if (box.IsUnbounded())
        return true;
    const double lEpsilon = kGeometryTolerance.epsilon;
    const bool lUseX = !(std::fabs(d.x) < lEpsilon);
    const bool lUseY = !(std::fabs(d.y) < lEpsilon);
    double lEntryX = 0.0, lExitX = 0.0, lEntryY = 0.0, lExitY = 0.0;
    if (lUseX)
        RaySlab(o.x, d.x, box.minimum.x, box.maximum.x, lEntryX, lExitX);
    if (lUseY)
        RaySlab(o.y, d.y, box.minimum.y, box.maximum.y, lEntryY, lExitY);
    if (lUseX && lUseY) {
        // The ray is in the box only while it is in both slabs. For the box from (2, 1) to (4, 3),
        // origin (0, 0) and direction (1, 1), x gives 2 to 4 and y gives 1 to 3, so the ray is
        // inside from 2 to 3.
        if (lEntryX > lExitY || lExitX < lEntryY)
            return false;
        return tmax > std::max(lEntryX, lEntryY) && tmin < std::min(lExitX, lExitY);
    }
    if (lUseX)
        return tmax > lEntryX && tmin < lExitX;
    if (lUseY)
        return tmax > lEntryY && tmin < lExitY;
    // A direction without a usable axis does not move: the ray is its origin.
    return box.Contains(o, 0.0);
}

namespace {

// Whether the projections p and q of two vertices on an edge normal lie beyond the radius.
bool EdgeSeparates(float p, float q, float r)
{
    const float lLow = p < q ? p : q;
    const float lHigh = p < q ? q : p;
    // Strict comparisons, so a triangle that only touches the box is not separated from it.
    return lLow > r || lHigh < -r;
}

float EdgeRadius(const Vec2f &e, const Vec2f &h)
{
    // Half the box's extent along the edge's normal, in the same unnormalised scale as
    // EdgeProjection, so neither needs a square root.
    return std::fabs(e.x) * h.y + std::fabs(e.y) * h.x;
}

float EdgeProjection(const Vec2f &e, const Vec2f &v)
{
    return e.y * v.x - e.x * v.y;
}

} // namespace

bool TriangleOverlaps(const Vec2f &c, const Vec2f &h, const Vec2f &a, const Vec2f &b, const Vec2f &d)
{
    // Moving the box's centre to the origin makes its projection on any axis run from minus to
    // plus one radius.
    const Vec2f A = a - c;
    const Vec2f B = b - c;
    const Vec2f C = d - c;
    if (std::min({A.x, B.x, C.x}) > h.x || std::max({A.x, B.x, C.x}) < -h.x)
        return false;
    if (std::min({A.y, B.y, C.y}) > h.y || std::max({A.y, B.y, C.y}) < -h.y)
        return false;
    const Vec2f E1 = B - A;
    const Vec2f E2 = C - B;
    const Vec2f E3 = A - C;
    // Both ends of an edge project to the same value on its normal, so one end and the opposite
    // corner suffice. With half extents (1, 1) and corners (3, 0), (0, 3), (3, 3), the axis tests
    // pass, but the first edge gives 18 and 9 against a radius of 6, so the triangle misses.
    if (EdgeSeparates(EdgeProjection(E1, C), EdgeProjection(E1, B), EdgeRadius(E1, h)))
        return false;
    if (EdgeSeparates(EdgeProjection(E2, B), EdgeProjection(E2, A), EdgeRadius(E2, h)))
        return false;
    if (EdgeSeparates(EdgeProjection(E3, C), EdgeProjection(E3, B), EdgeRadius(E3, h)))
        return false;
    return true;
}

} // namespace pqxsdk_2012_0
