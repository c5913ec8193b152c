/*
 * Evaluates a piecewise quartic curve in which each point holds the coefficients of the segment
 * starting at it, over a parameter running from 0 to 1.
 */
#include "CurvePoint.h"

namespace kalvex {

float CurvePoint::Evaluate(const CurvePoint *pPoints, int iCount, float fPosition)
{
    if (iCount < 2 || fPosition < pPoints[0].m_fPosition || fPosition > pPoints[iCount - 1].m_fPosition)
        return 0.0f;
    int i = 1;
    // Stops at the first later point beyond the position, so a position equal to an inner point
    // opens that point's segment with t = 0, and the last position gives t = 1.
    while (i < iCount - 1 && !(pPoints[i].m_fPosition > fPosition))
        ++i;
    const CurvePoint &cStart = pPoints[i - 1];
    // Two points at one position leave no segment between them: the first point's height.
    if (pPoints[i].m_fPosition == cStart.m_fPosition)
        return cStart.m_fHeight;
    const float t = (fPosition - cStart.m_fPosition) / (pPoints[i].m_fPosition - cStart.m_fPosition);
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float t4 = t3 * t;
    return cStart.m_fHeight + cStart.m_fLinear * t + cStart.m_fQuadratic * t2 + cStart.m_fCubic * t3 +
           cStart.m_fQuartic * t4;
}

} // namespace kalvex
