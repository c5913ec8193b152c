#pragma once
// The walk around one vertex of a mesh, shared by the neighbour enumeration and the kernels
// that need to stop as soon as they know their answer.

#include "Mesh.h"

namespace kalvex::detail {

/// The walk gives up after this many neighbours, so a vertex of a damaged or very irregular
/// mesh (or a ring that never closes) cannot run on without end.
constexpr unsigned s_iMostRingSteps = 17;

/// Walks the ring of vertices joined to the vertex by an edge, starting in the face, calling
/// fVisit(neighbour, face holding the edge) for each; the walk stops early when fVisit
/// returns false. bBorder becomes true as soon as the walk meets an open edge (it is not
/// cleared here). Returns the number of visits; 0 when the vertex is no corner of the face.
/// Reads the mesh only, so walks may run in parallel.
template <class Visit>
unsigned WalkVertexRing(const Mesh &cMesh, unsigned iVertex, unsigned iFace, bool &bBorder, Visit &&fVisit)
{
    const bool bQuads = cMesh.Type() != Topology::typeTriangle;
    const unsigned iSides = cMesh.SideCount();

    unsigned iStartCorner = 0;
    while (iStartCorner < iSides && (bQuads ? cMesh.QuadIndex(iFace, iStartCorner) : cMesh.TriangleIndex(iFace, iStartCorner)) != iVertex)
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
    while (iCount < s_iMostRingSteps)
    {
        unsigned iNeighbour;
        unsigned iSide;
        if (bQuads)
        {
            iNeighbour = cMesh.QuadIndex(iFaceNow, bForward ? (iCorner + 1) % 4 : (iCorner + 3) % 4);
            iSide = bForward ? iCorner : (iCorner + 3) % 4;
        }
        else
        {
            iNeighbour = cMesh.TriangleIndex(iFaceNow, bForward ? (iCorner + 1) % 3 : (iCorner + 2) % 3);
            iSide = bForward ? (iCorner + 2) % 3 : (iCorner + 1) % 3;
        }
        ++iCount;
        if (!fVisit(iNeighbour, iFaceNow))
            break;

        const unsigned iAdjacency = bQuads ? cMesh.QuadAdjacency(iFaceNow, iSide) : cMesh.TriangleAdjacency(iFaceNow, iSide);
        if (iAdjacency & Topology::s_iNoNeighbour)
        {
            bBorder = true;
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

} // namespace kalvex::detail
