#pragma once
// Shared pieces of the mesh tests: a mesh whose stores can be inspected and faces whose
// corners show when they move; the memory limit and the error checks come from tests/support.

#include "Mesh.h"
#include "support/ExpectError.h"
#include "support/MemoryLimit.h"

#include <vector>

namespace kalvex::test {

/// The base mesh with its stores in view. Its run-time class is the registered "Mesh".
class InspectableMesh : public Mesh
{
public:
    explicit InspectableMesh(FaceType eType = typeQuad) : Mesh(eType) {}

    const Store<unsigned int> &Indices() const { return m_aIndices; }
    const Store<unsigned int> &TCIndices() const { return m_aTCI; }
    const Store<unsigned int> &Adjacency() const { return m_aAdjacency; }
    const Store<unsigned char> &States() const { return m_aFaceState; }
    const Store<unsigned char> &TempStates() const { return m_aFaceTempState; }
    const Store<unsigned int> &FaceIDs() const { return m_aFaceID; }
    const Store<Vertex> &Vertices() const { return m_aVertices; }
    const Store<TC> &Coordinates() const { return m_aTC; }
    const EventGate &ModifiedGate() const { return m_eModified; }

    /// Item counts of the six face stores, in member order.
    std::vector<uint32_t> FaceStoreCounts() const
    {
        return {m_aTCI.ItemCount(), m_aAdjacency.ItemCount(), m_aIndices.ItemCount(),
                m_aFaceState.ItemCount(), m_aFaceTempState.ItemCount(), m_aFaceID.ItemCount()};
    }
    std::vector<uint32_t> FaceStoreCapacities() const
    {
        return {m_aTCI.Capacity(), m_aAdjacency.Capacity(), m_aIndices.Capacity(),
                m_aFaceState.Capacity(), m_aFaceTempState.Capacity(), m_aFaceID.Capacity()};
    }
};

/// Gives corner k of face f the index iScale·f + k, the texture-coordinate index 2·iScale·f + k
/// and the adjacency 3·iScale·f + k, so that moved or lost faces show.
inline void SetFaceCorners(Topology &cTopology, unsigned f, unsigned iScale)
{
    for (unsigned k = 0; k < cTopology.SideCount(); ++k)
        if (cTopology.SideCount() == 4)
        {
            cTopology.SetQuadIndex(f, k, iScale * f + k);
            cTopology.SetQuadTCI(f, k, 2 * iScale * f + k);
            cTopology.SetQuadAdjacency(f, k, 3 * iScale * f + k);
        }
        else
        {
            cTopology.SetTriangleIndex(f, k, iScale * f + k);
            cTopology.SetTriangleTCI(f, k, 2 * iScale * f + k);
            cTopology.SetTriangleAdjacency(f, k, 3 * iScale * f + k);
        }
}

} // namespace kalvex::test
