#pragma once
/// \file Line.h
/// A segment with its direction precomputed, for distances and 2D intersections.

#include "Vector.h"

namespace kalvex {

/// A segment from start to end. The direction and the inverse of its squared length are
/// computed once by the constructor, so `RangeFrom` costs no division. A zero-length line
/// gives infinite or NaN results.
/// Thread-safety: a value; concurrent reads are safe.
class Line
{
public:
    enum IntersectionResult
    {
        eParallel = 0,
        eCoincident = 1,
        eOutsideSegments = 2,
        eIntersecting = 3
    };

    Line(const Vector &cStart, const Vector &cEnd);
    Line(const Line &) = default;
    Line &operator=(const Line &) = default;

    /// Distance from p to the segment (to the nearer end point beyond either end).
    float RangeFrom(const Vector &cP) const;
    /// Intersection of the two lines in the x-y plane. On `eIntersecting` outPoint.x and .y
    /// receive the point; outPoint.z is never written, and nothing is written otherwise.
    /// With bSegmentsOnly, an intersection beyond either segment is `eOutsideSegments`.
    IntersectionResult Intersection2D(const Line &cOther, Vector &outPoint, bool bSegmentsOnly) const;

private:
    Vector m_cStart;
    Vector m_cEnd;
    Vector m_cDirection;               // end − start
    float m_fInverseLengthSquare;      // 1 / |direction|²
};

} // namespace kalvex
