#include "PointCurve.h"

#include <algorithm>

namespace kalvex {

bool PointCurve::Insert(int iIndex, float x, float y)
{
    if (m_iCount >= s_iMaxPoints || iIndex > s_iMaxPoints - 1)
        return false;
    for (int i = 0; i < m_iCount; ++i)
        if (m_aPoints[i].m_fPosition == x)
            return false;
    if (iIndex < 0 || iIndex > m_iCount)
        iIndex = m_iCount;
    std::move_backward(m_aPoints + iIndex, m_aPoints + m_iCount, m_aPoints + m_iCount + 1);
    CurvePoint cPoint(x, y, 0.0f);
    m_aPoints[iIndex] = cPoint;
    ++m_iCount;
    Recalculate();
    return true;
}

void PointCurve::Remove(int iIndex)
{
    if (iIndex < 0 || iIndex >= m_iCount)
        return;
    std::move(m_aPoints + iIndex + 1, m_aPoints + m_iCount, m_aPoints + iIndex);
    --m_iCount;
    Recalculate();
}

void PointCurve::Recalculate()
{
    if (m_iCount <= 0)
        return;
    // Segment i: y(t) = y_i + a1·t + a2·t² meets y_{i+1} at t = 1, so a2 = y_{i+1} − a1 − y_i,
    // and the next segment starts with the slope there, 2·a2 + a1.
    for (int i = 0; i + 1 < m_iCount; ++i)
    {
        CurvePoint &cPoint = m_aPoints[i];
        cPoint.m_fQuadratic = m_aPoints[i + 1].m_fHeight - cPoint.m_fLinear - cPoint.m_fHeight;
        m_aPoints[i + 1].m_fLinear = 2.0f * cPoint.m_fQuadratic + cPoint.m_fLinear;
    }
    CurvePoint &cLast = m_aPoints[m_iCount - 1];
    cLast.m_fQuadratic = -cLast.m_fLinear - cLast.m_fHeight;
}

} // namespace kalvex
