/*
 * Checks the undo record for sculpt layer commands on a geometry with several subdivision levels.
 * ExecuteAndInvert carries out the record's kind and then turns the same object into its opposite,
 * so a second call undoes and a third redoes. The role of m_pLayer changes with the kind, and
 * layer data that a step takes out of the geometry is kept in the record. Several tests pass the
 * record through a byte stream between steps, which turns its pointers into indices and back. The
 * last two tests pin the byte layout and the handling of unresolvable or malformed input.
 */
#include "brush/Operations/SculptLayerOperation.h"

#include "mesh/GeometryTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

using namespace kalvex;
using namespace kalvex::test;
using Operations::SculptLayerOperation;

namespace {

using Records = std::vector<std::tuple<unsigned, Vector, float>>;

/// A cube subdivided twice (levels 0, 1, 2), the finest level active, and two sculpt layers:
/// A first, locked to level 2 with records on levels 1 and 2, then B. The geometry is the
/// scene's geometry 0.
struct SculptLayers : GeometryFixture
{
    SculptLayers()
    {
        Build(Cube(), 3);
        m_pGeometry->SetActiveLevel(Level(2));
        // Records are streamed with the geometry's index in this list, so a test that uses
        // ThroughStream needs the geometry registered here to get it back.
        m_cServices.m_cScene.m_aGeometryList << m_pGeometry;
        A = m_pGeometry->CreateSculptLayer(nullptr, nullptr);
        B = m_pGeometry->CreateSculptLayer(A, nullptr);
        A->SetName(QStringLiteral("Alpha"));
        SetRecords(*A, Level(1), {{2, Vector(0, 0, 1), 1.0f}});
        SetRecords(*A, Level(2), {{3, Vector(1, 0, 0), 0.5f}, {7, Vector(0, 2, 0), 1.0f}});
        EXPECT_TRUE(A->LockToLevel(Level(2)));
        // 0.25 differs from the 1.0 that the tests pass to the record's constructor, so a layer
        // that comes back with 0.25 must have got it from the captured layer state.
        A->ChangeTransparency(0.25f, false, false);
    }
    // Replaces the layer's records on one level. The layer must already have an entry for that
    // level. List the vertices in ascending order, since restoring a record drops entries that
    // break it.
    static void SetRecords(Layer3D &cLayer, XSubdivisionLevel *pLevel, const Records &aRecords)
    {
        LayerLevel *pEntry = cLayer.FindLayerLevel(pLevel);
        // The count comes first because the loop then fills existing slots by index. Each slot
        // takes two calls, one for the mask and one for the offset.
        pEntry->SetVertexCount(unsigned(aRecords.size()));
        for (unsigned i = 0; i < aRecords.size(); ++i)
        {
            const auto &[iVertex, vOffset, fMask] = aRecords[i];
            pEntry->SetVertexData(i, iVertex, fMask);
            pEntry->SetVertexDelta(i, iVertex, vOffset, false);
        }
    }
    // Returns copies, so a snapshot stays valid after the layer is deleted. A layer without an
    // entry for the level gives an empty list, the same as an entry with no records.
    static Records RecordsOf(const Layer3D &cLayer, XSubdivisionLevel *pLevel)
    {
        Records aRecords;
        const LayerLevel *pEntry = cLayer.FindLayerLevel(pLevel);
        for (uint32_t i = 0; pEntry && i < pEntry->VertexCount(); ++i)
            aRecords.emplace_back(pEntry->m_aRecords[i].m_iVertex, pEntry->m_aRecords[i].m_vDelta,
                                  pEntry->m_aRecords[i].m_fMask);
        return aRecords;
    }
    // Looks a layer up by its current position; null if the layer there is not a Layer3D.
    Layer3D *LayerAt(unsigned i) const { return dynamic_cast<Layer3D *>(m_pGeometry->Layer(i)); }

    /// Writes the record and reads it into a fresh factory-form record, as undo does.
    static std::unique_ptr<SculptLayerOperation> ThroughStream(SculptLayerOperation &cRecord)
    {
        MemoryStream cStream;
        cRecord.Serialize(cStream);
        cStream.Rewind();
        // The new record starts without geometry or layer, so whatever it points to after reading
        // was resolved from the stream alone.
        auto pRead = std::make_unique<SculptLayerOperation>();
        pRead->Serialize(cStream);
        EXPECT_EQ(cStream.m_iPosition, uint64_t(cStream.m_aBytes.size())) << "read all that was written";
        return pRead;
    }

    // Set once in the constructor. A layer that undo rebuilds is not stored here, so tests fetch
    // it with LayerAt or from the record's m_pLayer.
    Layer3D *A = nullptr;
    Layer3D *B = nullptr;
};

TEST(SculptLayerOperation, InsertAndSelectUndoThemselves)
{
    // This geometry is not entered in the scene's list; that suffices here because the records are
    // executed directly and never streamed.
    GeometryFixture f;
    f.Build(Cube(), 2);
    kalvex::XGeometry &g = *f.m_pGeometry;
    Layer3D *pFirst = g.CreateSculptLayer(nullptr, nullptr);

    SculptLayerOperation cInsert(&g, SculptLayerOperation::kindInsert, pFirst, 1.0f);
    EXPECT_EQ(cInsert.TypeCode(), 13);
    ASSERT_TRUE(cInsert.ExecuteAndInvert());
    ASSERT_EQ(g.LayerCount(), 2u);
    // Before the call m_pLayer named the layer to insert after; now that the record is a delete,
    // it names the layer to remove.
    Layer3D *pNew = cInsert.m_pLayer;
    EXPECT_EQ(pNew->m_pPrevious, pFirst) << "after the given layer";
    EXPECT_EQ(cInsert.m_iKind, SculptLayerOperation::kindDelete);
    ASSERT_TRUE(cInsert.ExecuteAndInvert()) << "undo";
    EXPECT_EQ(g.LayerCount(), 1u);
    ASSERT_TRUE(cInsert.ExecuteAndInvert()) << "redo";
    EXPECT_EQ(g.LayerCount(), 2u);
    EXPECT_EQ(g.Layer(1)->m_pPrevious, pFirst);

    SculptLayerOperation cSelect(&g, SculptLayerOperation::kindSelect, pFirst, 1.0f);
    ASSERT_TRUE(cSelect.ExecuteAndInvert());
    EXPECT_EQ(g.ActiveLayer(), pFirst);
    // Selecting a layer on the geometry must also select its entry on the subdivision level, and
    // undo must clear both.
    EXPECT_EQ(f.Level(1)->ActiveLayer(), pFirst->FindLayerLevel(f.Level(1)));
    ASSERT_TRUE(cSelect.ExecuteAndInvert()) << "undo selects the one before";
    EXPECT_EQ(g.ActiveLayer(), nullptr);
    EXPECT_EQ(f.Level(1)->ActiveLayer(), nullptr);

    SculptLayerOperation cFirst(&g, SculptLayerOperation::kindInsert, nullptr, 1.0f);
    ASSERT_TRUE(cFirst.ExecuteAndInvert());
    EXPECT_EQ(g.Layer(0), cFirst.m_pLayer) << "first when no layer is given";
}

TEST(SculptLayerOperation, DeletingTheFirstLayerAndUndoRebuildsItAtTheFront)
{
    SculptLayers f;
    // The qualified name calls TreeNode's own SetVisible, bypassing any override in a derived
    // class.
    f.A->TreeNode::SetVisible(false);
    const Records aLevel1 = SculptLayers::RecordsOf(*f.A, f.Level(1));
    const Records aLevel2 = SculptLayers::RecordsOf(*f.A, f.Level(2));

    SculptLayerOperation cDelete(f.m_pGeometry, SculptLayerOperation::kindDelete, f.A, 1.0f);
    ASSERT_TRUE(cDelete.ExecuteAndInvert());
    EXPECT_EQ(f.m_pGeometry->LayerCount(), 1u);
    EXPECT_EQ(cDelete.m_iKind, SculptLayerOperation::kindInsert);
    EXPECT_EQ(cDelete.m_pLayer, nullptr) << "the first layer follows none";
    // Level 0 has no records but still gets an entry, because entries are matched to levels by
    // position: entry 0 to level 0, entry 1 to level 1 and so on.
    EXPECT_EQ(cDelete.m_cLayerData.EntryCount(), 3u) << "one entry per level";

    std::unique_ptr<SculptLayerOperation> pUndo = SculptLayers::ThroughStream(cDelete);
    ASSERT_TRUE(pUndo->ExecuteAndInvert());
    ASSERT_EQ(f.m_pGeometry->LayerCount(), 2u);
    Layer3D *pBack = f.LayerAt(0);
    EXPECT_EQ(pBack, pUndo->m_pLayer);
    EXPECT_EQ(pBack->Name(), "Alpha");
    EXPECT_EQ(pBack->Transparency(), 0.25f);
    EXPECT_FALSE(pBack->Visible());
    EXPECT_EQ(pBack->m_pLock.Value(), f.Level(2));
    EXPECT_EQ(SculptLayers::RecordsOf(*pBack, f.Level(1)), aLevel1);
    EXPECT_EQ(SculptLayers::RecordsOf(*pBack, f.Level(2)), aLevel2);
    EXPECT_TRUE(SculptLayers::RecordsOf(*pBack, f.Level(0)).empty());

    // After the undo, pUndo is a delete aimed at the rebuilt layer, so streaming it gives the redo
    // step.
    std::unique_ptr<SculptLayerOperation> pRedo = SculptLayers::ThroughStream(*pUndo);
    EXPECT_EQ(pRedo->m_pLayer, pBack) << "found again by its index";
    ASSERT_TRUE(pRedo->ExecuteAndInvert());
    EXPECT_EQ(f.m_pGeometry->LayerCount(), 1u);
}

TEST(SculptLayerOperation, DeleteThatTheGeometryRefusesRecordsNothing)
{
    SculptLayers f;
    // A is locked to level 2, so making level 1 active is what causes the geometry to refuse the
    // delete.
    f.m_pGeometry->SetActiveLevel(f.Level(1));
    SculptLayerOperation cDelete(f.m_pGeometry, SculptLayerOperation::kindDelete, f.A, 1.0f);
    EXPECT_FALSE(cDelete.ExecuteAndInvert());
    EXPECT_EQ(f.m_pGeometry->LayerCount(), 2u);
    // A refused step must leave the record as it was. Had it become an insert, a later undo would
    // add a second copy of a layer that was never removed.
    EXPECT_EQ(cDelete.m_iKind, SculptLayerOperation::kindDelete);
    EXPECT_EQ(cDelete.m_pLayer, f.A);
    EXPECT_EQ(cDelete.m_cLayerData.EntryCount(), 0u);
    EXPECT_EQ(f.Boxes(), (std::vector<QString>{"Layer can be deleted on the locked level only!"}));
}

TEST(SculptLayerOperation, FlattenThenUndoRestoresDataAndVisibilityOfFlattenTime)
{
    SculptLayers f;
    f.A->TreeNode::SetVisible(false);
    // Vertex 3 is one of the two vertices A offsets on level 2, so a position changed by
    // flattening or by its undo can show here.
    const Vector vBefore = f.Level(2)->VertexPosition(3);
    SculptLayerOperation cFlatten(f.m_pGeometry, SculptLayerOperation::kindFlatten, f.A, 1.0f);
    ASSERT_TRUE(cFlatten.ExecuteAndInvert());
    EXPECT_EQ(f.m_pGeometry->LayerCount(), 1u);
    EXPECT_EQ(cFlatten.m_iKind, SculptLayerOperation::kindUnflatten);

    std::unique_ptr<SculptLayerOperation> pUndo = SculptLayers::ThroughStream(cFlatten);
    ASSERT_TRUE(pUndo->ExecuteAndInvert());
    Layer3D *pBack = f.LayerAt(0);
    EXPECT_EQ(pBack->Name(), "Alpha");
    EXPECT_FALSE(pBack->Visible());
    EXPECT_EQ(SculptLayers::RecordsOf(*pBack, f.Level(2)).size(), 2u);
    EXPECT_EQ(f.Level(2)->VertexPosition(3), vBefore) << "the mesh is left as it was";
    EXPECT_EQ(pUndo->m_iKind, SculptLayerOperation::kindFlatten);
}

TEST(SculptLayerOperation, DuplicateUndoRedoRebuildsTheCopyAfterItsSource)
{
    SculptLayers f;
    SculptLayerOperation cDuplicate(f.m_pGeometry, SculptLayerOperation::kindDuplicate, f.A, 1.0f);
    ASSERT_TRUE(cDuplicate.ExecuteAndInvert());
    ASSERT_EQ(f.m_pGeometry->LayerCount(), 3u);
    Layer3D *pCopy = f.LayerAt(1);
    EXPECT_EQ(cDuplicate.m_pLayer, pCopy);
    EXPECT_EQ(cDuplicate.m_iKind, SculptLayerOperation::kindDelete);

    std::unique_ptr<SculptLayerOperation> pUndo = SculptLayers::ThroughStream(cDuplicate);
    ASSERT_TRUE(pUndo->ExecuteAndInvert());
    EXPECT_EQ(f.m_pGeometry->LayerCount(), 2u);
    // Undoing the duplicate moves m_pLayer from the copy back to A, the layer before it, which
    // tells redo where to put the rebuilt copy.
    EXPECT_EQ(pUndo->m_pLayer, f.A);

    std::unique_ptr<SculptLayerOperation> pRedo = SculptLayers::ThroughStream(*pUndo);
    ASSERT_TRUE(pRedo->ExecuteAndInvert());
    ASSERT_EQ(f.m_pGeometry->LayerCount(), 3u);
    EXPECT_EQ(f.LayerAt(1), pRedo->m_pLayer) << "right after its source";
    EXPECT_EQ(SculptLayers::RecordsOf(*f.LayerAt(1), f.Level(2)), SculptLayers::RecordsOf(*f.A, f.Level(2)));
    EXPECT_EQ(f.LayerAt(1)->Transparency(), 0.25f);
}

TEST(SculptLayerOperation, MergeUndoTakesTheContributionOutOfTheTarget)
{
    SculptLayers f;
    ASSERT_TRUE(f.B->LockToLevel(f.Level(2)));
    SculptLayers::SetRecords(*f.B, f.Level(2), {{3, Vector(0, 0, 4), 1.0f}});
    // The merge target is the active layer, not an argument: the record names only the source A.
    f.m_pGeometry->SetActiveSculptLayer(f.B);
    const Records aTarget = SculptLayers::RecordsOf(*f.B, f.Level(2));

    SculptLayerOperation cMerge(f.m_pGeometry, SculptLayerOperation::kindMerge, f.A, 1.0f);
    ASSERT_TRUE(cMerge.ExecuteAndInvert());
    ASSERT_EQ(f.m_pGeometry->LayerCount(), 1u);
    EXPECT_NE(SculptLayers::RecordsOf(*f.B, f.Level(2)), aTarget) << "B holds A's share";

    std::unique_ptr<SculptLayerOperation> pUndo = SculptLayers::ThroughStream(cMerge);
    ASSERT_TRUE(pUndo->ExecuteAndInvert());
    ASSERT_EQ(f.m_pGeometry->LayerCount(), 2u);
    EXPECT_EQ(f.m_pGeometry->ActiveLayer(), f.B);
    const Records aAfter = SculptLayers::RecordsOf(*f.B, f.Level(2));
    // A has records for vertices 3 and 7, B only for 3. Merging gives B both, and undo subtracts
    // A's share without removing records, so B ends with 1 + 1 = 2.
    ASSERT_EQ(aAfter.size(), aTarget.size() + 1) << "A's vertex 7 stays with a zero offset";
    // Records are paired by vertex, which skips the leftover vertex 7. A tolerance is needed
    // because adding and then subtracting floats can round.
    for (const auto &[iVertex, vOffset, fMask] : aAfter)
        for (const auto &[iOld, vOld, fOld] : aTarget)
            if (iVertex == iOld)
            {
                EXPECT_NEAR(vOffset.x, vOld.x, 1e-6f);
                EXPECT_NEAR(vOffset.z, vOld.z, 1e-6f);
            }
    EXPECT_EQ(SculptLayers::RecordsOf(*f.LayerAt(0), f.Level(2)).size(), 2u) << "A came back first";

    std::unique_ptr<SculptLayerOperation> pRedo = SculptLayers::ThroughStream(*pUndo);
    ASSERT_TRUE(pRedo->ExecuteAndInvert());
    EXPECT_EQ(f.m_pGeometry->LayerCount(), 1u);
}

TEST(SculptLayerOperation, MergeWithoutAnotherActiveLayerRecordsNothing)
{
    SculptLayers f;
    // With A active, source and target would be the same layer, so there is nothing to merge into.
    f.m_pGeometry->SetActiveSculptLayer(f.A);
    SculptLayerOperation cMerge(f.m_pGeometry, SculptLayerOperation::kindMerge, f.A, 1.0f);
    EXPECT_FALSE(cMerge.ExecuteAndInvert());
    EXPECT_EQ(f.m_pGeometry->LayerCount(), 2u);
    EXPECT_EQ(cMerge.m_iKind, SculptLayerOperation::kindMerge);
}

TEST(SculptLayerOperation, ResetTransparencyThenUndoRestoresExactly)
{
    SculptLayers f;
    const Records aBefore = SculptLayers::RecordsOf(*f.A, f.Level(2));
    SculptLayerOperation cReset(f.m_pGeometry, SculptLayerOperation::kindResetTransparency, f.A, 1.0f);
    ASSERT_TRUE(cReset.ExecuteAndInvert());
    EXPECT_EQ(f.A->Transparency(), 1.0f);
    EXPECT_NE(SculptLayers::RecordsOf(*f.A, f.Level(2)), aBefore);

    std::unique_ptr<SculptLayerOperation> pUndo = SculptLayers::ThroughStream(cReset);
    ASSERT_TRUE(pUndo->ExecuteAndInvert());
    EXPECT_EQ(f.A->Transparency(), 0.25f);
    // Compared without a tolerance, unlike the merge: the undo must bring back the very same
    // values.
    EXPECT_EQ(SculptLayers::RecordsOf(*f.A, f.Level(2)), aBefore);
    EXPECT_EQ(pUndo->m_iKind, SculptLayerOperation::kindResetTransparency);
}

TEST(SculptLayerOperation, RedrawLogAndAnnouncementFollowTheKind)
{
    struct Case
    {
        int iKind;
        bool bWithLayer;
        // Whether exactly one redraw is requested; otherwise none may be.
        bool bRedraws;
        const char *pLog;
    };
    // The first row has no layer, and the last has a kind with no action of its own. Both still
    // succeed, raise the geometry's version and rebuild the layer panels, but neither logs nor
    // redraws.
    const Case aCases[] = {
        {SculptLayerOperation::kindSetVisibility, false, false, ""},
        {SculptLayerOperation::kindSetVisibility, true, true, "Set layer visibility\n"},
        {SculptLayerOperation::kindSetTransparency, true, true, "Set layer transparency\n"},
        {SculptLayerOperation::kindRename, true, false, "Rename layer\n"},
        {SculptLayerOperation::kindSelect, true, false, "Select layer\n"}, // "showlayermask" is off
        {40, true, false, ""},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.iKind);
        // A fresh fixture for each case keeps redraw requests from adding up across cases.
        SculptLayers f;
        f.m_cServices.m_cLayerPanels.m_bHasLayerLists = true;
        // Version and rebuild count are compared with values taken after setup, since creating the
        // layers may already have raised them.
        const unsigned iVersion = f.m_pGeometry->Version();
        const int iRebuilds = f.m_cServices.m_cLayerPanels.m_iRebuilds;
        LogCapture cLog;
        SculptLayerOperation cRecord(f.m_pGeometry, c.iKind, c.bWithLayer ? f.B : nullptr, QStringLiteral("Renamed"));
        ASSERT_TRUE(cRecord.ExecuteAndInvert());
        EXPECT_EQ(cLog.Text(), c.pLog);
        EXPECT_EQ(f.m_cServices.m_cScene.m_aRedrawModes.size(), c.bRedraws ? 1u : 0u);
        EXPECT_EQ(f.m_cServices.m_cLayerPanels.m_iRebuilds, iRebuilds + 1);
        EXPECT_GT(f.m_pGeometry->Version(), iVersion);
    }
    SculptLayers f;
    const int iRebuilds = f.m_cServices.m_cLayerPanels.m_iRebuilds;
    // Kind 0 is the one kind here that reports failure, whereas the unknown kind 40 above
    // succeeds.
    SculptLayerOperation cQuiet(f.m_pGeometry, 0, f.B, 1.0f);
    EXPECT_FALSE(cQuiet.ExecuteAndInvert()) << "kind 0";
    SculptLayerOperation cRename(f.m_pGeometry, SculptLayerOperation::kindRename, f.B, QStringLiteral("Renamed"));
    ASSERT_TRUE(cRename.ExecuteAndInvert());
    EXPECT_EQ(f.B->Name(), "Renamed");
    EXPECT_EQ(f.m_cServices.m_cLayerPanels.m_iRebuilds, iRebuilds) << "no layer list";
}

TEST(SculptLayerOperationRecord, LayoutByteForByte)
{
    SculptLayers f;
    // Created before B gets its records and lock, yet the expected bytes contain both: the layer's
    // state is captured when the record is executed, not when it is constructed.
    SculptLayerOperation cDelete(f.m_pGeometry, SculptLayerOperation::kindDelete, f.B, 1.0f);
    SculptLayers::SetRecords(*f.B, f.Level(0), {{5, Vector(1, 2, 3), 0.5f}});
    ASSERT_TRUE(f.B->LockToLevel(f.Level(2)));
    ASSERT_TRUE(cDelete.ExecuteAndInvert());
    const QByteArray aWritten = Written([&](Stream &s) { cDelete.Serialize(s); });

    QByteArray aExpected;
    // The kind is written after execution, so 2 stands for the insert that undoes the delete. For
    // the same reason the layer index below is that of A, the layer before B.
    aExpected += Bytes(int32_t(2)) + Bytes(1.0f) + QByteArray(1, '\1');
    const QByteArray aRecordName = cDelete.m_sName.toUtf8();
    aExpected += Bytes(int32_t(aRecordName.size())) + aRecordName;
    aExpected += Bytes(int32_t(0)) + Bytes(int32_t(0)); // geometry 0, layer A at index 0
    aExpected += Bytes(int32_t(3));                     // three levels
    aExpected += Bytes(int32_t(1)) + Bytes(LayerVertexData{Vector(1, 2, 3), 0.5f, 5});
    aExpected += Bytes(int32_t(0)) + Bytes(int32_t(0));
    aExpected += Bytes(int32_t(0)) + Bytes(int32_t(2)); // locked to level 2 of geometry 0
    EXPECT_EQ(aWritten.toHex(), aExpected.toHex());

    SculptLayerOperation cSelect(nullptr, SculptLayerOperation::kindSelect, nullptr, QStringLiteral("S"));
    QByteArray aShort = Bytes(int32_t(8)) + Bytes(1.0f) + QByteArray(1, '\1') + Bytes(int32_t(1)) + "S";
    // Without a geometry its index is −1 and the layer index 0. The lock pair follows at once,
    // with not even an entry count between.
    aShort += Bytes(int32_t(-1)) + Bytes(int32_t(0)) + Bytes(int32_t(-1)) + Bytes(int32_t(-1));
    EXPECT_EQ(Written([&](Stream &s) { cSelect.Serialize(s); }).toHex(), aShort.toHex()) << "no data for kind 8";
}

TEST(SculptLayerOperationRecord, ReadingResolvesByIndexAndLeavesUnknownsNull)
{
    SculptLayers f;
    // The stream has no field for m_bAnnounce, so the true expected below is the new record's own
    // default.
    QByteArray aBytes = Bytes(int32_t(13)) + Bytes(0.5f) + QByteArray(1, '\0') + Bytes(int32_t(0));
    aBytes += Bytes(int32_t(0)) + Bytes(int32_t(1));                // geometry 0, layer B
    aBytes += Bytes(int32_t(1)) + Bytes(int32_t(1)) + Bytes(LayerVertexData{Vector(0, 0, 1), 1.0f, 4});
    aBytes += Bytes(int32_t(4)) + Bytes(int32_t(1));                // a geometry that does not exist
    MemoryStream cStream;
    cStream.m_aBytes = aBytes;
    cStream.Rewind();
    SculptLayerOperation cRecord;
    cRecord.Serialize(cStream);
    EXPECT_EQ(cRecord.m_iKind, 13);
    EXPECT_EQ(cRecord.m_fTransparency, 0.5f);
    EXPECT_FALSE(cRecord.m_bVisible);
    EXPECT_TRUE(cRecord.m_bAnnounce);
    EXPECT_EQ(cRecord.m_pGeometry, f.m_pGeometry);
    EXPECT_EQ(cRecord.m_pLayer, f.B);
    EXPECT_EQ(cRecord.m_pLockedLevel, nullptr);
    ASSERT_EQ(cRecord.m_cLayerData.EntryCount(), 1u);

    // Restoring one entry into three levels: the levels without an entry get no records.
    SculptLayers::SetRecords(*f.B, f.Level(1), {{2, Vector(0, 1, 0), 1.0f}});
    // Kind 13 writes the stored data and transparency into the existing layer B instead of
    // creating one.
    ASSERT_TRUE(cRecord.ExecuteAndInvert());
    EXPECT_EQ(SculptLayers::RecordsOf(*f.B, f.Level(0)), (Records{{4, Vector(0, 0, 1), 1.0f}}));
    EXPECT_TRUE(SculptLayers::RecordsOf(*f.B, f.Level(1)).empty());
    EXPECT_EQ(f.B->Transparency(), 0.5f);

    // Records that name no vertex of the level, or stand out of vertex order, are not taken.
    for (const Records &aBad : {Records{{8, Vector(0, 0, 1), 1.0f}}, Records{{5, Vector(), 1.0f}, {4, Vector(), 1.0f}}})
    {
        // Starts from a valid record, so an empty level afterwards proves that the old data was
        // cleared and the bad data left out. For vertices 5 then 4, even the 5, valid by itself,
        // is dropped.
        SculptLayers::SetRecords(*f.B, f.Level(0), {{1, Vector(1, 0, 0), 1.0f}});
        MemoryStream cBad;
        cBad.m_aBytes = Bytes(int32_t(13)) + Bytes(1.0f) + QByteArray(1, '\1') + Bytes(int32_t(0)) + Bytes(int32_t(0)) +
                        Bytes(int32_t(1)) + Bytes(int32_t(1)) + Bytes(int32_t(aBad.size()));
        for (const auto &[iVertex, vOffset, fMask] : aBad)
            cBad.m_aBytes += Bytes(LayerVertexData{vOffset, fMask, iVertex});
        cBad.m_aBytes += Bytes(int32_t(-1)) + Bytes(int32_t(-1));
        cBad.Rewind();
        SculptLayerOperation cOutside;
        cOutside.Serialize(cBad);
        // Bad vertex indices are no error: reading and executing both succeed, and only the
        // level's records are left empty.
        ASSERT_TRUE(cOutside.ExecuteAndInvert());
        EXPECT_TRUE(SculptLayers::RecordsOf(*f.B, f.Level(0)).empty()) << "the cube's level 0 has 8 vertices";
    }

    // A negative record count, in contrast, must already fail while reading, before anything is
    // executed.
    MemoryStream cDamaged;
    cDamaged.m_aBytes = Bytes(int32_t(2)) + Bytes(1.0f) + QByteArray(1, '\1') + Bytes(int32_t(0)) + Bytes(int32_t(0)) +
                        Bytes(int32_t(0)) + Bytes(int32_t(1)) + Bytes(int32_t(-3)); // one entry of −3 records
    cDamaged.Rewind();
    SculptLayerOperation cBad;
    ExpectError([&] { cBad.Serialize(cDamaged); }, "corrupt");
}

} // namespace
