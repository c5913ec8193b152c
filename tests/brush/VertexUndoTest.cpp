// Executing vertex records: the swap of positions and layer offsets, the region normals, and
// what undo does with records it cannot trust.

#include "brush/Operations/OperationFactory.h"
#include "brush/Operations/VertexOperation.h"

#include "Error.h"
#include "MeshChange.h"
#include "Stream.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "objectmodel/OperationBuffer.h"
#include "support/ServiceFixture.h"
#include "support/TestLevels.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;
using Operations::VertexOperation;

namespace {

constexpr int s_iLevelID = 0x0105;

/// Counts the position notices a level gives its renderers.
class CountingRenderer : public MeshRenderer
{
public:
    void OnVertexPositionChange(unsigned iVertex, unsigned) override { m_aVertices.push_back(iVertex); }
    std::vector<unsigned> m_aVertices;
};

/// A 6 × 6 grid level of the scene with normals, a renderer, and the undo history's factory.
struct UndoFixture
{
    UndoFixture()
    {
        m_pLevel = MakeLevel(Grid(6, 6));
        m_pLevel->RecalculateNormals(true);
        m_pLevel->m_aRenderers.Add(&m_cRenderer);
        m_cServices.m_cScene.AddLevel(m_pLevel.get(), s_iLevelID);
        OperationBuffer::SetOperationFactory(&Operations::CreateOperation);
    }
    ~UndoFixture() { m_pLevel->m_aRenderers.Clear(); }

    std::vector<Vertex> Vertices() const
    {
        return std::vector<Vertex>(m_pLevel->VertexArray(), m_pLevel->VertexArray() + m_pLevel->VertexCount());
    }
    /// The newest record of the undo history, read back as undo reads it.
    std::unique_ptr<VertexOperation> PopUndo()
    {
        bool bJoined = false;
        Node *pNode = m_cServices.m_cInterface.Undo().Pop(bJoined);
        auto *pOperation = dynamic_cast<VertexOperation *>(pNode);
        EXPECT_NE(pOperation, nullptr);
        if (!pOperation)
            delete pNode;
        return std::unique_ptr<VertexOperation>(pOperation);
    }

    ServiceFixture m_cServices;
    CountingRenderer m_cRenderer;
    std::unique_ptr<XSubdivisionLevel> m_pLevel;
};

/// Normals equal to a full recalculation's, within the last bit of the int16 truncation.
void ExpectNormalsOfFullRecalculation(XSubdivisionLevel &cLevel)
{
    const std::vector<Vertex> aBefore(cLevel.VertexArray(), cLevel.VertexArray() + cLevel.VertexCount());
    cLevel.RecalculateNormals(true);
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
    {
        const Vertex &a = aBefore[v];
        const Vertex &b = cLevel.VertexData(v);
        EXPECT_LE(std::abs(a.nx - b.nx) + std::abs(a.ny - b.ny) + std::abs(a.nz - b.nz), 3) << "vertex " << v;
    }
}

/// A payload written as it stands under type code 14.
class PayloadBytes : public Operations::Operation
{
public:
    int TypeCode() const override { return VertexOperation::s_iTypeCode; }
    void Serialize(Stream &cStream) override { cStream.Write(m_aPayload.constData(), uint64_t(m_aPayload.size())); }
    template <class T>
    PayloadBytes &operator<<(const T &tValue)
    {
        m_aPayload.append(reinterpret_cast<const char *>(&tValue), sizeof(T));
        return *this;
    }
    QByteArray m_aPayload;
};

} // namespace

TEST(VertexUndo, AFinishedChangeUndoesAndRedoesBitForBit)
{
    UndoFixture f;
    const std::vector<Vertex> aOld = f.Vertices();
    // Two separate bumps: vertex (2, 2) = 16 through face 8, vertex (5, 5) = 40 through face 28.
    std::unique_ptr<MeshChange> pChange(f.m_pLevel->StartChange());
    for (const auto &[iVertex, iFace] : {std::pair{16u, 8u}, std::pair{40u, 28u}})
    {
        pChange->Add(iVertex, iFace);
        f.m_pLevel->AddVertexPosition(iVertex, Vector(0.1f, 0.2f, 0.7f));
    }
    f.m_pLevel->RecalculateNormals(true);
    const std::vector<Vertex> aNew = f.Vertices();
    pChange->Finish(true, false);
    ASSERT_EQ(f.m_cServices.m_cInterface.m_aStores.size(), 1u);
    EXPECT_FALSE(f.m_cServices.m_cInterface.m_aStores[0].m_bExecute);

    auto pUndo = f.PopUndo();
    ASSERT_NE(pUndo, nullptr);
    EXPECT_TRUE(pUndo->ExecuteAndInvert());
    for (unsigned v = 0; v < f.m_pLevel->VertexCount(); ++v)
        EXPECT_EQ(std::memcmp(&f.m_pLevel->VertexPosition(v), &aOld[v].Position(), sizeof(Vector)), 0) << v;
    EXPECT_EQ(f.m_cRenderer.m_aVertices, (std::vector<unsigned>{16, 40}));
    EXPECT_EQ(f.m_cServices.m_cScene.m_aRedrawModes, std::vector<int>{0});
    // Both regions are renormalised (back to the flat grid's normals).
    ExpectNormalsOfFullRecalculation(*f.m_pLevel);

    EXPECT_TRUE(pUndo->ExecuteAndInvert());
    for (unsigned v = 0; v < f.m_pLevel->VertexCount(); ++v)
        EXPECT_EQ(std::memcmp(&f.m_pLevel->VertexPosition(v), &aNew[v].Position(), sizeof(Vector)), 0) << v;
}

TEST(VertexUndo, ARecordOfEveryVertexRecalculatesAllNormals)
{
    UndoFixture f;
    VertexOperation cOperation(f.m_pLevel.get(), nullptr);
    for (unsigned v = 0; v < f.m_pLevel->VertexCount(); ++v)
        cOperation.AddVertex(v, f.m_pLevel->VertexPosition(v) + Vector(0.0f, 0.0f, float(v % 3)), 0);
    const unsigned iCollection = f.m_pLevel->CollectionID();
    EXPECT_TRUE(cOperation.ExecuteAndInvert());
    // One whole recalculation, no region walks (each would advance the collection id).
    EXPECT_EQ(f.m_pLevel->CollectionID(), iCollection);
    EXPECT_EQ(f.m_pLevel->VertexPosition(2).z, 2.0f);
    ExpectNormalsOfFullRecalculation(*f.m_pLevel);
}

TEST(VertexUndo, SculptLayerOffsetsAreSwapped)
{
    struct Case
    {
        float m_fDeltaScale;
        bool m_bPositions;
        Vector m_cRecord;
        Vector m_cDeltaAfter;   ///< the layer's offset after the execution
        Vector m_cRecordAfter;  ///< the record's value after the execution
    };
    const Vector cStart(2.0f, 1.0f, 0.0f); // vertex 9 of the grid
    const Case aCases[] = {
        // Position (0, 1, 0) above: offset × 0.5 × mask 1 must move it by (0, 1, 0).
        {0.5f, true, cStart + Vector(0, 1, 0), Vector(0, 2, 0), cStart},
        // A factor within 0.0001 of 0 takes the difference unscaled.
        {0.00005f, true, cStart + Vector(0, 1, 0), Vector(0, 1, 0), cStart},
        // Offsets: the record's offset goes in, the previous one comes out.
        {1.0f, false, Vector(0, 0, 3), Vector(0, 0, 3), Vector(0, 0, 0)},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_fDeltaScale);
        UndoFixture f;
        Layer3D cLayer;
        auto *pData = new LayerLevel();
        cLayer.m_pLevelData = pData;
        pData->m_pLevel = f.m_pLevel.get();
        pData->m_pLayer = &cLayer;
        pData->m_fTransparency = c.m_fDeltaScale;
        pData->SetVertexCount(2);
        pData->SetVertexData(0, 3, 1.0f);
        pData->SetVertexData(1, 9, 1.0f);

        VertexOperation cOperation(f.m_pLevel.get(), pData);
        cOperation.SetPositionsFlag(c.m_bPositions);
        cOperation.AddVertex(9, c.m_cRecord, 3);
        cOperation.AddVertex(20, c.m_cRecord, 12); // no layer entry: skipped
        EXPECT_TRUE(cOperation.ExecuteAndInvert());
        EXPECT_EQ(pData->VertexDelta(1), c.m_cDeltaAfter);
        const ModifiedVertexInfo &cRecord = f.m_pLevel->m_aModifiedVertices[0];
        EXPECT_EQ(cRecord.m_iVertex, 9u);
        EXPECT_EQ(Vector(cRecord.x, cRecord.y, cRecord.z), c.m_cRecordAfter);
        EXPECT_EQ(f.m_cRenderer.m_aVertices, std::vector<unsigned>{9});
        EXPECT_EQ(f.m_pLevel->VertexPosition(20), Vector(6, 2, 0));
    }
}

TEST(VertexUndo, StoredPayloadIsLaidOutAsRecorded)
{
    UndoFixture f;
    VertexOperation cOperation(f.m_pLevel.get(), nullptr);
    cOperation.Target(0).m_aSegments.Add({1, 9, 2});
    cOperation.AddVertex(9, Vector(1.0f, 2.0f, 3.0f), 2);
    ASSERT_TRUE(f.m_cServices.m_cInterface.StoreOperation(&cOperation, true, false, false));

    PayloadBytes cExpected;
    cExpected << uint8_t(1) << int32_t(1) << int32_t(s_iLevelID) << int32_t(-1) << int32_t(1)
              << Operations::SegmentInfo{1, 9, 2} << int32_t(1) << ModifiedVertexInfo{9, 2, 1.0f, 2.0f, 3.0f};
    const QByteArray &aRecord = f.m_cServices.m_cInterface.m_aStores[0].m_aRecord;
    // [join: 1 byte][type code: int32][payload][record length: int32]
    ASSERT_EQ(aRecord.size(), 5 + cExpected.m_aPayload.size() + 4);
    EXPECT_EQ(aRecord.mid(1, 4), QByteArray("\x0e\0\0\0", 4));
    EXPECT_EQ(aRecord.mid(5, cExpected.m_aPayload.size()), cExpected.m_aPayload);
}

TEST(VertexUndo, UntrustedRecordsAreSkippedOrRefused)
{
    UndoFixture f;
    const unsigned iVertices = f.m_pLevel->VertexCount();
    PayloadBytes cRecord;
    cRecord << uint8_t(1) << int32_t(1) << int32_t(s_iLevelID) << int32_t(-1) << int32_t(2)
            << Operations::SegmentInfo{0, 0, 9999} << Operations::SegmentInfo{0, 0, 0} << int32_t(3)
            << ModifiedVertexInfo{iVertices, 0, 9, 9, 9} << ModifiedVertexInfo{0, 9999, 9, 9, 9}
            << ModifiedVertexInfo{1, 0, 5, 5, 5};
    ASSERT_TRUE(f.m_cServices.m_cInterface.Undo().Store(&cRecord, false));
    auto pUndo = f.PopUndo();
    ASSERT_NE(pUndo, nullptr);
    f.m_cServices.m_cApplication.m_aLog.clear();
    EXPECT_TRUE(pUndo->ExecuteAndInvert());
    EXPECT_EQ(f.m_pLevel->VertexPosition(1), Vector(5, 5, 5));
    EXPECT_EQ(f.m_pLevel->VertexPosition(0), Vector(0, 0, 0));
    // One line per skipped record and per skipped segment.
    EXPECT_EQ(f.m_cServices.m_cApplication.m_aLog.size(), 3) << f.m_cServices.m_cApplication.m_aLog.join(QString()).toStdString();

    // Counts beyond what the stream holds are refused before anything is allocated.
    for (const int32_t iSegments : {0x7FFFFFFF, 0})
    {
        PayloadBytes cHuge;
        cHuge << uint8_t(1) << int32_t(1) << int32_t(s_iLevelID) << int32_t(-1) << iSegments;
        if (iSegments == 0)
            cHuge << int32_t(0x10000000);
        ASSERT_TRUE(f.m_cServices.m_cInterface.Undo().Store(&cHuge, false));
        bool bJoined = false;
        bool bRefused = false;
        try
        {
            delete f.m_cServices.m_cInterface.Undo().Pop(bJoined);
        }
        catch (Error *pError)
        {
            bRefused = true;
            pError->Discard();
        }
        EXPECT_TRUE(bRefused) << iSegments;
    }
}

TEST(VertexUndo, AnEmptyRecordOnlyRedraws)
{
    UndoFixture f;
    PayloadBytes cRecord;
    cRecord << uint8_t(1) << int32_t(0);
    ASSERT_TRUE(f.m_cServices.m_cInterface.Undo().Store(&cRecord, false));
    auto pUndo = f.PopUndo();
    ASSERT_NE(pUndo, nullptr);
    const std::vector<Vertex> aBefore = f.Vertices();
    EXPECT_TRUE(pUndo->ExecuteAndInvert());
    EXPECT_EQ(pUndo->TargetCount(), 0u);
    EXPECT_EQ(std::memcmp(aBefore.data(), f.m_pLevel->VertexArray(), aBefore.size() * sizeof(Vertex)), 0);
    EXPECT_EQ(f.m_cServices.m_cScene.m_aRedrawModes, std::vector<int>{0});
}

TEST(VertexUndo, StoringTakesTheOpenChangeAndClosingGivesTheMarksBack)
{
    UndoFixture f;
    f.m_pLevel->SetVertexStrokeID(10, 77);
    std::unique_ptr<MeshChange> pChange(f.m_pLevel->StartChange());
    pChange->Add(10, 4);
    f.m_pLevel->AddVertexPosition(10, Vector(0, 0, 1));
    {
        // The record made for the mesh starts empty; storing refills it from the open change.
        VertexOperation cOperation(f.m_pLevel.get(), nullptr);
        ASSERT_TRUE(f.m_cServices.m_cInterface.StoreOperation(&cOperation, true, false, false));
        ASSERT_EQ(f.m_pLevel->m_aModifiedVertices.ItemCount(), 1u);
        const ModifiedVertexInfo &cRecord = f.m_pLevel->m_aModifiedVertices[0];
        EXPECT_EQ(cRecord.m_iVertex, 10u);
        EXPECT_EQ(cRecord.m_iFace, 4u);
        EXPECT_EQ(Vector(cRecord.x, cRecord.y, cRecord.z), Vector(3, 1, 0));
    }
    // The operation went and closed the change: the vertex has its mark again.
    EXPECT_EQ(f.m_pLevel->m_iRecordsInUse, 0u);
    EXPECT_EQ(f.m_pLevel->VertexStrokeID(10), 77u);
}
