/*
 * Fills the name, range and value of one of two slots; other indices are ignored, and the value is
 * not clamped.
 */
#include "CheckableFloatArray.h"

namespace kalvex {

constinit bool CheckableFloatArray::s_bActive = false;

void CheckableFloatArray::AddElement(int iIndex, const QString &sName, float fMinimum, float fMaximum, float fValue)
{
    if (iIndex != 0 && iIndex != 1)
        return;
    m_aName[iIndex] = sName;
    m_aMinimum[iIndex] = fMinimum;
    m_aMaximum[iIndex] = fMaximum;
    m_aValue[iIndex] = fValue;
}

} // namespace kalvex
