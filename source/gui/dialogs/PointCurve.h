#pragma once
// The falloff curve of older brush files: up to 64 points joined by parabolas.

#include "CurvePoint.h"

namespace kalvex {

/// A count and 64 point records in increasing order of x. Each segment is a parabola
/// through its two points whose slope continues from the segment before; the slope at the
/// first point is kept as it is. Laid out as the files store it.
/// Thread-safety: none; one owner at a time.
class PointCurve
{
public:
    static constexpr int s_iMaxPoints = 64;

    /// The height at x through `CurvePoint::Evaluate`: 0 outside the first and last point
    /// or with fewer than two points.
    float Value(float x) const { return CurvePoint::Evaluate(m_aPoints, m_iCount, x); }

    /// Inserts {x, y, 0, 0, 0, 0} at the index (below 0: at the end; beyond the count: at
    /// the end) and recomputes the coefficients. False, changing nothing, when the curve is
    /// full, the index exceeds 63, or a point already lies at x (the segment between them
    /// would have no width).
    bool Insert(int iIndex, float x, float y);
    /// Removes the point at the index and recomputes the coefficients; other indices are
    /// ignored.
    void Remove(int iIndex);
    /// Recomputes the coefficients a2 of every point and a1 of all but the first.
    void Recalculate();

    int m_iCount = 0;
    CurvePoint m_aPoints[s_iMaxPoints];
};

} // namespace kalvex
