// Turning another geometry's shape into a new sculpt layer.

#include "GeometryOperationFixture.h"
#include "support/ExpectError.h"

#include "brush/Operations/OperationFactory.h"
#include "brush/Operations/SculptLayerOperation.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/OperationBuffer.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kalvex;
using namespace kalvex::test;
using namespace kalvex::test::geometryops;
using Operations::SculptLayerOperation;

namespace {

/// Keeps the sculpt-layer records as the undo history would hold them (each record holds
/// its inverse once executed) and takes one undo step back on request.
class UndoInterface : public RecordingInterface
{
public:
    // Puts itself in place of the installed services and remembers them, so operations stored
    // during a test arrive here; the destructor puts the former ones back.
    UndoInterface() : m_pPrevious(detail::InterfaceServices::Install(this)) {}
    ~UndoInterface() override { detail::InterfaceServices::Install(m_pPrevious); }

    bool StoreOperation(Operations::Operation *pOperation, bool bClearOther, bool bChained, bool bExecute) override
    {
        auto *pRecord = dynamic_cast<SculptLayerOperation *>(pOperation);
        // Executing turns the record into its inverse, so it has to happen before the copy below:
        // what enters the history is ready to undo. Other kinds of operation and failed executions
        // return false and leave no trace in either list.
        if (!pRecord || (bExecute && !pRecord->ExecuteAndInvert()))
            return false;
        m_aCalls.push_back({bClearOther, bChained});
        // Copies the record's fields instead of keeping the pointer, so the history does not
        // depend on how long the operation object lives.
        m_aHistory.push_back({*pRecord, bChained});
        return true;
    }
    /// Executes the stored records back to the first one of the step.
    void Undo()
    {
        // Runs from the newest entry back. A chained entry belongs to the same step as the one
        // before it, so the loop goes on until it has executed an unchained one. For an insertion
        // followed by a chained selection, the selection is taken back first, then the insertion,
        // and the loop stops.
        while (!m_aHistory.empty())
        {
            // Copied because pop_back destroys the element.
            Entry cEntry = m_aHistory.back();
            m_aHistory.pop_back();
            // The entry already describes the inverse, so executing it once takes the change back.
            // The operation is a local object and is not stored, so there is no redo here.
            SculptLayerOperation cUndo(cEntry.m_pGeometry, cEntry.m_iKind, cEntry.m_pLayer, cEntry.m_fTransparency);
            EXPECT_TRUE(cUndo.ExecuteAndInvert());
            if (!cEntry.m_bChained)
                break;
        }
    }

    struct Call
    {
        bool m_bClearOther;
        bool m_bChained;
    };
    // Keeps the flags of the accepted calls in order. Undo() leaves this list alone and consumes
    // m_aHistory.
    std::vector<Call> m_aCalls;

private:
    struct Entry
    {
        Entry(const SculptLayerOperation &c, bool bChained)
            : m_pGeometry(c.m_pGeometry), m_iKind(c.m_iKind), m_pLayer(c.m_pLayer), m_fTransparency(c.m_fTransparency),
              m_bChained(bChained)
        {
        }
        // The geometry and layer pointers are borrowed; an entry does not delete what they point
        // to.
        XGeometry *m_pGeometry;
        int m_iKind;
        Layer3D *m_pLayer;
        float m_fTransparency;
        bool m_bChained;
    };
    std::vector<Entry> m_aHistory;
    detail::InterfaceServices *m_pPrevious;
};

void ExpectNear(const Vector &a, const Vector &b, const char *pWhat)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f) << pWhat;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << pWhat;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << pWhat;
}

/// One texture coordinate per vertex (index = vertex), at the vertex's x and y scaled into
/// the unit square.
void AddVertexTCs(XSubdivisionLevel &cLevel, float fScale)
{
    // The coordinates need their storage before the loop below writes to them, and the faces need
    // their index component before the corner indices are set.
    cLevel.SetTCCount(cLevel.VertexCount());
    cLevel.AddFaceComponent(Topology::compTCI);
    // The scale is one over the mesh width: 0.5 takes x = 2 of a strip two quads wide to u = 1,
    // and 0.125 does the same for one eight quads wide.
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
        cLevel.VertexTC(v) = TC(cLevel.VertexPosition(v).x * fScale, cLevel.VertexPosition(v).y * fScale);
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        for (unsigned k = 0; k < cLevel.SideCount(); ++k)
        {
            // Quads and triangles have separate index accessors. In both cases a corner's
            // coordinate index is its vertex index, so faces that share a vertex also share its
            // coordinate.
            if (cLevel.SideCount() == 4)
                cLevel.SetQuadTCI(f, k, cLevel.QuadIndex(f, k));
            else
                cLevel.SetTriangleTCI(f, k, cLevel.TriangleIndex(f, k));
        }
}

class XGeometryToLayer : public ::testing::Test
{
protected:
    // Gives nullptr when the geometry has no layer or when the first one is not a Layer3D.
    Layer3D *FirstLayer(XGeometry &cGeometry) { return dynamic_cast<Layer3D *>(cGeometry.m_pFirstLayer); }

    // Declared before m_cInterface, so the fixture's services are installed first and the
    // recording interface replaces them. In reverse order, that interface puts them back before
    // the fixture goes.
    GeometryOperationFixture m_cFixture;
    UndoInterface m_cInterface;
};

} // namespace

TEST_F(XGeometryToLayer, ByVertexIDMovesOntoTheSource)
{
    XGeometry *pTarget = m_cFixture.Make(QuadStrip(2, 1));
    XGeometry *pSource = m_cFixture.Make(QuadStrip(2, 1), QStringLiteral("Source"));
    // Both meshes have equal local positions, so the whole difference comes from the placement:
    // each vertex must get the offset (1, 0, 0).
    pSource->Transformation()->SetPosition(Vector(1, 0, 0));
    XSubdivisionLevel *T = pTarget->GetActiveLevel();

    pTarget->GeometryToLayer(pSource, Geometry::matchVertexID, false, 0.001f);

    ASSERT_EQ(pTarget->LayerCount(), 1u);
    Layer3D *pLayer = FirstLayer(*pTarget);
    EXPECT_EQ(pLayer->Name(), QStringLiteral("Source"));
    EXPECT_EQ(pTarget->ActiveLayer(), pLayer);
    // The layer is locked to the level that was active on the target, as the offsets belong to
    // that level's vertices.
    EXPECT_EQ(pLayer->m_pLock.Value(), T);
    LayerLevel *pData = pLayer->FindLayerLevel(T);
    ASSERT_TRUE(pData);
    // Two quads side by side have 3 × 2 = 6 vertices, and all of them moved, so the layer's
    // indices run in step with the mesh's.
    ASSERT_EQ(pData->VertexCount(), 6u);
    for (unsigned j = 0; j < 6; ++j)
    {
        EXPECT_EQ(pData->MeshVertexIndex(j), j);
        ExpectNear(pData->VertexDelta(j), Vector(1, 0, 0), "offset");
        ExpectNear(T->VertexPosition(j), pSource->GetActiveLevel()->VertexPosition(j) + Vector(1, 0, 0), "position");
    }
    // Insertion, then the selection chained to it: one undo step.
    ASSERT_EQ(m_cInterface.m_aCalls.size(), 2u);
    EXPECT_TRUE(m_cInterface.m_aCalls[0].m_bClearOther);
    EXPECT_FALSE(m_cInterface.m_aCalls[0].m_bChained);
    EXPECT_TRUE(m_cInterface.m_aCalls[1].m_bChained);
}

TEST_F(XGeometryToLayer, RefusalsLeaveNoLayer)
{
    struct Case
    {
        const char *pText;
        Geometry::MatchMode eMode;
        std::function<void(XSubdivisionLevel &, XSubdivisionLevel &)> fPrepare;
        PlainMesh cSource;
    };
    PlainMesh cTriangles;
    cTriangles.m_aPositions = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0)};
    cTriangles.m_aFaces = {{0, 1, 2}, {0, 2, 3}};
    const auto WithTCs = [](XSubdivisionLevel &cTarget, XSubdivisionLevel &cSource) {
        AddVertexTCs(cTarget, 0.5f);
        AddVertexTCs(cSource, 0.5f);
    };
    // Each case is set up to get past the checks that the others trip. The first has 8 source
    // vertices against 6. The second has coordinates on the target alone, the third on the source
    // alone. The last has them on both, so just the triangles are left to refuse.
    const Case aCases[] = {
        {"Vertex counts on the active object and the imported mesh should be identical!", Geometry::matchVertexID,
         [](XSubdivisionLevel &, XSubdivisionLevel &) {}, QuadStrip(3, 1)},
        {"UV coordinates must exist on the source!", Geometry::matchUVPosition,
         [](XSubdivisionLevel &cTarget, XSubdivisionLevel &) { AddVertexTCs(cTarget, 0.5f); }, QuadStrip(2, 1)},
        {"UV coordinates cannot be automatically created on the target!", Geometry::matchUVPosition,
         [](XSubdivisionLevel &, XSubdivisionLevel &cSource) { AddVertexTCs(cSource, 0.5f); }, QuadStrip(2, 1)},
        {"This operation works yet on quadric meshes only!", Geometry::matchUVPosition, WithTCs, cTriangles},
    };
    for (const Case &c : aCases)
    {
        // A new pair for each case, since the preparation adds texture coordinates that would
        // change the outcome of the next one.
        XGeometry *pTarget = m_cFixture.Make(QuadStrip(2, 1));
        XGeometry *pSource = m_cFixture.Make(c.cSource, QStringLiteral("Source"));
        c.fPrepare(*pTarget->GetActiveLevel(), *pSource->GetActiveLevel());
        const Vector cBefore = pTarget->GetActiveLevel()->VertexPosition(4);
        // The log is shared by all cases; without this the count of one message would hold for the
        // first case alone.
        m_cFixture.m_cServices.m_cApplication.m_aMessageBoxes.clear();

        pTarget->GeometryToLayer(pSource, c.eMode, true, 0.001f);

        const auto &aBoxes = m_cFixture.m_cServices.m_cApplication.m_aMessageBoxes;
        ASSERT_EQ(aBoxes.size(), 1u) << c.pText;
        EXPECT_EQ(aBoxes[0].m_eType, Kernel::mtWarning);
        EXPECT_EQ(aBoxes[0].m_sTitle, QStringLiteral("Error"));
        EXPECT_EQ(aBoxes[0].m_sText, QString::fromLatin1(c.pText));
        EXPECT_EQ(pTarget->LayerCount(), 0u) << c.pText;
        // Not reset between the cases, so it shows that none of the refusals so far has stored an
        // operation: the checks come before the layer is inserted.
        EXPECT_TRUE(m_cInterface.m_aCalls.empty());
        EXPECT_EQ(pTarget->GetActiveLevel()->VertexPosition(4), cBefore);
    }
}

TEST_F(XGeometryToLayer, DeltaToBaseMeasuresWithoutTheVisibleLayers)
{
    XGeometry *pTarget = m_cFixture.Make(QuadStrip(2, 1));
    XSubdivisionLevel *T = pTarget->GetActiveLevel();
    const Vector cBase = T->VertexPosition(0);
    // A visible layer locked to the level that moved vertex 0 by (0, 1, 0).
    Layer3D *pLifted = pTarget->CreateSculptLayer(nullptr, nullptr);
    ASSERT_TRUE(pLifted && pLifted->LockToLevel(T));
    LayerLevel *pLiftedData = pLifted->FindLayerLevel(T);
    // With true the lookup makes an entry for a vertex the layer does not hold yet; with false it
    // would answer ~0u.
    pLiftedData->SetVertexDelta(pLiftedData->LayerVertexIndex(0, true), 0, Vector(0, 1, 0), true);
    // The new offset has to be finished before the mesh position is read, as the next check relies
    // on it.
    ASSERT_TRUE(pLiftedData->FinishChanges());
    ExpectNear(T->VertexPosition(0), cBase + Vector(0, 1, 0), "lifted");
    XGeometry *pSource = m_cFixture.Make(QuadStrip(2, 1), QStringLiteral("Source"));
    pSource->Transformation()->SetPosition(Vector(1, 0, 0));

    // The argument true measures from the base. Vertex 0 is shown at base + (0, 1, 0) and the
    // source lies at base + (1, 0, 0). Measured from the shown position the offset would be (1,
    // -1, 0); from the base it is (1, 0, 0).
    pTarget->GeometryToLayer(pSource, Geometry::matchVertexID, true, 0.001f);

    ASSERT_EQ(pTarget->LayerCount(), 2u);
    auto *pNew = dynamic_cast<Layer3D *>(pTarget->ActiveLayer());
    ASSERT_TRUE(pNew && pNew != pLifted);
    ExpectNear(pNew->FindLayerLevel(T)->VertexDelta(0), Vector(1, 0, 0), "measured from the base");
    // The offsets of the two layers add up, (0, 1, 0) + (1, 0, 0), so the vertex does not land on
    // the source while the lifted layer is visible.
    ExpectNear(T->VertexPosition(0), cBase + Vector(1, 1, 0), "both layers on");
    ExpectNear(T->VertexPosition(1), Vector(2, 0, 0), "new layer only");
    ExpectNear(pLiftedData->VertexDelta(0), Vector(0, 1, 0), "the lifted layer's record");
}

TEST_F(XGeometryToLayer, ByUVPositionMatchesWithinTheTolerance)
{
    // 8 × 8 quads: 81 coordinates, a grid of 4 × 4 cells.
    XGeometry *pTarget = m_cFixture.Make(QuadStrip(8, 8));
    // Here the shift along z is part of the source's vertex positions, not of its placement.
    XGeometry *pSource = m_cFixture.Make(QuadStrip(8, 8, Vector(0, 0, 1)), QStringLiteral("Source"));
    XSubdivisionLevel *T = pTarget->GetActiveLevel();
    AddVertexTCs(*T, 0.125f);
    AddVertexTCs(*pSource->GetActiveLevel(), 0.125f);
    // Half the tolerance of 0.001, so vertex 10 still finds its partner. The shift of 0.002 on
    // vertex 20 is twice the tolerance, and the neighbouring coordinates are 0.125 apart, so
    // vertex 20 finds none.
    T->VertexTC(10).u += 0.0005f;
    T->VertexTC(20).u += 0.002f;
    const Vector cKept = T->VertexPosition(20);

    pTarget->GeometryToLayer(pSource, Geometry::matchUVPosition, false, 0.001f);

    LayerLevel *pData = FirstLayer(*pTarget)->FindLayerLevel(T);
    ASSERT_TRUE(pData);
    // 9 × 9 = 81 vertices less the one without a partner. An unmatched vertex is left out of the
    // layer and keeps its position; it does not make the operation fail.
    EXPECT_EQ(pData->VertexCount(), 80u); // every vertex but 20
    EXPECT_EQ(pData->LayerVertexIndex(20, false), ~0u);
    EXPECT_EQ(T->VertexPosition(20), cKept);
    // With vertex 20 missing, layer indices need not equal mesh indices, so the entry is looked up
    // instead of using 10 directly.
    const unsigned i10 = pData->LayerVertexIndex(10, false);
    ASSERT_NE(i10, ~0u);
    ExpectNear(pData->VertexDelta(i10), Vector(0, 0, 1), "offset of the near coordinate");
    ExpectNear(T->VertexPosition(10), pSource->GetActiveLevel()->VertexPosition(10), "moved onto the source");
    EXPECT_EQ(pData->m_aPending.ItemCount(), 0u);
}

TEST_F(XGeometryToLayer, OtherModesInsertAnEmptyLayerThatOneUndoRemoves)
{
    XGeometry *pTarget = m_cFixture.Make(QuadStrip(2, 1));
    XSubdivisionLevel *T = pTarget->GetActiveLevel();
    Layer3D *pFirst = pTarget->CreateSculptLayer(nullptr, nullptr);
    Layer3D *pSecond = pTarget->CreateSculptLayer(pFirst, nullptr);
    // Makes the first of two layers active, so the test can tell insertion after the active layer
    // from insertion at the end of the list.
    pTarget->SetActiveSculptLayer(pFirst);
    // Has 4 vertices against the target's 6. Matching by vertex ID would refuse that; this mode
    // goes on.
    XGeometry *pSource = m_cFixture.Make(QuadStrip(1, 1), QStringLiteral("Source"));
    const Vector cBefore = T->VertexPosition(3);

    pTarget->GeometryToLayer(pSource, Geometry::matchPosition, false, 0.001f);

    ASSERT_EQ(pTarget->LayerCount(), 3u);
    auto *pNew = dynamic_cast<Layer3D *>(pFirst->m_pNext);
    ASSERT_TRUE(pNew && pNew != pSecond);
    EXPECT_EQ(pNew->m_pNext, pSecond);
    EXPECT_EQ(pNew->Name(), QStringLiteral("Source"));
    EXPECT_EQ(pTarget->ActiveLayer(), pNew);
    EXPECT_EQ(pNew->m_pLock.Value(), T);
    // The layer is inserted, locked and selected as in the other modes but holds no offsets, so
    // the mesh keeps its shape.
    EXPECT_EQ(pNew->FindLayerLevel(T)->VertexCount(), 0u);
    EXPECT_EQ(T->VertexPosition(3), cBefore);

    // One call has to take back both records, the selection as well as the insertion.
    m_cInterface.Undo();
    EXPECT_EQ(pTarget->LayerCount(), 2u);
    EXPECT_EQ(pFirst->m_pNext, pSecond);
    EXPECT_EQ(pTarget->ActiveLayer(), pFirst);
}

TEST(XGeometryToLayerUndo, TheInsertAndSelectStepReplaysThroughTheUndoBuffers)
{
    // UndoInterface is not installed here, so the operations go to the undo and redo buffers of
    // the fixture's own interface.
    GeometryOperationFixture cFixture;
    // The replay below has to turn stored records back into operations, and this factory is what
    // creates them.
    OperationBuffer::SetOperationFactory(&Operations::CreateOperation);
    XGeometry *pTarget = cFixture.Make(QuadStrip(2, 1));
    cFixture.m_cServices.m_cScene.m_aGeometryList << pTarget;
    Layer3D *pFirst = pTarget->CreateSculptLayer(nullptr, nullptr);
    Layer3D *pSecond = pTarget->CreateSculptLayer(pFirst, nullptr);
    pTarget->SetActiveSculptLayer(pFirst);
    XGeometry *pSource = cFixture.Make(QuadStrip(1, 1), QStringLiteral("Source"));

    pTarget->GeometryToLayer(pSource, Geometry::matchPosition, false, 0.001f);
    ASSERT_EQ(pTarget->LayerCount(), 3u);

    OperationBuffer &cUndo = cFixture.m_cServices.m_cInterface.Undo();
    OperationBuffer &cRedo = cFixture.m_cServices.m_cInterface.Redo();
    detail::UndoBuffers cBuffers{&cUndo, &cRedo};
    // Replaying the undo buffer also fills the redo buffer, which the second replay below uses to
    // insert and select the layer again.
    detail::ReplayOperations(cBuffers, cUndo);
    EXPECT_TRUE(cUndo.IsEmpty()) << "one step: the selection joined to the insertion";
    EXPECT_EQ(pTarget->LayerCount(), 2u);
    EXPECT_EQ(pFirst->m_pNext, pSecond);
    EXPECT_EQ(pTarget->ActiveLayer(), pFirst);

    detail::ReplayOperations(cBuffers, cRedo);
    ASSERT_EQ(pTarget->LayerCount(), 3u);
    // The layer is reached through the list and not through a pointer saved earlier, so the check
    // does not depend on its address being the same as before the undo.
    EXPECT_EQ(pTarget->ActiveLayer(), pFirst->m_pNext) << "the new layer is active again";
    EXPECT_EQ(pFirst->m_pNext->m_pNext, pSecond);
}

TEST_F(XGeometryToLayer, TargetWithoutTransformationRaisesFirst)
{
    // Stands alone, with no transformation above it, unlike the geometries that Make() returns.
    auto pTarget = std::make_unique<XGeometry>();
    // Gives the target a level with the same vertex count as the source, so the missing
    // transformation is the one thing left to complain about.
    pTarget->AddLevel(NewLevel(QuadStrip(1, 1)), false);
    XGeometry *pSource = m_cFixture.Make(QuadStrip(1, 1), QStringLiteral("Source"));
    ExpectError([&] { pTarget->GeometryToLayer(pSource, Geometry::matchVertexID, false, 0.001f); },
                QStringLiteral("Node without a proper transformation"), "kalvex::XGeometry::GeometryToLayer", "Object");
    EXPECT_EQ(pTarget->LayerCount(), 0u);
    // The error is raised before any change: there is no layer to take back and no operation in
    // the history.
    EXPECT_TRUE(m_cInterface.m_aCalls.empty());
}
