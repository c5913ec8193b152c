/*
 * Stores the mirror setting as a plane count, a local flag and a list of normals, and converts it
 * to and from one mode number. Mode 0 is off, 1 to 3 are the X, Y and Z axes, 4 to 6 the same axes
 * in local space, and 7 is stored as plane count -1.
 */
#include "MirrorConfiguration.h"

namespace kalvex {

MirrorConfiguration::MirrorConfiguration()
{
    m_aNormals.Add(Vector());
    m_aPositions.Add(Vector());
}

MirrorConfiguration::MirrorConfiguration(const MirrorConfiguration &cOther)
    : m_bLocal(cOther.m_bLocal), m_iPlaneCount(cOther.m_iPlaneCount)
{
    // Copy writes into its argument, so the source is the object it is called on.
    cOther.m_aNormals.Copy(m_aNormals);
    cOther.m_aPositions.Copy(m_aPositions);
}

MirrorConfiguration &MirrorConfiguration::operator=(const MirrorConfiguration &cOther)
{
    if (this != &cOther)
    {
        m_bLocal = cOther.m_bLocal;
        m_iPlaneCount = cOther.m_iPlaneCount;
        cOther.m_aNormals.Copy(m_aNormals);
        cOther.m_aPositions.Copy(m_aPositions);
    }
    return *this;
}

int MirrorConfiguration::MirrorMode() const
{
    if (m_iPlaneCount == 0)
        return 0;
    if (m_iPlaneCount == -1)
        return 7;
    const Vector cNormal = m_aNormals.ItemCount() ? m_aNormals[0] : Vector();
    const int iAxis = cNormal.x != 0.0f ? 1 : cNormal.y != 0.0f ? 2 : 3;
    return (m_bLocal && m_iPlaneCount == 1) ? iAxis + 3 : iAxis;
}

void MirrorConfiguration::SetMirrorMode(int iMode)
{
    m_bLocal = iMode >= 4 && iMode <= 6;
    m_iPlaneCount = iMode == 0 ? 0 : iMode == 7 ? -1 : 1;
    if (m_aNormals.ItemCount() == 0 && !m_aNormals.SetItemCount(1))
        return;
    // Mode 5 gives (5 - 1) % 3 = 1, the Y axis; modes 0 and 7 give -1 and a zero normal.
    const int iAxis = (iMode >= 1 && iMode <= 6) ? (iMode - 1) % 3 : -1;
    m_aNormals[0] = Vector(iAxis == 0 ? 1.0f : 0.0f, iAxis == 1 ? 1.0f : 0.0f, iAxis == 2 ? 1.0f : 0.0f);
}

} // namespace kalvex
