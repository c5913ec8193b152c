/*
 * Tests the sparse data a sculpt layer keeps for one level: finished records, sorted by mesh
 * vertex and counted, and pending ones gathered during an edit. An edit asks for a vertex's record
 * index, stores an offset through it, which may move the mesh at once, and then merges the pending
 * records into the finished ones. The finished records can also be added to the level as a whole,
 * shown as a mask, or streamed. Most tests use a fixture that wires one entry to a level, a layer
 * and a recording renderer without any geometry.
 */
#include "Error.h"
#include "Map.h"
#include "MeshChange.h"
#include "MeshRenderer.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "objectmodel/StreamTestSupport.h"
#include "subdivision/InstanceSuffix.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"

#include "MeshTestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <random>
#include <utility>
#include <vector>

using kalvex::Error;
using kalvex::Vector;
using kalvex::test::ByteWriter;
using kalvex::test::ExpectError;
using kalvex::test::ExpectOutOfMemory;

namespace {

/// Records the change notifications a level gives its renderers.
class SpyRenderer : public kalvex::MeshRenderer
{
public:
    void OnVertexPositionChange(unsigned iVertex, unsigned iSecond) override { m_aPositions.emplace_back(iVertex, iSecond); }
    void OnVertexStateChange(unsigned iVertex, unsigned iSecond) override { m_aStates.emplace_back(iVertex, iSecond); }

    // Kept in call order. A change to the whole level arrives as one pair of all-ones values, a
    // change to a single vertex as its index and 0.
    std::vector<std::pair<unsigned, unsigned>> m_aPositions;
    std::vector<std::pair<unsigned, unsigned>> m_aStates;
};

/// A level of iVertices vertices at (v, 0, 0), a sculpt layer holding one entry of level data
/// for it (the layer owns the entry), and a renderer on the level.
struct LevelData
{
    explicit LevelData(unsigned iVertices = 20, float fTransparency = 1.0f)
    {
        m_cLevel.SetVertexCount(iVertices);
        for (unsigned v = 0; v < iVertices; ++v)
            m_cLevel.SetVertexPosition(v, Vector(float(v), 0.0f, 0.0f));
        m_cLevel.m_aRenderers.Add(&m_cRenderer);
        // The entry was allocated by its member initializer before this body runs. From here on
        // the layer owns it, so the fixture never deletes it.
        m_cLayer.m_pLevelData = m_pData;
        m_pData->m_pLevel = &m_cLevel;
        m_pData->m_pLayer = &m_cLayer;
        m_pData->m_fTransparency = fTransparency;
    }
    // The level's list holds the address of a member of this fixture, so it is emptied before the
    // level and the renderer are destroyed.
    ~LevelData() { m_cLevel.m_aRenderers.Clear(); }

    /// Finished records for the (vertex, mask) pairs, in the order given.
    void SetRecords(const std::vector<std::pair<unsigned, float>> &aRecords)
    {
        // The count is set first because it resets vertices and masks. Nothing is sorted here: a
        // test that searches or merges must pass ascending vertices.
        m_pData->SetVertexCount(unsigned(aRecords.size()));
        for (unsigned i = 0; i < aRecords.size(); ++i)
            m_pData->SetVertexData(i, aRecords[i].first, aRecords[i].second);
    }
    std::vector<unsigned> Vertices() const
    {
        // Finished records only; pending ones have to be checked through their own array.
        std::vector<unsigned> aVertices;
        for (const LayerLevel::VertexData &cRecord : m_pData->m_aRecords)
            aVertices.push_back(cRecord.m_iVertex);
        return aVertices;
    }

    // Declared first and so destroyed last: the services outlive the level and the layer.
    kalvex::test::ServiceFixture m_cServices;
    SpyRenderer m_cRenderer;
    XSubdivisionLevel m_cLevel;
    Layer3D m_cLayer;
    LayerLevel *m_pData = new LayerLevel();
};

// The same bits are the index of pending record 0. After a lookup that may create a record this
// value therefore means a record, and after a plain search it means none.
constexpr unsigned s_iNone = ~0u;

// Checks the class table and that each class's factory makes an object of exactly that class,
// since streams and the node tree find classes by name.
TEST(LayerRegistry, LayerClassesAreRegisteredWithTheirNamesAndVersions)
{
    const struct
    {
        const char *pName;
        const char *pDisplayName;
        const char *pParent;
        int iFileVersion;
    } aRows[] = {
        {"Layer", "Layer", "TreeNode", 0},
        {"LayerContainer", "Layer Container", "TreeNode", 0},
        {"XLayer", "xlayer", "Layer", 0},
        {"XLayerContainer", "xlayercontainer", "LayerContainer", 1},
        {"LayerMeshData", "Layer Mesh Data", "TreeNode", 0},
        {"Layer3D", "layer3d", "XLayer", 1},
        {"LayerLevel", "layerlevel", "LayerMeshData", 0},
    };
    for (const auto &cRow : aRows)
    {
        const kalvex::ClassDesc *pClass = kalvex::ClassDesc::ByName(cRow.pName);
        ASSERT_NE(pClass, nullptr) << cRow.pName;
        EXPECT_EQ(pClass->DisplayName(), cRow.pDisplayName);
        EXPECT_EQ(pClass->Parent(0)->Name(), cRow.pParent) << cRow.pName;
        // Each of these classes has a single parent, so a second one must not exist.
        EXPECT_EQ(pClass->Parent(1), nullptr) << cRow.pName;
        EXPECT_EQ(pClass->Version(), 0) << cRow.pName;
        // The file version is separate from the class version, which is 0 throughout.
        EXPECT_EQ(pClass->FileVersion(), cRow.iFileVersion) << cRow.pName;
        kalvex::Node *pNode = pClass->CreateInstances(1);
        ASSERT_NE(pNode, nullptr);
        EXPECT_EQ(pNode->RuntimeClass(), pClass);
        delete pNode;
    }
}

TEST(LayerLevel, ConstructionLeavesEverythingEmpty)
{
    LayerLevel cData;
    EXPECT_EQ(cData.m_pNext, nullptr);
    EXPECT_EQ(cData.m_pLevel, nullptr);
    EXPECT_EQ(cData.m_pLayer, nullptr);
    EXPECT_EQ(cData.VertexCount(), 0u);
    EXPECT_EQ(cData.m_aPending.ItemCount(), 0u);
    // Without a level there is no mesh, and asking must answer null rather than fail.
    EXPECT_EQ(cData.Mesh(), nullptr);
    EXPECT_EQ(std::string(cData.m_aRecords.Name()), "layer data");
    EXPECT_EQ(std::string(cData.m_aPending.Name()), "temporary layer data");
}

// One index type covers both arrays: finished record n is n, pending record n is ~n, so pending 0,
// 1 and 2 are −1, −2 and −3 when read as signed.
TEST(LayerLevel, LayerVertexIndexSearchesFinishedRecordsAndMakesPendingOnes)
{
    LevelData d;
    EXPECT_EQ(d.m_pData->LayerVertexIndex(4, false), s_iNone) << "empty data, no create";
    EXPECT_EQ(d.m_pData->LayerVertexIndex(4, true), s_iNone) << "pending record 0 is -1";
    EXPECT_EQ(d.m_pData->LayerVertexIndex(9, true), ~1u) << "pending record 1 is -2";
    EXPECT_EQ(d.m_pData->VertexCount(), 0u);
    ASSERT_NE(d.m_pData->Record(~1u), nullptr);
    EXPECT_EQ(d.m_pData->Record(~1u)->m_iVertex, 9u);
    EXPECT_EQ(d.m_pData->Record(~1u)->m_fMask, 1.0f);
    // Two pending records exist, so the index of a third names nothing and gives null.
    EXPECT_EQ(d.m_pData->Record(~2u), nullptr);

    LevelData f;
    f.SetRecords({{2, 1.0f}, {5, 1.0f}, {9, 1.0f}, {14, 1.0f}, {17, 1.0f}});
    // Covers the first and last record, the ones between, and misses before the first, in two gaps
    // and after the last.
    const std::pair<unsigned, unsigned> aLookups[] = {{2, 0}, {5, 1}, {9, 2}, {14, 3}, {17, 4},
                                                      {0, s_iNone}, {3, s_iNone}, {10, s_iNone}, {19, s_iNone}};
    for (const auto &[iVertex, iExpected] : aLookups)
        EXPECT_EQ(f.m_pData->LayerVertexIndex(iVertex, false), iExpected) << "vertex " << iVertex;
    EXPECT_EQ(f.m_pData->m_aPending.ItemCount(), 0u);
    EXPECT_EQ(f.m_pData->LayerVertexIndex(14, true), 3u) << "a finished record is found, not made";
    // A vertex without a finished record gets a pending one, here the first, so the index is ~0.
    EXPECT_EQ(f.m_pData->LayerVertexIndex(3, true), s_iNone);
    EXPECT_EQ(f.m_pData->m_aPending.ItemCount(), 1u);
}

TEST(LayerLevel, LayerVertexIndexRaisesOutOfMemoryWhenPendingRecordsCannotGrow)
{
    LevelData d;
    d.m_pData->LayerVertexIndex(1, true);
    const uint32_t iCapacity = d.m_pData->m_aPending.Capacity();
    // Pending records are not searched: each creating lookup appends another, even for the same
    // vertex. That fills the array exactly to its capacity, so the next call must allocate.
    for (uint32_t i = d.m_pData->m_aPending.ItemCount(); i < iCapacity; ++i)
        d.m_pData->LayerVertexIndex(1, true);
    kalvex::test::MemoryLimitAbove cLimit(0);
    kalvex::test::LogCapture cLog; // the refused block's report
    ExpectOutOfMemory([&] { d.m_pData->LayerVertexIndex(2, true); });
    // The failed call must not count a record it could not store.
    EXPECT_EQ(d.m_pData->m_aPending.ItemCount(), iCapacity) << "no record made";
}

TEST(LayerLevel, FinishChangesMergesPendingRecordsInOrder)
{
    struct Case
    {
        const char *pWhat;
        std::vector<std::pair<unsigned, float>> aFinished;
        std::vector<std::pair<unsigned, float>> aPending; // vertex and mask
        std::vector<std::pair<unsigned, float>> aMerged;
    };
    // In the second case the pending vertices 4, 1, 4 sort to 1, 4, 4 with the two 4s in the order
    // made (masks 0.5, then 0.25), and both go before the finished 4 with mask 1. In the last,
    // 0x80000001 is −2147483647 as a signed value and so comes before 5.
    const Case aCases[] = {
        {"pending 7 and 3 around finished 5", {{5, 1.0f}}, {{7, 1.0f}, {3, 1.0f}}, {{3, 1.0f}, {5, 1.0f}, {7, 1.0f}}},
        {"pending first on equal vertices, duplicates stay",
         {{2, 1.0f}, {4, 1.0f}},
         {{4, 0.5f}, {1, 0.5f}, {4, 0.25f}},
         {{1, 0.5f}, {2, 1.0f}, {4, 0.5f}, {4, 0.25f}, {4, 1.0f}}},
        {"into nothing finished", {}, {{9, 1.0f}, {0, 1.0f}}, {{0, 1.0f}, {9, 1.0f}}},
        // Vertex fields sort as signed values, compared: a difference would overflow here.
        {"signed order among pending", {}, {{5, 1.0f}, {0x80000001u, 1.0f}}, {{0x80000001u, 1.0f}, {5, 1.0f}}},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.pWhat);
        LevelData d;
        d.SetRecords(c.aFinished);
        // A vertex with a finished record gets no pending one from the lookup: each pending
        // record is made for an unused vertex and then given its own.
        for (const auto &[iVertex, fMask] : c.aPending)
            d.m_pData->SetVertexData(d.m_pData->LayerVertexIndex(1000, true), iVertex, fMask);
        kalvex::test::LogCapture cLog;
        EXPECT_TRUE(d.m_pData->FinishChanges());
        ASSERT_EQ(d.m_pData->VertexCount(), c.aMerged.size());
        EXPECT_EQ(d.m_pData->m_aRecords.ItemCount(), c.aMerged.size());
        for (unsigned i = 0; i < c.aMerged.size(); ++i)
        {
            EXPECT_EQ(d.m_pData->m_aRecords[i].m_iVertex, c.aMerged[i].first) << i;
            EXPECT_EQ(d.m_pData->m_aRecords[i].m_fMask, c.aMerged[i].second) << i;
        }
        EXPECT_EQ(d.m_pData->m_aPending.ItemCount(), 0u);
        // Capacity 0 as well as count 0: the block is given back, not kept for the next edit.
        EXPECT_EQ(d.m_pData->m_aPending.Capacity(), 0u) << "the pending array is freed";
        EXPECT_EQ(cLog.Text(), QStringLiteral("Layer extended, vertex count: %1\n").arg(c.aMerged.size()));
        // One merge, one refresh of the scene information, whatever the number of records.
        EXPECT_EQ(d.m_cServices.m_cDialogs.m_iSceneInfoRefreshes, 1);
    }
}

TEST(LayerLevel, FinishChangesMergesALargeBatchInOrder)
{
    // Vertices over three bytes, in random order, with repeats: the order is that of a sort.
    LevelData d(1);
    std::vector<unsigned> aExpected;
    // Multiples of 7 up to 199997 give 28572 finished records, already ascending.
    for (unsigned v = 0; v < 200000; v += 7)
        aExpected.push_back(v);
    d.m_pData->SetVertexCount(unsigned(aExpected.size()));
    // Only the vertex is written, so the mask stays at the 1.0 set with the count. Pending records
    // get 0.5, which tells the two kinds apart after the merge.
    for (unsigned i = 0; i < aExpected.size(); ++i)
        d.m_pData->m_aRecords[i].m_iVertex = aExpected[i];
    // A fixed seed makes the same sequence on each run.
    std::mt19937 cRandom(5);
    for (int i = 0; i < 30000; ++i)
    {
        const unsigned iVertex = cRandom() % 200000;
        // The lookup asks for a vertex that no finished record has, so a pending record is made
        // each time; its real vertex is stored right after.
        d.m_pData->SetVertexData(d.m_pData->LayerVertexIndex(~0u - 1, true), iVertex, 0.5f);
        aExpected.push_back(iVertex);
    }
    std::sort(aExpected.begin(), aExpected.end());
    kalvex::test::LogCapture cLog;
    ASSERT_TRUE(d.m_pData->FinishChanges());
    EXPECT_EQ(d.Vertices(), aExpected);
    for (unsigned i = 1; i < d.m_pData->VertexCount(); ++i)
        if (d.m_pData->m_aRecords[i].m_iVertex == d.m_pData->m_aRecords[i - 1].m_iVertex)
        {
            // For neighbours with the same vertex, a finished record (mask 1.0) directly before a
            // pending one (mask 0.5) means the merge took the wrong side first.
            EXPECT_FALSE(d.m_pData->m_aRecords[i - 1].m_fMask == 1.0f && d.m_pData->m_aRecords[i].m_fMask == 0.5f)
                << "a pending record comes before a finished one of the same vertex, at " << i;
        }
}

// With nothing pending the merge is a success, but leaves no log line and refreshes nothing.
TEST(LayerLevel, FinishChangesWithNothingPendingAnswersTrueQuietly)
{
    LevelData d;
    d.SetRecords({{5, 1.0f}});
    kalvex::test::LogCapture cLog;
    EXPECT_TRUE(d.m_pData->FinishChanges());
    EXPECT_TRUE(cLog.Text().isEmpty());
    EXPECT_EQ(d.m_cServices.m_cDialogs.m_iSceneInfoRefreshes, 0);
    EXPECT_EQ(d.Vertices(), std::vector<unsigned>({5}));
}

// When the merged array cannot be allocated, the pending records are lost. Their offsets may
// already show on the mesh, so these must be subtracted, or the level would hold a shape that no
// record accounts for.
TEST(LayerLevel, RefusedMergeDropsPendingRecordsAndTakesTheirOffsetsOffTheLevel)
{
    LevelData d(20, 0.5f);
    d.SetRecords({{2, 1.0f}});
    const unsigned iPending = d.m_pData->LayerVertexIndex(6, true);
    // The mask is set before the offset because the move made by the next call is scaled by it.
    d.m_pData->SetVertexMask(iPending, 0.5f);
    d.m_pData->SetVertexDelta(iPending, 6, Vector(4.0f, 0.0f, 0.0f), true);
    EXPECT_FLOAT_EQ(d.m_cLevel.VertexPosition(6).x, 7.0f) << "6 + 4 × 0.5 × 0.5";
    const int iVersion = d.m_cLevel.MeshVersion();

    kalvex::test::LogCapture cLog;
    {
        kalvex::test::MemoryLimitAbove cLimit(0);
        EXPECT_FALSE(d.m_pData->FinishChanges());
    }
    EXPECT_EQ(d.m_pData->m_aPending.ItemCount(), 0u);
    EXPECT_EQ(d.Vertices(), std::vector<unsigned>({2})) << "finished records as they were";
    EXPECT_FLOAT_EQ(d.m_cLevel.VertexPosition(6).x, 6.0f) << "mesh and layer agree again";
    // Taking the offsets off is one change of the mesh, so the version goes up by one.
    EXPECT_EQ(d.m_cLevel.MeshVersion(), iVersion + 1);
    EXPECT_FALSE(cLog.Text().contains("Layer extended"));
}

TEST(LayerLevel, SetVertexDeltaMovesTheVertexByTheChangeOnAVisibleLayer)
{
    struct Case
    {
        const char *pWhat;
        bool bHidden;
        bool bApply;
        float fMoved; // x of vertex 3 afterwards (it starts at 3)
    };
    const Case aCases[] = {
        {"visible, applied: (4 − 0) × 0.5 × 0.5", false, true, 4.0f},
        {"hidden layer", true, true, 3.0f},
        {"apply false", false, false, 3.0f},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.pWhat);
        LevelData d(20, 0.5f);
        d.SetRecords({{3, 0.5f}});
        // The qualified call runs the base class's version and goes past the layer's own handling
        // of visibility, so the flag is set without any offsets being moved.
        d.m_cLayer.TreeNode::SetVisible(!c.bHidden);
        // The answer is the offset held before the call, zero for a fresh record.
        const Vector vOld = d.m_pData->SetVertexDelta(0, 3, Vector(4.0f, 0.0f, 0.0f), c.bApply);
        EXPECT_EQ(vOld.x, 0.0f);
        EXPECT_EQ(d.m_pData->VertexDelta(0).x, 4.0f) << "the record changes either way";
        EXPECT_FLOAT_EQ(d.m_cLevel.VertexPosition(3).x, c.fMoved);
    }
    LevelData d(20, 0.5f);
    d.SetRecords({{3, 0.5f}});
    d.m_pData->SetVertexDelta(0, 3, Vector(4.0f, 0.0f, 0.0f), true);
    // A second offset moves the vertex only by the difference: (6 − 4) × 0.5 × 0.5 = 0.5 in x,
    // from 4 to 4.5, and 2 × 0.5 × 0.5 = 0.5 in y.
    EXPECT_EQ(d.m_pData->SetVertexDelta(0, 3, Vector(6.0f, 2.0f, 0.0f), true).x, 4.0f) << "answers the previous offset";
    EXPECT_FLOAT_EQ(d.m_cLevel.VertexPosition(3).x, 4.5f);
    EXPECT_FLOAT_EQ(d.m_cLevel.VertexPosition(3).y, 0.5f);
}

TEST(LayerLevel, SetVertexDeltaRefusesBadIndicesBeforeChangingAnything)
{
    LevelData d;
    d.SetRecords({{3, 1.0f}});
    // The level has vertices 0 to 19, so 20 is the first bad index.
    ExpectError([&] { d.m_pData->SetVertexDelta(0, 20, Vector(1.0f, 0.0f, 0.0f), true); }, "Vertex index is out of range");
    ExpectError([&] { d.m_pData->SetVertexDelta(1, 3, Vector(1.0f, 0.0f, 0.0f), true); }, "Layer vertex index names no record");
    // As a record index this is pending record 0, and none is pending.
    ExpectError([&] { d.m_pData->SetVertexDelta(~0u, 3, Vector(1.0f, 0.0f, 0.0f), true); }, "Layer vertex index names no record");
    ExpectError([&] { d.m_pData->VertexDelta(5); }, "Layer vertex index names no record");
    // Both indices are checked before anything is written, so record and vertex are as they were.
    EXPECT_EQ(d.m_pData->VertexDelta(0).x, 0.0f);
    EXPECT_EQ(d.m_cLevel.VertexPosition(3).x, 3.0f);
    try
    {
        d.m_pData->SetVertexDelta(0, 20, Vector(), true);
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Function(), nullptr) << "no source function, file or line";
        EXPECT_EQ(pError->File(), nullptr);
        EXPECT_EQ(pError->Line(), 0u);
        pError->Discard();
    }
}

TEST(LayerLevel, SetVertexCountAndSetVertexDataPrepareRecords)
{
    LevelData d;
    // New records have a zero offset, mask 1 and no vertex until they are filled in.
    d.m_pData->SetVertexCount(3);
    ASSERT_EQ(d.m_pData->VertexCount(), 3u);
    for (unsigned i = 0; i < 3; ++i)
    {
        EXPECT_EQ(d.m_pData->VertexDelta(i).x, 0.0f);
        EXPECT_EQ(d.m_pData->VertexMask(i), 1.0f);
        EXPECT_EQ(d.m_pData->MeshVertexIndex(i), s_iNone);
    }
    d.m_pData->SetVertexData(0, 12, 0.5f);
    EXPECT_EQ(d.m_pData->MeshVertexIndex(0), 12u);
    EXPECT_EQ(d.m_pData->VertexMask(0), 0.5f);

    // Gives record 1 an offset while it still has no vertex. From then on SetVertexData leaves the
    // vertex alone, as the offset belongs to it.
    d.m_pData->SetVertexDelta(1, 0, Vector(0.0f, 0.0f, -1.0f), false);
    d.m_pData->SetVertexData(1, 13, 0.25f);
    EXPECT_EQ(d.m_pData->MeshVertexIndex(1), s_iNone) << "a record with an offset keeps its vertex";
    d.m_pData->SetVertexData(3, 14, 0.25f); // past the records: nothing

    // Pending records are exempt from that rule: the vertex changes from 7 to 8 although an offset
    // is set.
    const unsigned iPending = d.m_pData->LayerVertexIndex(7, true);
    d.m_pData->SetVertexDelta(iPending, 7, Vector(1.0f, 0.0f, 0.0f), false);
    d.m_pData->SetVertexData(iPending, 8, 0.75f);
    EXPECT_EQ(d.m_pData->Record(iPending)->m_iVertex, 8u) << "a pending record takes it regardless";

    // Setting a count is not a plain cut: the records that remain lose vertex and mask but keep
    // their offsets, so both have to be stored again afterwards.
    d.m_pData->SetVertexCount(2);
    EXPECT_EQ(d.m_pData->VertexCount(), 2u);
    EXPECT_EQ(d.m_pData->VertexDelta(1).z, -1.0f) << "a lower count keeps the offsets";
    EXPECT_EQ(d.m_pData->MeshVertexIndex(0), s_iNone) << "and resets vertex and mask";
    EXPECT_EQ(d.m_pData->VertexMask(0), 1.0f);
    EXPECT_EQ(d.m_pData->m_aPending.ItemCount(), 1u) << "pending records stay";
}

TEST(LayerLevel, ApplyToLevelMovesRecordedVerticesAndCountsOneChange)
{
    LevelData d;
    d.m_cLevel.m_iAppliedStrokeMark = 41;
    // The last record has no vertex: it lies past the level's vertices.
    d.SetRecords({{2, 1.0f}, {5, 0.5f}, {5, 1.0f}, {9, 0.25f}, {s_iNone, 1.0f}});
    // The vertex argument 0 is just a valid index here: with false nothing moves, and the record
    // keeps the vertex it was given.
    for (unsigned i = 0; i < 5; ++i)
        d.m_pData->SetVertexDelta(i, 0, Vector(0.0f, 8.0f, 0.0f), false);
    const int iVersion = d.m_cLevel.MeshVersion();

    d.m_pData->ApplyToLevel(0.5f);
    // 0.5 × mask × 8; vertex 5 takes its first record only, as a walk in step with the vertices does.
    EXPECT_FLOAT_EQ(d.m_cLevel.VertexPosition(2).y, 4.0f);
    EXPECT_FLOAT_EQ(d.m_cLevel.VertexPosition(5).y, 2.0f);
    EXPECT_FLOAT_EQ(d.m_cLevel.VertexPosition(9).y, 1.0f);
    EXPECT_EQ(d.m_cLevel.VertexPosition(3).y, 0.0f);
    // Moved vertices take the level's applied stroke mark as their stroke id; vertex 3, which has
    // no record, keeps 0.
    for (unsigned v : {2u, 5u, 9u})
        EXPECT_EQ(d.m_cLevel.VertexStrokeID(v), 41u) << v;
    EXPECT_EQ(d.m_cLevel.VertexStrokeID(3), 0u);

    // The opposite weight takes off what the first call added. The result is compared with a
    // tolerance, as it is float arithmetic.
    d.m_pData->ApplyToLevel(-0.5f);
    for (unsigned v = 0; v < 20; ++v)
        EXPECT_NEAR(d.m_cLevel.VertexPosition(v).y, 0.0f, 1e-6f) << v;
    // Each call counts as one change and sends one notice for the whole level, however many
    // vertices it moves.
    EXPECT_EQ(d.m_cLevel.MeshVersion(), iVersion + 2);
    const std::vector<std::pair<unsigned, unsigned>> aAll = {{s_iNone, s_iNone}, {s_iNone, s_iNone}};
    EXPECT_EQ(d.m_cRenderer.m_aPositions, aAll);
}

// The mask is written to the upper byte of each vertex's state as mask × 255, cut to an integer:
// 0.5 gives 127.5 and so 127. Vertices without a record show 255, fully unmasked.
TEST(LayerLevel, ShowMaskOnLevelWritesRecordMasksWithoutAVersionChange)
{
    LevelData d(6);
    d.SetRecords({{1, 0.5f}, {4, 0.0f}});
    const int iVersion = d.m_cLevel.MeshVersion();
    d.m_pData->ShowMaskOnLevel();
    const unsigned aBytes[] = {255, 127, 255, 255, 0, 255};
    for (unsigned v = 0; v < 6; ++v)
        EXPECT_EQ(unsigned(d.m_cLevel.VertexData(v).m_iState >> 8), aBytes[v]) << v;
    EXPECT_EQ(d.m_cLevel.MeshVersion(), iVersion);
    // A notice goes out for each of the six vertices, not just the two with records, since the
    // others are reset to 255 too.
    ASSERT_EQ(d.m_cRenderer.m_aStates.size(), 6u);
    EXPECT_EQ(d.m_cRenderer.m_aStates[4], std::make_pair(4u, 0u));
}

// Fills a map with one pair per vertex of the level, in vertex order, with the index of its record
// or −1.
TEST(LayerLevel, VertexRecordTablePairsEveryVertexWithItsRecord)
{
    LevelData d(6);
    d.SetRecords({{1, 1.0f}, {4, 1.0f}, {5, 1.0f}});
    kalvex::General::Map cMap(9);
    EXPECT_TRUE(d.m_pData->VertexRecordTable(cMap));
    ASSERT_EQ(cMap.ItemCount(), 6u);
    const int32_t aRecords[] = {-1, 0, -1, -1, 1, 2};
    for (int32_t v = 0; v < 6; ++v)
    {
        EXPECT_EQ(cMap[uint32_t(v)].first, v);
        EXPECT_EQ(cMap[uint32_t(v)].second, aRecords[v]) << v;
    }
    // The pairs are made in ascending vertex order and the map is marked as sorted by its first
    // value.
    EXPECT_EQ(cMap.SortMode(), kalvex::General::Map::smFirst);

    // An empty map has to grow, which the limit refuses. The call answers false and leaves no
    // partial table.
    kalvex::General::Map cSmall;
    kalvex::test::LogCapture cLog;
    kalvex::test::MemoryLimitAbove cLimit(0);
    EXPECT_FALSE(d.m_pData->VertexRecordTable(cSmall));
    EXPECT_EQ(cSmall.ItemCount(), 0u);
}

// An entry keeps no name or visibility of its own: both calls pass through to the layer, so
// setting them here changes all of the layer's levels.
TEST(LayerLevel, NameVisibilityAndTransparencyAreTheOwningLayers)
{
    LevelData d;
    d.m_pData->SetName("Detail");
    EXPECT_EQ(d.m_cLayer.Name(), "Detail");
    EXPECT_EQ(d.m_pData->Name(), "Detail");
    d.m_pData->SetVisible(false);
    EXPECT_FALSE(d.m_cLayer.Visible());
    EXPECT_FALSE(d.m_pData->Visible());
    d.m_pData->SetTransparency(0.25f);
    EXPECT_EQ(d.m_cLayer.Transparency(), 0.25f);
    EXPECT_EQ(d.m_pData->Transparency(), 0.25f);
    EXPECT_EQ(d.m_pData->Mesh(), static_cast<kalvex::Mesh *>(&d.m_cLevel));
}

TEST(LayerLevel, DeletingTheHeadDeletesTheWholeList)
{
    // Ids are handed out in rising order, so anything made from here on has at least this id and
    // can be recognised later.
    const int iFirst = kalvex::Node::s_iNextID;
    auto *pHead = new LayerLevel();
    LayerLevel *pEntry = pHead;
    for (int i = 0; i < 10000; ++i) // long enough that recursion through next would show
        pEntry = pEntry->m_pNext = new LayerLevel();
    // The circle leads back to the second entry, not the head, so a walk that stops only on
    // meeting the head again would not end.
    pEntry->m_pNext = pHead->m_pNext; // and a circle, as a damaged file could make
    delete pHead;
    // Walks the nodes still alive: one with a new id would be an entry that was not deleted.
    for (kalvex::Node *pNode = kalvex::Node::First(); pNode; pNode = pNode->Next())
        EXPECT_LT(pNode->ID(), iFirst) << "every entry went";
}

TEST(LayerLevel, CheckValidityReportsTheFirstBrokenCondition)
{
    struct Case
    {
        const char *pMessage;
        std::function<void(LevelData &, LayerLevel &)> fBreak; // the second entry is spare
    };
    // Each case breaks one condition of the default entry with its 20 vertices. 21 finished
    // records are too many by themselves; 19 finished and 2 pending make 21 together. Vertex 20 is
    // just past the last one and is tried once finished and once pending.
    const Case aCases[] = {
        {"Layer level appears more than once", [](LevelData &d, LayerLevel &) { d.m_pData->m_pNext = d.m_pData; }},
        {"LayerLevel does not appear in layer list", [](LevelData &d, LayerLevel &cSpare) { d.m_cLayer.m_pLevelData = &cSpare; }},
        {"LayerLevel does not appear in layer list", [](LevelData &d, LayerLevel &) { d.m_cLayer.m_pLevelData = nullptr; }},
        {"Layer locked ptr incorrect",
         [](LevelData &d, LayerLevel &) {
             // Locked to a level of another geometry. No geometry class exists here, so the
             // other level's cached geometry is a stand-in address that is only compared.
             auto *pOther = new XSubdivisionLevel();
             // The lock is set before the geometry is replaced, so the silent change of the
             // attribute works with an ordinary level.
             d.m_cLayer.m_pLock.SetValue(pOther, kalvex::Attribute::tfSilent);
             pOther->m_pGeometry = reinterpret_cast<kalvex::Geometry *>(&d);
         }},
        {"Layer has bad counter", [](LevelData &d, LayerLevel &) { d.SetRecords(std::vector<std::pair<unsigned, float>>(21, {1, 1.0f})); }},
        {"Layer has incorrect number of deltas",
         [](LevelData &d, LayerLevel &) {
             d.SetRecords(std::vector<std::pair<unsigned, float>>(19, {1, 1.0f}));
             d.m_pData->LayerVertexIndex(3, true);
             d.m_pData->LayerVertexIndex(4, true);
         }},
        {"Layer delta is invalid", [](LevelData &d, LayerLevel &) { d.SetRecords({{1, 1.0f}, {20, 1.0f}}); }},
        {"Layer new delta is invalid", [](LevelData &d, LayerLevel &) { d.m_pData->LayerVertexIndex(20, true); }},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.pMessage);
        LevelData d;
        LayerLevel cSpare;
        c.fBreak(d, cSpare);
        try
        {
            d.m_pData->CheckValidity();
            ADD_FAILURE() << "no error";
        }
        catch (Error *pError)
        {
            EXPECT_EQ(pError->Message(), c.pMessage);
            EXPECT_EQ(pError->Code(), Error::ecGeneral);
            EXPECT_STREQ(pError->Function(), "LayerLevel::CheckValidity");
            EXPECT_STREQ(pError->File(), "Object");
            pError->Discard();
        }
        // The damage is undone before the fixture is destroyed, since its destructor follows these
        // same links.
        if (d.m_pData->m_pNext == d.m_pData)
            d.m_pData->m_pNext = nullptr;
        // The layer deletes the entry it points to. Left as it is, it would delete the spare on
        // the stack, or nothing, and the real entry would leak.
        if (d.m_cLayer.m_pLevelData != d.m_pData)
            d.m_cLayer.m_pLevelData = d.m_pData;
        if (XSubdivisionLevel *pOther = d.m_cLayer.m_pLock.Value())
        {
            // The address set above is not a geometry, so it is cleared before the level's
            // destructor could use it.
            pOther->m_pGeometry = nullptr;
            delete pOther;
        }
    }
    LevelData d;
    // Vertex 19 is the last valid one, and two finished and one pending record stay within the 20
    // vertices.
    d.SetRecords({{1, 1.0f}, {19, 1.0f}});
    d.m_pData->LayerVertexIndex(4, true);
    EXPECT_NO_THROW(d.m_pData->CheckValidity());
    LayerLevel cAlone;
    ExpectError([&] { cAlone.CheckValidity(); }, "LayerLevel does not appear in layer list");
}

// Follows an edit through the change object: it asks the level's active layer entry for a record
// index per vertex, remembers it, and merges the pending records when it is finished.
TEST(LayerLevel, AChangeRecordNamesLayerRecordsAndFinishesThem)
{
    LevelData d(10);
    d.SetRecords({{4, 1.0f}});
    // Set before the change is started, as the change gets its layer records from this entry.
    d.m_cLevel.m_pActiveLayer = d.m_pData;
    kalvex::MeshChange *pChange = d.m_cLevel.StartChange();
    ASSERT_NE(pChange, nullptr);
    EXPECT_EQ(pChange->Add(4, 0, true).m_iLayerVertex, 0u) << "the finished record";
    EXPECT_EQ(pChange->Add(7, 0, true).m_iLayerVertex, ~0u) << "a new pending record";
    // The lookup would append a second pending record for vertex 7, so the change must reuse the
    // index it already has.
    EXPECT_EQ(pChange->Add(7, 0, true).m_iLayerVertex, ~0u) << "the change's own record, asked once";
    // With false no layer record is wanted, and a marker value is stored in place of an index.
    EXPECT_EQ(pChange->Add(8, 0, false).m_iLayerVertex, kalvex::MeshChange::s_iNoLayerVertex);
    EXPECT_EQ(d.m_pData->m_aPending.ItemCount(), 1u);

    kalvex::test::LogCapture cLog;
    pChange->Finish(false, false);
    delete pChange;
    // Vertex 7 became a finished record after 4; vertex 8 has none, as none was asked for.
    EXPECT_EQ(d.Vertices(), std::vector<unsigned>({4, 7}));
    EXPECT_EQ(d.m_pData->m_aPending.ItemCount(), 0u);
    EXPECT_TRUE(cLog.Text().contains("Layer extended, vertex count: 2\n"));
}

/// The level's file of vertex records, 16 bytes each on a lowest level: x, y, z, stroke id.
struct FileRecord
{
    // Three floats and a 32-bit id leave no padding, so the array can be written and read back as
    // raw bytes, 3 × 16 = 48 for the test below.
    float x, y, z;
    uint32_t m_iStrokeID;
};

TEST(LayerLevel, ApplyLayerChangeMovesFileRecordsAndVerticesAndRenewsTheStroke)
{
    // The applied stroke mark is 7 in both runs. With the counter also at 7 the stroke just used
    // is the current one and the counter must go on to 8; at 9 it is already past and stays.
    for (uint32_t iStrokeCounter : {7u, 9u})
    {
        SCOPED_TRACE(iStrokeCounter);
        LevelData d(4);
        // One quad in the xy plane, so that normals can be seen to be recomputed.
        const Vector aCorners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        d.m_cLevel.SetFaceCount(1);
        for (unsigned k = 0; k < 4; ++k)
        {
            d.m_cLevel.SetQuadIndex(0, k, k);
            d.m_cLevel.SetVertexPosition(k, aCorners[k]);
        }
        d.SetRecords({{1, 0.5f}, {3, 1.0f}});
        d.m_pData->SetVertexDelta(0, 1, Vector(0.0f, 0.0f, 2.0f), false);
        d.m_pData->SetVertexDelta(1, 3, Vector(0.0f, 0.0f, 4.0f), false);
        d.m_cLevel.m_iAppliedStrokeMark = 7;
        d.m_cLevel.m_iStrokeCounter = iStrokeCounter;

        // The files hold records for vertices 3, 1 and 2, in that order.
        QTemporaryDir cDir;
        // The level finds its files by prefix, kind and instance suffix, so the test has to build
        // the same names.
        const QString sPrefix = cDir.filePath("tmpL");
        d.m_cLevel.SetTempFilePrefix(sPrefix);
        const QString sSuffix = kalvex::detail::InstanceSuffix();
        QFile cIndex(QStringLiteral("%1vi%2.tmp").arg(sPrefix, sSuffix));
        ASSERT_TRUE(cIndex.open(QIODevice::WriteOnly));
        // Pairs of mesh vertex and position in the vertex file: vertex 3 is record 0, vertex 1 is
        // record 1 and vertex 2 is record 2.
        cIndex.write(ByteWriter().I32(3).I32(0).I32(1).I32(1).I32(2).I32(2).Data());
        // Closing writes out the buffered bytes before the level opens the file itself.
        cIndex.close();
        QFile cVertices(QStringLiteral("%1v%2.tmp").arg(sPrefix, sSuffix));
        ASSERT_TRUE(cVertices.open(QIODevice::WriteOnly));
        const FileRecord aWritten[] = {{10, 10, 10, 0}, {20, 20, 20, 0}, {30, 30, 30, 0}};
        cVertices.write(reinterpret_cast<const char *>(aWritten), sizeof(aWritten));
        cVertices.close();

        d.m_cLevel.ApplyLayerChange(d.m_pData, 0.5f);

        // (weight × mask) × offset: 0.5 × 0.5 × 2 = 0.5 on vertex 1, 0.5 × 1 × 4 = 2 on vertex 3.
        EXPECT_FLOAT_EQ(d.m_cLevel.VertexPosition(1).z, 0.5f);
        EXPECT_FLOAT_EQ(d.m_cLevel.VertexPosition(3).z, 2.0f);
        // Vertex 2 has no layer record and must stay in place.
        EXPECT_EQ(d.m_cLevel.VertexPosition(2).z, 0.0f);
        EXPECT_EQ(d.m_cLevel.VertexStrokeID(3), 7u);
        const Vector vNormal = d.m_cLevel.VertexNormal(2);
        EXPECT_NEAR(std::sqrt(vNormal.x * vNormal.x + vNormal.y * vNormal.y + vNormal.z * vNormal.z), 1.0f, 1e-3f)
            << "normals recomputed";
        EXPECT_EQ(d.m_cLevel.m_iStrokeCounter, iStrokeCounter == 7 ? 8u : 9u);

        ASSERT_TRUE(cVertices.open(QIODevice::ReadOnly));
        const QByteArray aRead = cVertices.readAll();
        ASSERT_EQ(aRead.size(), qsizetype(sizeof(aWritten)));
        const auto *pRead = reinterpret_cast<const FileRecord *>(aRead.constData());
        // The file is in its own order: record 0 is vertex 3 (10 + 2 = 12), record 1 is vertex 1
        // (20 + 0.5 = 20.5), and record 2 is vertex 2, which does not move.
        EXPECT_FLOAT_EQ(pRead[0].z, 12.0f);
        EXPECT_FLOAT_EQ(pRead[1].z, 20.5f);
        EXPECT_FLOAT_EQ(pRead[2].z, 30.0f);
        // All three file records get the stroke id, also the one for vertex 2 whose position is
        // unchanged.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pRead[i].m_iStrokeID, 7u) << i;
    }
}

/// A record of 20 bytes, as stored: offset x, y, z, mask, vertex.
ByteWriter &Record(ByteWriter &cOut, float x, float fMask, uint32_t iVertex)
{
    // Only x varies; y and z of the offset are zero. The writer is returned so that calls can be
    // chained.
    return cOut.F32(x).F32(0.0f).F32(0.0f).F32(fMask).I32(int32_t(iVertex));
}

/// The stored data of a level entry with two records, as a stream of the version holds it.
QByteArray StoredEntry(int iVersion, int32_t iRecordCount, int32_t iArrayCount)
{
    // Two records are always written, whatever the two counts say, so a caller can make counts
    // that lie. The header grows with the version: a lone count up to 65, then the transparency,
    // from 102 a second count, and after 502 three references in front.
    ByteWriter cOut;
    if (iVersion > 502)
        cOut.I32(-1).I32(-1).I32(-1); // next, level, layer: none
    cOut.I32(iRecordCount);
    if (iVersion >= 66)
        cOut.F32(0.5f);
    if (iVersion >= 102)
        cOut.I32(iArrayCount);
    Record(cOut, 1.0f, 0.5f, 3);
    Record(cOut, 2.0f, 1.0f, 7);
    return cOut.Data();
}

TEST(LayerLevelStream, ReadsEveryLayout)
{
    // One version for each layout: 65 has only the count, 101 adds the transparency, 505 has
    // references and both counts.
    for (int iVersion : {65, 101, 505})
    {
        SCOPED_TRACE(iVersion);
        kalvex::test::OpenFixture cFile(kalvex::test::DataFixture(StoredEntry(iVersion, 2, 2), iVersion));
        ASSERT_TRUE(cFile.m_cStream.IsValid());
        LayerLevel cData;
        // Set to a value that is not in the data, so that version 65, which stores no
        // transparency, can be seen to leave it alone.
        cData.m_fTransparency = 0.75f;
        cData.Serialize(cFile.m_cStream);
        ASSERT_EQ(cData.VertexCount(), 2u);
        EXPECT_EQ(cData.m_aRecords.ItemCount(), 2u);
        EXPECT_EQ(cData.MeshVertexIndex(1), 7u);
        EXPECT_EQ(cData.VertexDelta(1).x, 2.0f);
        EXPECT_EQ(cData.VertexMask(0), 0.5f);
        EXPECT_EQ(cData.m_fTransparency, iVersion >= 66 ? 0.5f : 0.75f);
    }
}

TEST(LayerLevelStream, CountsThatDisagreeOrOverrunAreCorruption)
{
    const struct
    {
        const char *pWhat;
        int iVersion;
        int32_t iRecordCount;
        int32_t iArrayCount;
    } aCases[] = {
        {"counts differ", 505, 2, 3},
        {"more records than bytes", 505, 1000, 1000},
        {"old layout, more records than bytes", 101, 3, 0},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.pWhat);
        kalvex::test::OpenFixture cFile(kalvex::test::DataFixture(StoredEntry(c.iVersion, c.iRecordCount, c.iArrayCount), c.iVersion));
        // The entry already holds a record, a transparency and links, so a failed read can be
        // checked for leaving all of them untouched.
        LevelData d;
        d.SetRecords({{4, 1.0f}});
        d.m_pData->m_fTransparency = 0.75f;
        kalvex::test::LogCapture cLog;
        try
        {
            d.m_pData->Serialize(cFile.m_cStream);
            ADD_FAILURE() << "no error";
        }
        catch (Error *pError)
        {
            EXPECT_TRUE(pError->Message().startsWith("Corrupt stream file")) << pError->Message().toStdString();
            pError->Discard();
        }
        // The stored references are none, yet the old level must remain: nothing may be assigned
        // until the counts have been checked.
        EXPECT_EQ(d.Vertices(), std::vector<unsigned>({4})) << "nothing half-loaded";
        EXPECT_EQ(d.m_pData->m_fTransparency, 0.75f);
        EXPECT_EQ(d.m_pData->m_pLevel, &d.m_cLevel);
    }
}

// Compares the written bytes with the hand-built layout, which fixes the format itself and not
// just that writing and reading agree.
TEST(LayerLevelStream, WritesTheCountTwiceAndNoPendingRecords)
{
    LayerLevel cData;
    cData.m_fTransparency = 0.5f;
    cData.SetVertexCount(2);
    cData.SetVertexData(0, 3, 0.5f);
    cData.SetVertexData(1, 7, 1.0f);
    // This entry has no level or layer, so the offsets go straight into the records. They come
    // after the vertices, as a finished record with an offset keeps the vertex it has.
    cData.m_aRecords[0].m_vDelta.x = 1.0f;
    cData.m_aRecords[1].m_vDelta.x = 2.0f;
    // A pending record must not appear in the output, neither in the counts nor as data.
    cData.LayerVertexIndex(9, true);
    const QByteArray aWritten = kalvex::test::WrittenBytes([&](kalvex::Stream &cStream) { cData.Serialize(cStream); });
    EXPECT_EQ(aWritten.toHex(), StoredEntry(505, 2, 2).toHex());
}

TEST(LayerLevelStream, LinksRoundTripThroughAFile)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath("levels.kvx");
    {
        // The inner scope destroys the written objects before the file is read, so the links
        // checked below can come only from the file.
        LevelData d;
        d.SetRecords({{1, 0.5f}, {6, 1.0f}});
        // A second entry of the layer, for another level.
        XSubdivisionLevel cOther;
        d.m_pData->m_pNext = new LayerLevel();
        d.m_pData->m_pNext->m_pLayer = &d.m_cLayer;
        d.m_pData->m_pNext->m_pLevel = &cOther;
        d.m_cLevel.m_pActiveLayer = d.m_pData;
        kalvex::XStream cStream;
        cStream.Open(sFile, true);
        // Writing the pointer to the first entry brings in what it refers to: the next entry, the
        // layer and the level.
        cStream.WritePointer(d.m_pData);
        ASSERT_TRUE(cStream.Close());
    }
    // Collects the nodes read from the file, which no fixture owns. It is declared before the
    // stream and so cleans up after the stream is gone.
    kalvex::test::NodeSweep cSweep;
    kalvex::XStream cStream;
    cStream.Open(sFile, false);
    auto *pData = dynamic_cast<LayerLevel *>(cStream.ReadPointer());
    ASSERT_NE(pData, nullptr);
    ASSERT_NE(pData->m_pNext, nullptr);
    ASSERT_NE(pData->m_pLevel, nullptr);
    ASSERT_NE(pData->m_pLayer, nullptr);
    EXPECT_EQ(pData->m_pLevel->VertexCount(), 20u);
    EXPECT_EQ(pData->MeshVertexIndex(1), 6u);
    EXPECT_EQ(pData->m_pLevel->ActiveLayer(), pData) << "the level's active layer reference comes back";
    EXPECT_NE(pData->m_pNext->m_pLevel, nullptr);
    pData->m_pLevel->m_aRenderers.Clear(); // the renderer was the test's
}

// Bounded mutation run of the stored level data and of a stored layer stack: a damaged
// record ends in an Error or loads; it never reads or writes outside its memory (run this
// suite under the sanitizer build).
TEST(LayerLevelStream, MutatedRecordsFailCleanly)
{
    // One layout without references and one with them, so damage can hit plain counts as well as
    // links between objects.
    std::vector<std::pair<int, QByteArray>> aSeeds;
    for (int iVersion : {101, 505})
        aSeeds.emplace_back(iVersion, StoredEntry(iVersion, 2, 2));
    // The fixed seed repeats the same damage on each run, so a failing run can be reproduced.
    std::mt19937 cRandom(1717);
    int iLoaded = 0, iRefused = 0;
    for (int iRun = 0; iRun < 400; ++iRun)
    {
        const auto &[iVersion, aSeed] = aSeeds[size_t(iRun) % aSeeds.size()];
        QByteArray aBytes = aSeed;
        // One to four bytes are overwritten with random values. A value may equal the old one, so
        // a few records can stay intact.
        const int iFlips = 1 + int(cRandom() % 4);
        for (int i = 0; i < iFlips; ++i)
            aBytes[qsizetype(cRandom() % uint32_t(aBytes.size()))] = char(cRandom());
        // About one record in four is also cut to a random shorter length, possibly to nothing.
        if (cRandom() % 4 == 0)
            aBytes.truncate(qsizetype(cRandom() % uint32_t(aBytes.size())));
        kalvex::test::OpenFixture cFile(kalvex::test::DataFixture(aBytes, iVersion));
        kalvex::test::NodeSweep cSweep;
        kalvex::test::LogCapture cLog;
        LayerLevel cData;
        try
        {
            cData.Serialize(cFile.m_cStream);
            // A damaged record that loads must still have its count and its array in step, since
            // later code indexes the array by the count.
            EXPECT_EQ(cData.VertexCount(), cData.m_aRecords.ItemCount());
            ++iLoaded;
        }
        catch (Error *pError)
        {
            pError->Discard();
            ++iRefused;
        }
        cData.m_pNext = nullptr; // whatever a damaged reference named belongs to the sweep
    }
    // Both outcomes have to occur, or the run would have tried only one of the two paths.
    EXPECT_GT(iLoaded, 0);
    EXPECT_GT(iRefused, 0);
}

} // namespace
