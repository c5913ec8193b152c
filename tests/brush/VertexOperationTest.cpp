/*
 * Checks how a vertex operation records vertices and survives the trip through an undo buffer.
 * Records go into the mesh's own m_aModifiedVertices, while flags, targets and segments belong to
 * the operation, so the tests look at both places. Reading back needs a factory installed in
 * OperationBuffer before Pop, which is shared static state and is cleared again afterwards.
 * Hand-built payloads cover a level id that cannot be resolved, and a level registered with the
 * scene covers the one that can.
 */
#include "brush/Operations/VertexOperation.h"

#include "Stream.h"
#include "mesh/MeshTestSupport.h"
#include "support/TestMeshes.h"
#include "objectmodel/OperationBuffer.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/ServiceFixture.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;
using Operations::VertexOperation;

namespace {

/// Writes a hand-built vertex-operation payload under type code 14.
class RawRecord : public Operations::Operation
{
public:
    // Borrowing the code makes the factory build a VertexOperation from these bytes on the way
    // back.
    int TypeCode() const override { return VertexOperation::s_iTypeCode; }
    void Serialize(Stream &cStream) override { cStream.Write(m_aPayload.constData(), uint64_t(m_aPayload.size())); }

    template <class T>
    void Append(const T &tValue)
    {
        // Copies the object's memory as it stands, so T must be trivially copyable and the integer
        // width at the call matters: a flag takes one byte, a count needs int32_t.
        m_aPayload.append(reinterpret_cast<const char *>(&tValue), sizeof(T));
    }

    QByteArray m_aPayload;
};

/// Stores the record into an undo buffer and reads it back as a vertex operation.
std::unique_ptr<VertexOperation> RoundTrip(Operations::Operation &cRecord)
{
    // Declared before the buffer, so the directory is removed only after the buffer on its file is
    // destroyed.
    QTemporaryDir cDir;
    OperationBuffer cBuffer(cDir.filePath(QStringLiteral("undo.tmp")));
    EXPECT_TRUE(cBuffer.Store(&cRecord, false));
    // Pop has only the stored type code to go by, so the factory must be in place first; other
    // codes yield null.
    OperationBuffer::SetOperationFactory([](int iCode) -> Operations::Operation * {
        return iCode == VertexOperation::s_iTypeCode ? new VertexOperation : nullptr;
    });
    // Starts as the opposite of the stored false, so the check below fails if Pop leaves it
    // unwritten.
    bool bJoined = true;
    Node *pNode = cBuffer.Pop(bJoined);
    OperationBuffer::SetOperationFactory(nullptr);
    EXPECT_FALSE(bJoined);
    auto *pOperation = dynamic_cast<VertexOperation *>(pNode);
    EXPECT_NE(pOperation, nullptr);
    // The caller owns the result, which is null if the cast failed.
    return std::unique_ptr<VertexOperation>(pOperation);
}

} // namespace

TEST(VertexOperation, CollectsRecordsInTheMeshBuffer)
{
    auto pMesh = MakeXMesh(Grid(1, 1));
    // A leftover record, there to show that constructing the operation clears the buffer.
    pMesh->m_aModifiedVertices.Add({9, 9, 0.0f, 0.0f, 0.0f});
    VertexOperation cOperation(pMesh.get(), nullptr);
    EXPECT_EQ(cOperation.TypeCode(), 14);
    EXPECT_TRUE(cOperation.PositionsFlag());
    ASSERT_EQ(cOperation.TargetCount(), 1u);
    EXPECT_EQ(cOperation.Target(0).m_pMesh, pMesh.get());
    EXPECT_EQ(cOperation.Target(0).m_pLayerLevel, nullptr);
    // The buffer starts empty for the new operation.
    EXPECT_EQ(pMesh->m_aModifiedVertices.ItemCount(), 0u);

    cOperation.AddVertex(2, Vector(1.0f, 2.0f, 3.0f), 0);
    cOperation.AddVertex(3, Vector(4.0f, 5.0f, 6.0f), 0);
    ASSERT_EQ(pMesh->m_aModifiedVertices.ItemCount(), 2u);
    const ModifiedVertexInfo &cInfo = pMesh->m_aModifiedVertices[1];
    EXPECT_EQ(cInfo.m_iVertex, 3u);
    EXPECT_EQ(cInfo.m_iFace, 0u);
    EXPECT_EQ(Vector(cInfo.x, cInfo.y, cInfo.z), Vector(4.0f, 5.0f, 6.0f));

    // A record that does not fit is dropped; the operation goes on.
    while (pMesh->m_aModifiedVertices.ItemCount() < pMesh->m_aModifiedVertices.Capacity())
        cOperation.AddVertex(0, Vector(), 0);
    const uint32_t iCount = pMesh->m_aModifiedVertices.ItemCount();
    {
        // The buffer is full to its capacity here, so one more record has to allocate. The limit
        // ends with this block.
        MemoryLimitAbove cLimit(0);
        cOperation.AddVertex(1, Vector(), 0);
    }
    EXPECT_EQ(pMesh->m_aModifiedVertices.ItemCount(), iCount);

    // The empty operation has no target and takes nothing.
    VertexOperation cEmpty;
    EXPECT_FALSE(cEmpty.PositionsFlag());
    EXPECT_EQ(cEmpty.TargetCount(), 0u);
    // Without a target there is no buffer to write to; the call only has to return.
    cEmpty.AddVertex(1, Vector(), 0);
}

TEST(VertexOperation, ReadsItsPayloadBack)
{
    auto pMesh = MakeXMesh(Grid(1, 1));
    VertexOperation cOperation(pMesh.get(), nullptr);
    cOperation.AddVertex(2, Vector(1.0f, 2.0f, 3.0f), 0);
    cOperation.Target(0).m_aSegments.Add({1, 4, 0});
    auto pRead = RoundTrip(cOperation);
    ASSERT_NE(pRead, nullptr);
    EXPECT_TRUE(pRead->PositionsFlag());
    // A plain mesh is no level of a scene: its target comes back without a mesh.
    ASSERT_EQ(pRead->TargetCount(), 1u);
    EXPECT_EQ(pRead->Target(0).m_pMesh, nullptr);
    ASSERT_EQ(pRead->Target(0).m_aSegments.ItemCount(), 1u);
    EXPECT_EQ(pRead->Target(0).m_aSegments[0].m_iAnchorVertex, 4);

    // A level that no longer exists: its records are read past, and the next target is
    // still read in place.
    RawRecord cRaw;
    // Flag byte 0 means the records are offsets, not positions, hence the false PositionsFlag
    // below.
    cRaw.m_aPayload.append(char(0));
    cRaw.Append(int32_t(2));
    // Each target begins with level id, layer id and segment count. No scene level has this id
    // here, so the target gets no mesh.
    cRaw.Append(int32_t(0x0105));
    cRaw.Append(int32_t(3));
    cRaw.Append(int32_t(0));
    // Two records follow and must be skipped. Otherwise the next target's level id would be read
    // as 1, the first record's vertex, instead of -1.
    cRaw.Append(int32_t(2));
    cRaw.Append(ModifiedVertexInfo{1, 0, 1.0f, 1.0f, 1.0f});
    cRaw.Append(ModifiedVertexInfo{2, 0, 2.0f, 2.0f, 2.0f});
    cRaw.Append(int32_t(-1));
    cRaw.Append(int32_t(-1));
    cRaw.Append(int32_t(1));
    // The payload ends here: a target stored with level id -1 has no record count after its
    // segments.
    cRaw.Append(Operations::SegmentInfo{0, 7, 3});
    auto pGone = RoundTrip(cRaw);
    ASSERT_NE(pGone, nullptr);
    EXPECT_FALSE(pGone->PositionsFlag());
    ASSERT_EQ(pGone->TargetCount(), 2u);
    EXPECT_EQ(pGone->Target(0).m_pMesh, nullptr);
    EXPECT_EQ(pGone->Target(0).m_aSegments.ItemCount(), 0u);
    ASSERT_EQ(pGone->Target(1).m_aSegments.ItemCount(), 1u);
    EXPECT_EQ(pGone->Target(1).m_aSegments[0].m_iAnchorVertex, 7);
    EXPECT_EQ(pGone->Target(1).m_aSegments[0].m_iAnchorFace, 3);
}

TEST(VertexOperation, RecordsOfALevelComeBackIntoTheLevel)
{
    ServiceFixture cServices;
    XSubdivisionLevel cLevel(1, 4, 0, 0, true);
    // Registering the level under an id is what lets the stored target find its mesh again.
    cServices.m_cScene.AddLevel(&cLevel, 0x0105);
    {
        VertexOperation cOperation(&cLevel, nullptr);
        cOperation.AddVertex(2, Vector(1.0f, 2.0f, 3.0f), 0);
        cOperation.AddVertex(1, Vector(4.0f, 5.0f, 6.0f), 0);
        // Storing and reading empties the buffer in between, as the next stroke would.
        QTemporaryDir cDir;
        OperationBuffer cBuffer(cDir.filePath(QStringLiteral("undo.tmp")));
        ASSERT_TRUE(cBuffer.Store(&cOperation, true));
        // Emptied so that the two records checked at the end can only have come from the stream.
        cLevel.m_aModifiedVertices.SetItemCount(0);
        OperationBuffer::SetOperationFactory([](int iCode) -> Operations::Operation * {
            return iCode == VertexOperation::s_iTypeCode ? new VertexOperation : nullptr;
        });
        bool bJoined = false;
        std::unique_ptr<Node> pNode(cBuffer.Pop(bJoined));
        OperationBuffer::SetOperationFactory(nullptr);
        EXPECT_TRUE(bJoined);
        auto *pRead = dynamic_cast<VertexOperation *>(pNode.get());
        ASSERT_NE(pRead, nullptr);
        ASSERT_EQ(pRead->TargetCount(), 1u);
        // The cast makes both sides Mesh pointers to the same base object.
        EXPECT_EQ(pRead->Target(0).m_pMesh, static_cast<Mesh *>(&cLevel));
    }
    // Both operations are gone by now; the records remain because the level holds them, in the
    // order they were added.
    ASSERT_EQ(cLevel.m_aModifiedVertices.ItemCount(), 2u);
    EXPECT_EQ(cLevel.m_aModifiedVertices[0].m_iVertex, 2u);
    EXPECT_EQ(cLevel.m_aModifiedVertices[1].y, 5.0f);
}
