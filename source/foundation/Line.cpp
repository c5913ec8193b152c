/*
 * Measures the distance to a segment and intersects two lines in the xy plane, both through the
 * form start + t·direction, where t from 0 to 1 spans the segment.
 */
#include "Line.h"

#include <cmath>

namespace kalvex {

Line::Line(const Vector &cStart, const Vector &cEnd)
    : m_cStart(cStart), m_cEnd(cEnd), m_cDirection(cEnd - cStart),
      m_fInverseLengthSquare(1.0f / m_cDirection.LengthSquare())
{
}

float Line::RangeFrom(const Vector &cP) const
{
    const float fT = ((cP - m_cStart) | m_cDirection) * m_fInverseLengthSquare;
    if (fT < 0.0f)
        return cP.DistanceFrom(m_cStart);
    if (fT > 1.0f)
        return cP.DistanceFrom(m_cEnd);
    return cP.DistanceFrom(m_cStart + m_cDirection * fT);
}

Line::IntersectionResult Line::Intersection2D(const Line &cOther, Vector &outPoint, bool bSegmentsOnly) const
{
    const float fEpsilon = 1e-5f;
    const Vector cD1 = m_cEnd - m_cStart;
    const Vector cD2 = cOther.m_cEnd - cOther.m_cStart;
    const float fDenom = cD1.x * cD2.y - cD2.x * cD1.y;
    const Vector cE = m_cStart - cOther.m_cStart;
    const float fNumT = cE.y * cD2.x - cE.x * cD2.y;
    const float fNumU = cE.y * cD1.x - cE.x * cD1.y;
    // A vanishing fDenom means parallel directions; both numerators vanish too only when the lines
    // coincide. For (0,0)-(2,0) and (1,-1)-(1,1), fDenom is 4 and both numerators are 2, so fT =
    // fU = 0.5 and the point is (1,0).
    if (std::fabs(fDenom) < fEpsilon)
        return (std::fabs(fNumT) < fEpsilon && std::fabs(fNumU) < fEpsilon) ? eCoincident : eParallel;
    const float fT = fNumT / fDenom;
    const float fU = fNumU / fDenom;
    // Written so that NaN parameters count as outside.
    if (bSegmentsOnly && !(fT >= 0.0f && fT <= 1.0f && fU >= 0.0f && fU <= 1.0f))
        return eOutsideSegments;
    outPoint.x = m_cStart.x + fT * cD1.x;
    outPoint.y = m_cStart.y + fT * cD1.y;
    return eIntersecting;
}

} // namespace kalvex
