/*
 * Moves one triangle between the topology's per-face stores and a fixed-layout record, and
 * rebuilds four face state bits from corner flags when writing back.
 */
#include "StoredTriangle.h"

#include "Topology.h"
#include "mesh/StoredFaceIndex.h"

#include <cstddef>

namespace kalvex {

// Each three-word array takes 12 bytes: 16 to 28, 28 to 40, 40 to 52, where the padding begins.
static_assert(offsetof(StoredTriangle, m_iFaceID) == 4 && offsetof(StoredTriangle, m_aCorners) == 16 &&
                  offsetof(StoredTriangle, m_aAdjacency) == 28 && offsetof(StoredTriangle, m_aTCI) == 40 &&
                  offsetof(StoredTriangle, m_iPadding) == 52,
              "stored triangles are read and written byte for byte");

void StoredTriangle::LoadFrom(const Topology &cTopology, unsigned iFace)
{
    unsigned aIndices[3];
    // A separate pass, because an index refused at corner 2 must not leave corners 0 and 1 already
    // overwritten.
    for (unsigned k = 0; k < 3; ++k)
    {
        aIndices[k] = cTopology.TriangleIndex(iFace, k);
        detail::RequireStorableIndex(aIndices[k], iFace, "kalvex::StoredTriangle::LoadFrom", __FILE__, __LINE__);
    }
    for (unsigned k = 0; k < 3; ++k)
    {
        m_aCorners[k].SetIndex(aIndices[k]);
        m_aTCI[k] = cTopology.TriangleTCI(iFace, k);
        m_aAdjacency[k] = cTopology.TriangleAdjacency(iFace, k);
    }
    m_iFaceID = cTopology.FaceID(iFace);
}

void StoredTriangle::StoreTo(Topology &cTopology, unsigned iFace) const
{
    for (unsigned k = 0; k < 3; ++k)
    {
        cTopology.SetTriangleIndex(iFace, k, m_aCorners[k].Index());
        cTopology.SetTriangleTCI(iFace, k, m_aTCI[k]);
        cTopology.SetTriangleAdjacency(iFace, k, m_aAdjacency[k]);
    }
    cTopology.SetFaceID(iFace, m_iFaceID);

    unsigned char iState = cTopology.FaceState(iFace);
    // The remaining bits, such as the fake-triangle mark, keep the topology's value.
    iState &= ~(Topology::stateVisible | Topology::stateSelected | Topology::stateActive | Topology::stateMapped);
    // Three corners hold four states, so corners 0 and 1 carry two flags each and corner 2 none.
    // The second flag of corner 0 means active, not selected.
    if (m_aCorners[0].Flag0())
        iState |= Topology::stateVisible;
    if (m_aCorners[0].Flag1())
        iState |= Topology::stateActive;
    if (m_aCorners[1].Flag0())
        iState |= Topology::stateSelected;
    if (m_aCorners[1].Flag1())
        iState |= Topology::stateMapped;
    cTopology.FaceState(iFace) = iState;
}

} // namespace kalvex
