/*
 * Accumulates a neighbour's texture coordinate for each visited face that also uses the centre
 * coordinate, leaving the averaging to the caller.
 */
#include "mesh/TCSmoother.h"

#include "Error.h"
#include "Mesh.h"

namespace kalvex::detail {

TCSmoother::TCSmoother(const Mesh &cMesh) : m_cMesh(cMesh), m_cSum(0.0f, 0.0f)
{
    m_bBorder = false;
    if (!cMesh.HasTC())
        throw new Error(QStringLiteral("Mesh has no texture coordinates"), Error::ecGeneral,
                        "kalvex::detail::TCSmoother::TCSmoother", __FILE__, __LINE__);
}

void TCSmoother::ProcessAdjacentVertex(unsigned iVertex, unsigned iFace)
{
    const bool bQuads = m_cMesh.Type() != Topology::typeTriangle;
    const unsigned iSides = m_cMesh.SideCount();
    bool bFound = false;
    bool bSameShell = false;
    unsigned iCoordinate = 0;
    for (unsigned k = 0; k < iSides; ++k)
    {
        const unsigned iIndex = bQuads ? m_cMesh.QuadIndex(iFace, k) : m_cMesh.TriangleIndex(iFace, k);
        const unsigned iTC = bQuads ? m_cMesh.QuadTCI(iFace, k) : m_cMesh.TriangleTCI(iFace, k);
        if (iIndex == iVertex)
        {
            iCoordinate = iTC;
            bFound = true;
        }
        if (iTC == m_iCentre)
            bSameShell = true;
    }
    // Decided after the loop because the centre may sit on a later corner: with coordinates 7, 9,
    // 4 and centre 4, a vertex at corner 0 yields 7, confirmed only at corner 2. Out-of-range
    // coordinates raise neither sum nor count.
    if (bFound && bSameShell && iCoordinate < m_cMesh.TCCount())
    {
        m_cSum += m_cMesh.VertexTC(iCoordinate);
        ++m_iCount;
    }
}

} // namespace kalvex::detail
