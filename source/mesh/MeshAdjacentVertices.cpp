// The walk around one vertex of a mesh, used by smoothing, selection and the brushes.

#include "AdjacentVertexEnumerator.h"
#include "Mesh.h"

namespace kalvex {

namespace {

/// The walk gives up after this many neighbours, so a vertex of a damaged or very irregular
/// mesh (or a ring that never closes) cannot run on without end.
constexpr unsigned s_iMostSteps = 17;

} // namespace

unsigned Mesh::EnumerateAdjacentVertices(AdjacentVertexEnumerator *pEnumerator, unsigned iVertex, unsigned iFace) const
{
    pEnumerator->m_bBorder = false;
    const bool bQuads = Type() != typeTriangle;
    const unsigned iSides = SideCount();

    unsigned iStartCorner = 0;
    while (iStartCorner < iSides && (bQuads ? QuadIndex(iFace, iStartCorner) : TriangleIndex(iFace, iStartCorner)) != iVertex)
        ++iStartCorner;
    if (iStartCorner == iSides)
        return 0;

    // Quad side k joins corners k and k + 1; triangle side k lies opposite corner k. Going
    // forward reports the next corner of the face and crosses the edge towards it; going
    // backward reports the previous corner and crosses the edge from it. The neighbour holds
    // the shared edge in the opposite direction, which fixes the vertex's corner there.
    unsigned iFaceNow = iFace;
    unsigned iCorner = iStartCorner;
    bool bForward = true;
    unsigned iCount = 0;
    while (iCount < s_iMostSteps)
    {
        unsigned iNeighbour;
        unsigned iSide;
        if (bQuads)
        {
            iNeighbour = QuadIndex(iFaceNow, bForward ? (iCorner + 1) % 4 : (iCorner + 3) % 4);
            iSide = bForward ? iCorner : (iCorner + 3) % 4;
        }
        else
        {
            iNeighbour = TriangleIndex(iFaceNow, bForward ? (iCorner + 1) % 3 : (iCorner + 2) % 3);
            iSide = bForward ? (iCorner + 2) % 3 : (iCorner + 1) % 3;
        }
        pEnumerator->ProcessAdjacentVertex(iNeighbour, iFaceNow);
        ++iCount;

        const unsigned iAdjacency = bQuads ? QuadAdjacency(iFaceNow, iSide) : TriangleAdjacency(iFaceNow, iSide);
        if (iAdjacency & s_iNoNeighbour)
        {
            pEnumerator->m_bBorder = true;
            if (!bForward)
                break;
            // The forward part ended at a border: report the other part from the start.
            bForward = false;
            iFaceNow = iFace;
            iCorner = iStartCorner;
            continue;
        }
        iFaceNow = iAdjacency / iSides;
        const unsigned iNeighbourSide = iAdjacency % iSides;
        if (bQuads)
            iCorner = bForward ? (iNeighbourSide + 1) % 4 : iNeighbourSide;
        else
            iCorner = bForward ? (iNeighbourSide + 2) % 3 : (iNeighbourSide + 1) % 3;
        if (bForward && iFaceNow == iFace)
            break;
    }
    return iCount;
}

} // namespace kalvex
