#pragma once
// Shared pieces of the mesh tests: a mesh whose stores can be inspected, a memory limit that
// makes the block registry refuse, and a check of the not-overridden error.

#include "Error.h"
#include "Mesh.h"
#include "app/MemoryAccount.h"

#include <gtest/gtest.h>

#include <functional>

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

/// Lets the block registry accept only iHeadroom more bytes while it lives.
struct MemoryLimitAbove
{
    explicit MemoryLimitAbove(uint64_t iHeadroom) { detail::SetMemoryLimit(detail::RegisteredMemoryTotal() + iHeadroom); }
    ~MemoryLimitAbove() { detail::SetMemoryLimit(~uint64_t(0)); }
    MemoryLimitAbove(const MemoryLimitAbove &) = delete;
    MemoryLimitAbove &operator=(const MemoryLimitAbove &) = delete;
};

/// Runs the call and expects the not-overridden error for the operation on class "Mesh":
/// code 4 and no function, file or line.
inline void ExpectNotOverridden(const std::function<void()> &fCall, const char *pOperation)
{
    try
    {
        fCall();
        ADD_FAILURE() << "no error raised by " << pOperation;
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Code(), Error::ecGeneral) << pOperation;
        EXPECT_EQ(pError->Message(),
                  QStringLiteral("Pure virtual function %1 is not overriden in derived class Mesh").arg(QLatin1String(pOperation)));
        EXPECT_EQ(pError->Function(), nullptr) << pOperation;
        EXPECT_EQ(pError->File(), nullptr) << pOperation;
        EXPECT_EQ(pError->Line(), 0u) << pOperation;
        pError->Discard();
    }
}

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
