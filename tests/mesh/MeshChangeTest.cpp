/*
 * Tests how a mesh remembers the state of vertices before a brush stroke alters them. Adding a
 * vertex copies its old state into a record in the mesh's restore buffer and puts the record's
 * index into the vertex's stroke word; the old word waits in the record until the change finishes.
 * A lookup goes from stroke word to record and must find the same vertex there. The tests follow
 * this link through repeated adds, buffer growth, failed allocation, bulk reservation and
 * concurrent adds, and check the undo step that Finish stores.
 */
#include "MeshChange.h"

#include "EventGate.h"
#include "MeshTestSupport.h"
#include "support/TestMeshes.h"
#include "brush/Operations/VertexOperation.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <QtCore/QDataStream>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// The cast is unchecked, so the mesh must have a "modified" attribute that is an EventGate.
// Callers compare the value before and after a change, not with a fixed number.
int ModifiedCount(XMesh &cMesh)
{
    return static_cast<EventGate *>(cMesh.AttributeByID(QStringLiteral("modified")))->Value();
}

/// Gives every vertex a recognisable stroke word, normal and state.
void MarkVertices(XMesh &cMesh)
{
    for (unsigned v = 0; v < cMesh.VertexCount(); ++v)
    {
        Vertex &cVertex = cMesh.VertexData(v);
        // Starts at 1000 to stay clear of record indices, which count from 0 and reach 250 at most
        // in the tests that use these marks. A word that was not given back is then easy to tell
        // from the original.
        cVertex.m_iStrokeID = 1000 + v;
        cVertex.nx = int16_t(v);
        cVertex.ny = -int16_t(v);
        cVertex.nz = 32767;
        cVertex.m_iState = uint16_t(0x8000 | v);
    }
}

// The caller owns the returned change, while the records live in the mesh, which is why the tests
// can also inspect m_aRestoreBuffer and m_iRecordsInUse there.
std::unique_ptr<MeshChange> Start(XMesh &cMesh)
{
    std::unique_ptr<MeshChange> pChange(cMesh.StartChange());
    EXPECT_NE(pChange, nullptr);
    return pChange;
}

} // namespace

TEST(MeshChange, AddKeepsTheStateFromBeforeTheFirstAdd)
{
    auto pMesh = MakeXMesh(Grid(2, 1));
    MarkVertices(*pMesh);
    const Vector cBefore = pMesh->VertexPosition(4);
    const Vector cNormalBefore = pMesh->VertexNormal(4);
    auto pChange = Start(*pMesh);

    // Vertex 4 carries the marks 1004, (4, -4, 32767) and 0x8004, and the record must hold exactly
    // these.
    MeshChange::VertexChange &cRecord = pChange->Add(4, 1);
    EXPECT_EQ(cRecord.Position(), cBefore);
    EXPECT_EQ(cRecord.m_iStrokeID, 1004u);
    EXPECT_EQ(cRecord.nx, 4);
    EXPECT_EQ(cRecord.ny, -4);
    EXPECT_EQ(cRecord.nz, 32767);
    EXPECT_EQ(cRecord.m_iState, 0x8004);
    EXPECT_EQ(cRecord.m_fStrokeWeight, 0.0f);
    EXPECT_EQ(cRecord.m_iVertex, 4u);
    EXPECT_EQ(cRecord.m_iFace, 1u);
    EXPECT_EQ(cRecord.m_iLayerVertex, 0xFFFFFFFFu);
    // The stroke word now links the vertex to its record.
    EXPECT_EQ(pMesh->VertexStrokeID(4), 0u);
    EXPECT_EQ(pChange->RecordCount(), 1u);

    // The brush moves the vertex and meets it again through another face.
    cRecord.m_fStrokeWeight = 0.25f;
    // Moved after the first Add, so a second snapshot would pick up (9, 9, 9) and lose the
    // position from before the stroke.
    pMesh->SetVertexPosition(4, Vector(9.0f, 9.0f, 9.0f));
    pMesh->SetVertexNormal(4, Vector(1.0f, 0.0f, 0.0f));
    MeshChange::VertexChange &cAgain = pChange->Add(4, 0);
    // The same address means that the second Add found the existing record. Its face stays 1
    // although 0 was passed, and the weight set by the brush is kept.
    EXPECT_EQ(&cAgain, &cRecord);
    EXPECT_EQ(cAgain.Position(), cBefore);
    EXPECT_EQ(cAgain.m_iFace, 1u);
    EXPECT_EQ(cAgain.m_fStrokeWeight, 0.25f);
    EXPECT_EQ(pChange->RecordCount(), 1u);

    EXPECT_EQ(pChange->OriginalPosition(4), cBefore);
    EXPECT_EQ(pChange->OriginalNormal(4), cNormalBefore);
    EXPECT_EQ(pMesh->VertexOriginalPosition(4), cBefore);
    // An untouched vertex answers its current state.
    EXPECT_EQ(&pChange->OriginalPosition(3), &pMesh->VertexPosition(3));
    EXPECT_EQ(&pMesh->VertexOriginalPosition(3), &pMesh->VertexPosition(3));
    EXPECT_EQ(pChange->OriginalNormal(3), pMesh->VertexNormal(3));
    // The first flag asks for an undo step, the second marks that step as chained to an earlier
    // one.
    pChange->Finish(false, false);
}

TEST(MeshChange, StrokeWordOfAnotherRecordMeansNoRecord)
{
    auto pMesh = MakeXMesh(Grid(2, 1));
    auto pChange = Start(*pMesh);
    pChange->Add(0, 0);
    pChange->Add(1, 0);
    // Vertex 5's stroke word happens to be 0, a record index that belongs to vertex 0.
    pMesh->SetVertexStrokeID(5, 0);
    pMesh->SetVertexPosition(5, Vector(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(pChange->OriginalPosition(5), Vector(5.0f, 0.0f, 0.0f));
    MeshChange::VertexChange &cRecord = pChange->Add(5, 1);
    EXPECT_EQ(cRecord.m_iVertex, 5u);
    // The coincidental 0 is saved like any other stroke word, while the mesh's word becomes 2, the
    // index of the third record.
    EXPECT_EQ(cRecord.m_iStrokeID, 0u);
    EXPECT_EQ(pChange->RecordCount(), 3u);
    EXPECT_EQ(pMesh->VertexStrokeID(5), 2u);
    // And a stroke word at or above the count is no record either.
    pMesh->SetVertexStrokeID(4, 3);
    EXPECT_EQ(&pChange->OriginalPosition(4), &pMesh->VertexPosition(4));
    pChange->Finish(false, false);
}

TEST(MeshChange, FinishGivesBackTheStrokeWordsAndStoresOneUndoStep)
{
    // Each case finishes a change with or without records, with or without an undo step.
    struct Case
    {
        const char *m_pName;
        // Deliberately unsorted in the cases below, so record order and vertex order differ and
        // the final loop can tell them apart.
        std::vector<unsigned> m_aVertices;
        bool m_bRecordUndo;
        bool m_bChained;
    };
    const Case aCases[] = {
        {"three records, undo, first of a stroke", {5, 1, 3}, true, false},
        {"three records, undo, chained", {5, 1, 3}, true, true},
        {"three records, no undo", {5, 1, 3}, false, false},
        {"no records, undo", {}, true, false},
        {"no records, no undo", {}, false, false},
    };
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pName);
        // A new fixture for each case, so m_aStores holds just the steps stored by this case.
        ServiceFixture cServices;
        auto pMesh = MakeXMesh(Grid(2, 1));
        MarkVertices(*pMesh);
        const unsigned iVersion = pMesh->Version();
        const int iModified = ModifiedCount(*pMesh);
        auto pChange = Start(*pMesh);
        for (unsigned v : cCase.m_aVertices)
        {
            pChange->Add(v, v % 2);
            // Shifts z by 1 after the record is made; the check at the end subtracts the same
            // offset to get the position the record should hold.
            pMesh->AddVertexPosition(v, Vector(0.0f, 0.0f, 1.0f));
        }

        pChange->Finish(cCase.m_bRecordUndo, cCase.m_bChained);
        for (unsigned v = 0; v < pMesh->VertexCount(); ++v)
            EXPECT_EQ(pMesh->VertexStrokeID(v), 1000 + v) << v;
        EXPECT_EQ(pChange->RecordCount(), 0u);
        EXPECT_EQ(pMesh->m_iRecordsInUse, 0u);
        EXPECT_EQ(pMesh->m_iSavedLayerPositions, 0u);
        // Counts one modification per finished change, even without records, unlike the version
        // below.
        EXPECT_EQ(ModifiedCount(*pMesh), iModified + 1);
        // Content changes are reported only when a vertex was recorded.
        EXPECT_EQ(pMesh->Version(), iVersion + (cCase.m_aVertices.empty() ? 0 : 1));
        // The buffer keeps its room for the next stroke.
        EXPECT_EQ(pMesh->m_aRestoreBuffer.Capacity(), 250u);

        const auto &aStores = cServices.m_cInterface.m_aStores;
        if (!cCase.m_bRecordUndo)
        {
            EXPECT_TRUE(aStores.empty());
            continue;
        }
        ASSERT_EQ(aStores.size(), 1u);
        EXPECT_TRUE(aStores[0].m_bStored);
        EXPECT_TRUE(aStores[0].m_bClearOther);
        EXPECT_FALSE(aStores[0].m_bExecute);
        EXPECT_EQ(aStores[0].m_bChained, cCase.m_bChained);
        // [tag][type 14][positions flag 1][1 target][level -1][layer -1][0 segments][length]: a
        // plain mesh is no level of a scene, so its records cannot be written by level.
        const QByteArray &aRecord = aStores[0].m_aRecord;
        // 26 bytes: the tag, the 4-byte type, then 17 for the flag byte and four 4-byte integers,
        // and the 4-byte length.
        ASSERT_EQ(aRecord.size(), 1 + 4 + 17 + 4);
        EXPECT_EQ(aRecord[0], char(cCase.m_bChained ? 1 : 0));
        int32_t aInts[5];
        // Copied with memcpy because the integers start at offsets 1 and 6, which are not aligned
        // for int32_t.
        std::memcpy(&aInts[0], aRecord.constData() + 1, 4);
        EXPECT_EQ(aInts[0], Operations::VertexOperation::s_iTypeCode);
        EXPECT_EQ(aRecord[5], char(1));
        std::memcpy(&aInts[1], aRecord.constData() + 6, 16);
        EXPECT_EQ(aInts[1], 1);
        EXPECT_EQ(aInts[2], -1);
        EXPECT_EQ(aInts[3], -1);
        EXPECT_EQ(aInts[4], 0);
        int32_t iLength = 0;
        std::memcpy(&iLength, aRecord.constData() + aRecord.size() - 4, 4);
        // The length at the end counts the whole record, itself included: 26.
        EXPECT_EQ(iLength, aRecord.size());
        // The operation's records: (vertex, face, position before the stroke), in record order.
        ASSERT_EQ(pMesh->m_aModifiedVertices.ItemCount(), cCase.m_aVertices.size());
        // Finish has already emptied the restore buffer here, so the positions for undo are read
        // from the mesh's separate list of modified vertices.
        for (unsigned i = 0; i < cCase.m_aVertices.size(); ++i)
        {
            const ModifiedVertexInfo &cInfo = pMesh->m_aModifiedVertices[i];
            const unsigned v = cCase.m_aVertices[i];
            EXPECT_EQ(cInfo.m_iVertex, v);
            EXPECT_EQ(cInfo.m_iFace, v % 2);
            EXPECT_EQ(Vector(cInfo.x, cInfo.y, cInfo.z), pMesh->VertexPosition(v) - Vector(0.0f, 0.0f, 1.0f));
        }
    }
}

TEST(MeshChange, RestoreBufferGrowsToTwicePlusOne)
{
    auto pMesh = MakeXMesh(Grid(16, 16)); // 289 vertices
    auto pChange = Start(*pMesh);
    // Fills the initial room of 250 exactly, so the next Add is the one that must grow the buffer,
    // to 2 × 250 + 1 = 501.
    for (unsigned v = 0; v < 250; ++v)
        pChange->Add(v, 0);
    EXPECT_EQ(pMesh->m_aRestoreBuffer.Capacity(), 250u);
    pChange->Add(250, 0);
    EXPECT_EQ(pMesh->m_aRestoreBuffer.Capacity(), 501u);
    EXPECT_EQ(pChange->RecordCount(), 251u);
    EXPECT_EQ(pChange->Record(250).m_iVertex, 250u);
    // Record 0 was written before the growth, so this shows that growing keeps the earlier
    // records.
    EXPECT_EQ(pChange->OriginalPosition(0), pMesh->VertexPosition(0));
    pChange->Finish(false, false);
}

TEST(MeshChange, AddThatCannotGrowRaisesTheSharedErrorAndWritesNothing)
{
    auto pMesh = MakeXMesh(Grid(16, 16));
    auto pChange = Start(*pMesh);
    for (unsigned v = 0; v < 250; ++v)
        pChange->Add(v, 0);
    const uint32_t iStrokeID = pMesh->VertexStrokeID(260);
    {
        // Holds until the end of the block, so the Finish below runs without the limit.
        MemoryLimitAbove cLimit(0);
        try
        {
            pChange->Add(260, 0);
            ADD_FAILURE() << "no error";
        }
        catch (Error *pError)
        {
            // The error is thrown as a pointer to one static object. The address identifies it,
            // and it is handed to Discard because a static object must not be deleted.
            EXPECT_EQ(pError, &Error::s_cBadAlloc);
            EXPECT_EQ(pError->Code(), Error::ecOutOfMemory);
            pError->Discard();
        }
        // A vertex already recorded needs no room.
        EXPECT_EQ(pChange->Add(7, 0).m_iVertex, 7u);
    }
    EXPECT_EQ(pChange->RecordCount(), 250u);
    EXPECT_EQ(pMesh->m_aRestoreBuffer.Capacity(), 250u);
    // Had the word been set before the growth failed, it would hold 250, an index with no record
    // behind it.
    EXPECT_EQ(pMesh->VertexStrokeID(260), iStrokeID);
    pChange->Finish(false, false);
}

// Records made in bulk after one made by Add: each slot becomes the record it was filled
// for, in slot order, found only once counted; Finish gives every stroke word back. Room that
// cannot be made raises the shared error and changes nothing.
TEST(MeshChange, ReservedRecordsCountInSlotOrderOnceCounted)
{
    auto pMesh = MakeXMesh(Grid(16, 16));
    MarkVertices(*pMesh);
    auto pChange = Start(*pMesh);
    // Takes index 0, so reserved slot s has to become record 1 + s; slot 2, filled first, ends up
    // as record 3.
    pChange->Add(9, 2);
    pChange->ReserveRecords(3);
    // Filled out of order, as threads would.
    pChange->MakeReserved(2, 40, 7);
    pChange->MakeReserved(0, 11, 5);
    pChange->MakeReserved(1, 3, 6);
    EXPECT_FALSE(pChange->HasRecord(11)) << "not counted yet";
    // The reserved records join the count here, 1 + 3 = 4. Until then their indices lie at or past
    // the count, so lookups ignore them.
    pChange->CountReserved(3);
    ASSERT_EQ(pChange->RecordCount(), 4u);
    const unsigned aVertices[] = {9, 11, 3, 40}, aFaces[] = {2, 5, 6, 7};
    for (unsigned r = 0; r < 4; ++r)
    {
        const MeshChange::VertexChange &cRecord = pChange->Record(r);
        EXPECT_EQ(cRecord.m_iVertex, aVertices[r]) << r;
        EXPECT_EQ(cRecord.m_iFace, aFaces[r]) << r;
        EXPECT_EQ(cRecord.m_iStrokeID, 1000 + aVertices[r]) << r;
        EXPECT_EQ(cRecord.m_iLayerVertex, MeshChange::s_iNoLayerVertex) << r;
        EXPECT_EQ(pMesh->VertexStrokeID(aVertices[r]), r) << r;
        // Adding a counted vertex again returns its record, whichever way the record was made.
        EXPECT_EQ(&pChange->Add(aVertices[r], 0), &pChange->Record(r)) << r;
    }
    {
        MemoryLimitAbove cLimit(0);
        const unsigned iCapacity = pMesh->m_aRestoreBuffer.Capacity();
        try
        {
            // 4 + 1000 records exceed the capacity of 250, so this call has to allocate and hits
            // the limit.
            pChange->ReserveRecords(1000);
            ADD_FAILURE() << "no error";
        }
        catch (Error *pError)
        {
            EXPECT_EQ(pError, &Error::s_cBadAlloc);
            pError->Discard();
        }
        EXPECT_EQ(pMesh->m_aRestoreBuffer.Capacity(), iCapacity);
    }
    EXPECT_EQ(pChange->RecordCount(), 4u);
    pChange->Finish(false, false);
    for (const unsigned v : aVertices)
        EXPECT_EQ(pMesh->VertexStrokeID(v), 1000 + v);
}

TEST(MeshChange, OnlyConcreteMeshesStartChanges)
{
    InspectableMesh cPlain;
    // A null result is the answer for a mesh type that supports no changes, so callers that may
    // hold such a mesh have to check for it.
    EXPECT_EQ(cPlain.StartChange(), nullptr);
}

TEST(MeshChange, ThreadSafeAddGivesEachVertexOneRecord)
{
    // 8 threads add overlapping vertex sets in different orders while the buffer grows.
    auto pMesh = MakeXMesh(Grid(60, 60)); // 3721 vertices
    const unsigned iVertices = pMesh->VertexCount();
    std::atomic<unsigned> iMade{0};
    std::vector<std::thread> aThreads;
    // The thread number is captured by value because the loop changes it while the threads run.
    for (unsigned t = 0; t < 8; ++t)
        aThreads.emplace_back([&, t] {
            std::vector<unsigned> aOrder;
            // Even threads visit every vertex, odd threads just the odd ones. Each vertex is thus
            // added by at least four threads, and odd vertices by all eight.
            for (unsigned v = t % 2; v < iVertices; v += 1 + t % 2)
                aOrder.push_back(v);
            // Seeded with the thread number: the orders differ between threads but repeat from run
            // to run.
            std::shuffle(aOrder.begin(), aOrder.end(), std::mt19937(t));
            for (unsigned v : aOrder)
            {
                bool bMade = false;
                // Counts the calls that created a record; a call that finds another thread's
                // record also returns it, with bMade false.
                if (pMesh->AddChangeThreadSafe(v, t, bMade) && bMade)
                    ++iMade;
            }
        });
    // The checks below read the mesh's fields without locking, so every thread must have ended
    // first.
    for (std::thread &cThread : aThreads)
        cThread.join();

    EXPECT_EQ(iMade.load(), iVertices);
    ASSERT_EQ(pMesh->m_iRecordsInUse, iVertices);
    std::vector<int> aRecords(iVertices, 0);
    for (unsigned i = 0; i < iVertices; ++i)
    {
        const unsigned v = pMesh->m_aRestoreBuffer[i].m_iVertex;
        ASSERT_LT(v, iVertices);
        ++aRecords[v];
        // Checks the link in both directions: record i names vertex v, and v's stroke word names
        // record i. The buffer grew on the way from 250 through 501, 1003 and 2007 to 4015.
        EXPECT_EQ(pMesh->VertexStrokeID(v), i);
    }
    EXPECT_EQ(std::count(aRecords.begin(), aRecords.end(), 1), int(iVertices));
    EXPECT_FALSE(XMesh::s_bRestoreOutOfMemory);
    // No MeshChange was started here, so the mesh itself is told to end the change.
    pMesh->EndChange();
}

TEST(MeshChange, ThreadSafeAddReportsAFailedGrowthThroughTheSharedFlag)
{
    auto pMesh = MakeXMesh(Grid(16, 16));
    bool bMade = true;
    for (unsigned v = 0; v < 250; ++v)
        ASSERT_NE(pMesh->AddChangeThreadSafe(v, 0, bMade), nullptr);
    {
        MemoryLimitAbove cLimit(0);
        // Failure is reported by a null result and the static flag, where MeshChange::Add throws
        // the shared error. bMade was left true by the adds above, so the call must have cleared
        // it.
        EXPECT_EQ(pMesh->AddChangeThreadSafe(250, 0, bMade), nullptr);
        EXPECT_FALSE(bMade);
        EXPECT_TRUE(XMesh::s_bRestoreOutOfMemory);
        // A vertex with a record is answered without growing, and clears nothing.
        StoredVertexInfo *pRecord = pMesh->AddChangeThreadSafe(3, 0, bMade);
        ASSERT_NE(pRecord, nullptr);
        EXPECT_EQ(pRecord->m_iVertex, 3u);
        EXPECT_FALSE(bMade);
        EXPECT_TRUE(XMesh::s_bRestoreOutOfMemory);
    }
    EXPECT_EQ(pMesh->m_iRecordsInUse, 250u);
    // The same vertex succeeds once the limit is gone, and this successful growth clears the flag.
    // As the flag is static, it would otherwise stay set for other meshes as well.
    ASSERT_NE(pMesh->AddChangeThreadSafe(250, 4, bMade), nullptr);
    EXPECT_TRUE(bMade);
    EXPECT_FALSE(XMesh::s_bRestoreOutOfMemory);
    EXPECT_EQ(pMesh->m_aRestoreBuffer.Capacity(), 501u);
    EXPECT_EQ(pMesh->m_aRestoreBuffer[250].m_iFace, 4u);
    pMesh->EndChange();
}
