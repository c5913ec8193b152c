/*
 * Moves one quad between the topology's separate per-face stores and a fixed-layout record,
 * carrying vertex index, texture-coordinate index and adjacency per corner plus the face ID.
 * Writing back also turns corner flags into face state bits.
 */
#include "StoredQuad.h"

#include "Topology.h"
#include "mesh/StoredFaceIndex.h"

#include <cstddef>

namespace kalvex {

// Four 4-byte corner words from 16 end at 32, where adjacency starts and runs to 48; a shifted
// member stops the build.
static_assert(offsetof(StoredQuad, m_iFaceID) == 4 && offsetof(StoredQuad, m_aCorners) == 16 &&
                  offsetof(StoredQuad, m_aAdjacency) == 32 && offsetof(StoredQuad, m_aTCI) == 48,
              "stored quads are read and written byte for byte");

void StoredQuad::LoadFrom(const Topology &cTopology, unsigned iFace)
{
    unsigned aIndices[4];
    // Checks all four indices before the first write, so a refused one leaves the record
    // unchanged.
    for (unsigned k = 0; k < 4; ++k)
    {
        aIndices[k] = cTopology.QuadIndex(iFace, k);
        detail::RequireStorableIndex(aIndices[k], iFace, "kalvex::StoredQuad::LoadFrom", __FILE__, __LINE__);
    }
    for (unsigned k = 0; k < 4; ++k)
    {
        m_aCorners[k].SetIndex(aIndices[k]);
        m_aTCI[k] = cTopology.QuadTCI(iFace, k);
        m_aAdjacency[k] = cTopology.QuadAdjacency(iFace, k);
    }
    m_iFaceID = cTopology.FaceID(iFace);
}

void StoredQuad::StoreTo(Topology &cTopology, unsigned iFace) const
{
    for (unsigned k = 0; k < 4; ++k)
    {
        cTopology.SetQuadIndex(iFace, k, m_aCorners[k].Index());
        cTopology.SetQuadTCI(iFace, k, m_aTCI[k]);
        cTopology.SetQuadAdjacency(iFace, k, m_aAdjacency[k]);
    }
    cTopology.SetFaceID(iFace, m_iFaceID);

    unsigned char iState = cTopology.FaceState(iFace);
    // Clears just the four bits the flags supply, so the face's other state bits survive.
    iState &= ~(Topology::stateVisible | Topology::stateSelected | Topology::stateActive | Topology::stateMapped);
    if (m_aCorners[0].Flag0())
        iState |= Topology::stateVisible;
    if (m_aCorners[1].Flag0())
        iState |= Topology::stateSelected;
    if (m_aCorners[2].Flag0())
        iState |= Topology::stateActive;
    if (m_aCorners[3].Flag0())
        iState |= Topology::stateMapped;
    cTopology.FaceState(iFace) = iState;
}

} // namespace kalvex
