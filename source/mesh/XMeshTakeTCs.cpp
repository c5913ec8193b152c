/*
 * Replaces the texture coordinates and takes the recorded count from them.
 */
#include "mesh/XMesh.h"

void XMesh::TakeTCs(kalvex::Store<kalvex::TC> &aCoordinates)
{
    m_aTC = aCoordinates;
    m_iRecordedTCCount = m_aTC.ItemCount();
    m_bExpandedTCs = false;
}
