/*
 * Checks the paint layer record: a test builds a small stack, runs the record, steps it through
 * the undo and redo buffers, and compares the stack's order, the layers' state and the mixer's
 * call list. Running a record turns it into its own reverse, so the same call does, undoes and
 * redoes. A layer taken out of a stack is held for its record until the buffer with that record is
 * cleared, which is why the fixture clears both buffers while its channels still exist. Further
 * tests check the names of temporary tile files and the record's bytes in a stream.
 */
#include "brush/Operations/LayerManager.h"
#include "brush/Operations/OperationFactory.h"
#include "brush/Operations/PaintLayerOperation.h"
#include "brush/Operations/PaintLayerTileFile.h"

#include "PaintLayerFixtures.h"
#include "Preferences.h"
#include "ImageStore/ImageStore.h"
#include "interaction/UndoSteps.h"
#include "mesh/GeometryTestSupport.h"
#include "objectmodel/OperationBuffer.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;
using Operations::PaintLayerOperation;

// Above every other texture: the merge's temporary textures are recording tiles too.
ClassDesc PaintTestTile::s_cMyClass(Texture::StaticClass(), Texture::StaticClass(), QStringLiteral("PaintTestTile"),
                                    QStringLiteral("PaintTestTile"), &PaintTestTile::CreateInstances, 1000, 0);

namespace {

/// The services with real undo and redo buffers, a material (scene material 0) with the
/// channels "Color" and "Specular", and the gates of the kernel counted.
struct PaintLayers
{
    // The factory is set before a test stores a record, and the material joins the scene so that a
    // record read from a stream can find it again.
    PaintLayers()
    {
        OperationBuffer::SetOperationFactory(&Operations::CreateOperation);
        m_cColor.SetName(QStringLiteral("Color"));
        m_cSpecular.SetName(QStringLiteral("Specular"));
        m_cColor.m_pMixer = &m_cMixer;
        m_cMaterial.SetName(QStringLiteral("Skin"));
        m_cMaterial.m_aChannels = {&m_cColor, &m_cSpecular};
        m_cServices.m_cScene.m_aMaterials.insert(0, &m_cMaterial);
        // The gates belong to the kernel and may have counted before this fixture, so the start
        // values are kept and Added and Removed give the difference: 5 here and 7 later makes 2.
        m_iAdded = Kernel()->m_ePaintLayerAdded.Value();
        m_iRemoved = Kernel()->m_ePaintLayerRemoved.Value();
    }
    ~PaintLayers()
    {
        // Layers still held for records go before the channels they came from.
        m_cServices.m_cInterface.Undo().Clear();
        // This runs in the destructor's body, before any member is destroyed, so a held layer can
        // still be deleted while its channel exists.
        m_cServices.m_cInterface.Redo().Clear();
    }

    /// Executes and stores the record as the layer panels do.
    bool Store(PaintLayerOperation &cRecord)
    {
        detail::UndoBuffers cBuffers{&Undo(), &Redo()};
        return detail::StoreOperation(cBuffers, &cRecord, Undo(), true, false, true);
    }
    void UndoStep()
    {
        // Both buffers are passed because a step replayed from one ends up in the other; the
        // second argument says which one is replayed.
        detail::UndoBuffers cBuffers{&Undo(), &Redo()};
        detail::ReplayOperations(cBuffers, Undo());
    }
    void RedoStep()
    {
        detail::UndoBuffers cBuffers{&Undo(), &Redo()};
        detail::ReplayOperations(cBuffers, Redo());
    }
    OperationBuffer &Undo() { return m_cServices.m_cInterface.Undo(); }
    OperationBuffer &Redo() { return m_cServices.m_cInterface.Redo(); }
    int Added() const { return Kernel()->m_ePaintLayerAdded.Value() - m_iAdded; }
    int Removed() const { return Kernel()->m_ePaintLayerRemoved.Value() - m_iRemoved; }

    // Members go in reverse order, so the services, declared first, outlive the channels and the
    // material registered with them.
    ServiceFixture m_cServices;
    PaintTestMixer m_cMixer;
    PaintTestChannel m_cColor;
    PaintTestChannel m_cSpecular;
    PaintTestMaterial m_cMaterial;
    int m_iAdded = 0;
    int m_iRemoved = 0;
};

// Looks at the records without running them. The duplicate takes transparency and visibility from
// its source layer, which is why A is first given values that differ from the defaults of 1 and
// visible.
TEST(PaintLayerOperation, ConstructorsTrimNamesAndSetTheirDefaults)
{
    PaintLayers f;
    PaintTestLayer *A = f.m_cColor.Add(QStringLiteral("A"));
    A->m_fTransparency = 0.5f;
    A->TreeNode::SetVisible(false);

    const PaintLayerOperation cFactory;
    EXPECT_EQ(cFactory.TypeCode(), 28);
    EXPECT_EQ(cFactory.m_iKind, PaintLayerOperation::kindInsert);
    EXPECT_EQ(cFactory.m_fTransparency, 1.0f);
    EXPECT_TRUE(cFactory.m_bVisible);
    EXPECT_TRUE(cFactory.m_cTileArea.IsEmpty());
    EXPECT_EQ(cFactory.m_pMaterial, nullptr);

    // Blanks and tabs at both ends go, so "  Copy \t" becomes "Copy".
    const PaintLayerOperation cDuplicate(&f.m_cMaterial, &f.m_cColor, A, A, QStringLiteral("  Copy \t"));
    EXPECT_EQ(cDuplicate.m_iKind, PaintLayerOperation::kindDuplicate);
    EXPECT_EQ(cDuplicate.m_sName, "Copy");
    EXPECT_EQ(cDuplicate.m_fTransparency, 0.5f);
    EXPECT_FALSE(cDuplicate.m_bVisible);

    const PaintLayerOperation cSave(&f.m_cMaterial, &f.m_cColor, A, QStringLiteral(" s "), PaintLayerOperation::kindSaveTile,
                                    Cell(1, 0));
    EXPECT_EQ(cSave.m_sName, "s");
    EXPECT_EQ(cSave.m_cTileArea.low.x, 1.0f);
    // The channel the layer leaves comes first among the arguments and is kept as the second
    // channel; the one it enters comes after the layer.
    const PaintLayerOperation cMove(&f.m_cMaterial, &f.m_cSpecular, A, &f.m_cColor, nullptr, nullptr);
    EXPECT_EQ(cMove.m_iKind, PaintLayerOperation::kindMoveBetweenChannels);
    EXPECT_EQ(cMove.m_pSecondChannel, &f.m_cSpecular);
    EXPECT_EQ(cMove.m_pMovedLayer, A);
}

// Follows one layer object from stack to record and back. It may be deleted only when the buffer
// that holds its record is cleared, and the flag set by the layer's destructor shows when that
// happens.
TEST(PaintLayerOperation, DeleteUndoRedoMoveOneLayerAndAClearedBufferDeletesIt)
{
    PaintLayers f;
    PaintTestLayer *A = f.m_cColor.Add(QStringLiteral("A"));
    f.m_cColor.Add(QStringLiteral("B"));
    bool bDestroyed = false;
    // The flag is declared after the fixture and so goes out of scope first; the layer has to be
    // deleted before the test ends, which clearing the undo buffer does.
    A->m_pDestroyed = &bDestroyed;

    PaintLayerOperation cDelete(&f.m_cMaterial, &f.m_cColor, A, PaintLayerOperation::kindDelete, QString(), true, 1.0f);
    cDelete.m_bAnnounce = false;
    ASSERT_TRUE(f.Store(cDelete));
    EXPECT_EQ(f.m_cColor.Order(), "B");
    // A has no layer below it to be put back after, so undo falls back on AddLayer, which appends:
    // "A B" without A is "B", and undo gives "B A".
    EXPECT_EQ(cDelete.m_pLayer, nullptr) << "the lowest layer has no reference";
    EXPECT_EQ(cDelete.m_pHeldLayer, A);
    EXPECT_EQ(A->m_iLocation, 2u) << "kept in main memory while its record is stored";
    EXPECT_EQ(LayerManager::Instance().Count(f.Undo()), 1);
    EXPECT_EQ(f.Removed(), 1);

    f.UndoStep();
    EXPECT_EQ(f.m_cColor.Order(), "B A") << "back where AddLayer puts it";
    EXPECT_EQ(f.m_cColor.Layer(1), A) << "the same object";
    EXPECT_EQ(f.Added(), 1);
    f.RedoStep();
    EXPECT_EQ(f.m_cColor.Order(), "B");
    EXPECT_FALSE(bDestroyed);
    // After the redo the record is in the undo buffer, so clearing the redo buffer must not touch
    // the layer.
    f.Redo().Clear();
    EXPECT_FALSE(bDestroyed) << "its record is in the undo buffer";
    f.Undo().Clear();
    EXPECT_TRUE(bDestroyed);
}

// The mirror of the delete test: undoing an insert takes the new layer out, its record goes to the
// redo buffer, and clearing that buffer deletes the layer.
TEST(PaintLayerOperation, ClearingTheRedoBufferDeletesALayerItsRecordsHold)
{
    PaintLayers f;
    // The null reference layer is allowed here: the stack is empty and the new layer becomes its
    // layer 0.
    PaintLayerOperation cInsert(&f.m_cMaterial, &f.m_cColor, nullptr, QStringLiteral("New"), QStringLiteral("<f>"), nullptr);
    cInsert.m_iBlendMode = 3;
    ASSERT_TRUE(f.Store(cInsert));
    auto *pNew = dynamic_cast<PaintTestLayer *>(f.m_cColor.Layer(0));
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->Layer::Name(), "New");
    EXPECT_EQ(pNew->m_sFileName, "<f>");
    EXPECT_EQ(pNew->m_iBlendMode, 3);
    EXPECT_EQ(f.m_cColor.m_iRenderMode, 1u);
    bool bDestroyed = false;
    // Set only now, because the layer did not exist until the insert ran.
    pNew->m_pDestroyed = &bDestroyed;

    f.UndoStep();
    EXPECT_EQ(f.m_cColor.LayerCount(), 0u);
    EXPECT_EQ(LayerManager::Instance().Count(f.Redo()), 1);
    f.Redo().Clear();
    EXPECT_TRUE(bDestroyed);
    EXPECT_EQ(LayerManager::Instance().Count(f.Redo()), 0);
}

// A deleted child is remembered by its parent and the sibling before it. Deleting C2 from [C1 C2
// C3] notes C1, so undo puts it after C1.
TEST(PaintLayerOperation, DeletedChildComesBackAfterItsSiblingOrFirst)
{
    PaintLayers f;
    PaintTestLayer *P = f.m_cColor.Add(QStringLiteral("P"));
    PaintTestLayer *C1 = f.m_cColor.AddChild(P, QStringLiteral("C1"));
    PaintTestLayer *C2 = f.m_cColor.AddChild(P, QStringLiteral("C2"));
    f.m_cColor.AddChild(P, QStringLiteral("C3"));

    PaintLayerOperation cMiddle(&f.m_cMaterial, &f.m_cColor, C2, PaintLayerOperation::kindDelete, QString(), true, 1.0f);
    ASSERT_TRUE(f.Store(cMiddle));
    EXPECT_EQ(cMiddle.m_pParent, P);
    EXPECT_EQ(cMiddle.m_pLayer, C1);
    EXPECT_EQ(f.m_cColor.Order(), "P[C1 C3]");
    f.UndoStep();
    EXPECT_EQ(f.m_cColor.Order(), "P[C1 C2 C3]");

    PaintLayerOperation cFirst(&f.m_cMaterial, &f.m_cColor, C1, PaintLayerOperation::kindDelete, QString(), true, 1.0f);
    ASSERT_TRUE(f.Store(cFirst));
    // C1 has no sibling before it, so the reference is null. With a parent present that means
    // first place, unlike a top-level layer, which goes back on top.
    EXPECT_EQ(cFirst.m_pLayer, nullptr);
    f.UndoStep();
    EXPECT_EQ(f.m_cColor.Order(), "P[C1 C2 C3]") << "before the parent's first child";
}

// The copy lands directly above its source, so it is layer 1 of "A A copy B", where "A copy" is a
// single name. Undo takes it out without deleting it, and redo puts the same object back.
TEST(PaintLayerOperation, DuplicateUndoRemovesTheCopyAndRedoMakesANewOne)
{
    PaintLayers f;
    PaintTestLayer *A = f.m_cColor.Add(QStringLiteral("A"));
    f.m_cColor.Add(QStringLiteral("B"));
    A->m_iBlendMode = 5;
    A->SetLocked(true);
    A->m_cTiles.TileAt(Cell(0, 0), true)->m_fValue = 0.25f;

    PaintLayerOperation cDuplicate(&f.m_cMaterial, &f.m_cColor, A, A, QStringLiteral("A copy"));
    ASSERT_TRUE(f.Store(cDuplicate));
    EXPECT_EQ(f.m_cColor.Order(), "A A copy B");
    auto *pCopy = dynamic_cast<PaintTestLayer *>(f.m_cColor.Layer(1));
    // The test layer's assignment copies no blend mode and no lock, so these two must be carried
    // over by the operation itself.
    EXPECT_EQ(pCopy->m_iBlendMode, 5);
    EXPECT_TRUE(pCopy->Locked());
    EXPECT_EQ(pCopy->TileOf(0, 0)->m_fValue, 0.25f);
    EXPECT_EQ(f.Added(), 1);

    f.UndoStep();
    EXPECT_EQ(f.m_cColor.Order(), "A B");
    EXPECT_EQ(f.Removed(), 1);
    f.RedoStep();
    EXPECT_EQ(f.m_cColor.Order(), "A A copy B");
    EXPECT_EQ(f.m_cColor.Layer(1), pCopy) << "the removed copy was held by its record and comes back";
}

// Runs three kinds three times, as do, undo and redo, and watches the material's version to see
// whether an execution marked it. Setting the transparency marks nothing even with the announce
// flag on; the other two, with the flag off, mark on undo and redo.
TEST(PaintLayerOperation, AnnouncementsFollowTheKindAndTheFlag)
{
    PaintLayers f;
    PaintTestLayer *A = f.m_cColor.Add(QStringLiteral("A"));
    PaintTestLayer *B = f.m_cColor.Add(QStringLiteral("B"));
    struct Case
    {
        int iKind;
        bool bFirst; // the material is marked on the first execution (announce cleared but for 9)
        bool bLater; // and on undo and redo
    };
    const Case aCases[] = {{PaintLayerOperation::kindSetTransparency, false, false},
                           {PaintLayerOperation::kindSetVisibility, false, true},
                           {PaintLayerOperation::kindSelect, false, true}};
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.iKind);
        PaintLayerOperation cRecord(&f.m_cMaterial, &f.m_cColor, B, c.iKind, QString(), false, 0.5f);
        // The flag is on for the one kind that is expected to stay silent, so its silence cannot
        // come from the flag.
        cRecord.m_bAnnounce = c.iKind == PaintLayerOperation::kindSetTransparency;
        // The version is read anew before each step, so a mark from one step does not count for
        // the next.
        unsigned iVersion = f.m_cMaterial.Version();
        ASSERT_TRUE(f.Store(cRecord));
        EXPECT_EQ(f.m_cMaterial.Version() > iVersion, c.bFirst);
        iVersion = f.m_cMaterial.Version();
        f.UndoStep();
        EXPECT_EQ(f.m_cMaterial.Version() > iVersion, c.bLater);
        iVersion = f.m_cMaterial.Version();
        f.RedoStep();
        EXPECT_EQ(f.m_cMaterial.Version() > iVersion, c.bLater);
    }
    // After do, undo and redo the values are those of the first run: 0.5 for the transparency and
    // hidden for the visibility.
    EXPECT_EQ(B->m_fTransparency, 0.5f);
    EXPECT_FALSE(B->Visible());
    EXPECT_EQ(f.m_cColor.ActiveLayer(), B);
    // Three kinds with three executions make nine redraws, each with mode 0.
    EXPECT_EQ(f.m_cServices.m_cScene.m_aRedrawModes, std::vector<int>(9, 0)) << "every execution redraws";

    // Select without a previously active layer: undo does nothing.
    f.m_cColor.SetActiveLayer(nullptr);
    // With no layer active before, the record has nothing to go back to, so A stays active after
    // the undo.
    PaintLayerOperation cSelect(&f.m_cMaterial, &f.m_cColor, A, PaintLayerOperation::kindSelect, QString(), true, 1.0f);
    ASSERT_TRUE(f.Store(cSelect));
    EXPECT_EQ(f.m_cColor.ActiveLayer(), A);
    f.UndoStep();
    EXPECT_EQ(f.m_cColor.ActiveLayer(), A);
}

// Separates a record that finds nothing to do, which still returns true, from one that returns
// false. True results redraw the scene and false ones do not, so callers cannot read true as proof
// of a change.
TEST(PaintLayerOperation, KindsWithoutTheirNeedsChangeNothingButStillReport)
{
    PaintLayers f;
    PaintTestLayer *A = f.m_cColor.Add(QStringLiteral("A"));
    LogCapture cLog;
    PaintLayerOperation cDelete(&f.m_cMaterial, &f.m_cColor, nullptr, PaintLayerOperation::kindDelete, QString(), true, 1.0f);
    EXPECT_TRUE(cDelete.ExecuteAndInvert());
    EXPECT_EQ(f.Removed(), 1) << "the gate fires also when the needs were missing";
    // Needs neither material nor channel to write its log line and return true.
    PaintLayerOperation cRestore(nullptr, nullptr, nullptr, PaintLayerOperation::kindRestoreTransparency, QString(), true, 1.0f);
    EXPECT_TRUE(cRestore.ExecuteAndInvert());
    // Kind 19 returns true and leaves the stack alone, while kind 0 further down returns false.
    PaintLayerOperation cBeyond(&f.m_cMaterial, &f.m_cColor, A, 19, QString(), true, 1.0f);
    EXPECT_TRUE(cBeyond.ExecuteAndInvert());
    EXPECT_EQ(cLog.Text(), "Restore layer transparency\n");
    EXPECT_EQ(f.m_cColor.Order(), "A");

    PaintLayerOperation cNone(&f.m_cMaterial, &f.m_cColor, A, 0, QString(), true, 1.0f);
    EXPECT_FALSE(cNone.ExecuteAndInvert());
    PaintLayerOperation cMove(&f.m_cMaterial, nullptr, A, &f.m_cColor, nullptr, nullptr);
    EXPECT_FALSE(cMove.ExecuteAndInvert());
    // Delete, restore and kind 19 returned true, which makes three; kind 0 and the move without a
    // source channel add none.
    EXPECT_EQ(f.m_cServices.m_cScene.m_aRedrawModes.size(), 3u) << "only the true results redraw";
}

// The layer must come back between its old neighbours and not just into its old channel, so M
// starts in the middle of "S1 M S3".
TEST(PaintLayerOperation, MovingBetweenChannelsTwiceLeavesTheLayerWhereItStarted)
{
    PaintLayers f;
    f.m_cSpecular.Add(QStringLiteral("S1"));
    PaintTestLayer *M = f.m_cSpecular.Add(QStringLiteral("M"));
    f.m_cSpecular.Add(QStringLiteral("S3"));
    PaintTestLayer *C1 = f.m_cColor.Add(QStringLiteral("C1"));
    f.m_cColor.Add(QStringLiteral("C2"));

    // C1 is the reference in the channel entered: M goes directly above it and not on top of C2.
    PaintLayerOperation cMove(&f.m_cMaterial, &f.m_cSpecular, M, &f.m_cColor, C1, nullptr);
    ASSERT_TRUE(f.Store(cMove));
    EXPECT_EQ(f.m_cColor.Order(), "C1 M C2");
    EXPECT_EQ(f.m_cSpecular.Order(), "S1 S3");
    f.UndoStep();
    EXPECT_EQ(f.m_cSpecular.Order(), "S1 M S3");
    EXPECT_EQ(f.m_cColor.Order(), "C1 C2");
    // The layer's own pointer to its channel has to follow as well, not just the two lists.
    EXPECT_EQ(M->Container(), &f.m_cSpecular);
}

// Merges the active layer with the one below and checks the new layer's name, file name, place,
// format and tile states, then the undo. The two cases swap which layer has the larger format
// value.
TEST(PaintLayerOperation, MergeNamesTheNewLayerAndBlendsEveryTileLowerFirst)
{
    struct Case
    {
        // The format of the lower layer, whose record it is; the other one belongs to the active
        // layer.
        enum Image::Format eOwn;
        enum Image::Format eActive;
        const char *pExpected;
    };
    const Case aCases[] = {
        {Image::e16float, Image::e8integer, "<2048,black,transparent,16,exr>"},
        {Image::e8integer, Image::e32float, "<2048,black,transparent,32,png>"},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.pExpected);
        PaintLayers f;
        PaintTestLayer *A = f.m_cColor.Add(QStringLiteral("A"));
        PaintTestLayer *B = f.m_cColor.Add(QStringLiteral("Paint"));
        f.m_cColor.Add(QStringLiteral("Top"));
        // The same text in both cases, while the second case expects depth 32 and png: the new
        // name is built from the merged formats and not copied.
        A->m_sFileName = QStringLiteral("<2048,black,transparent,16,exr>");
        A->m_cTiles.m_iTileSize = 2048;
        A->m_cTiles.m_eFormat = c.eOwn;
        // Half the lower layer's size, so the 2048 in the mix call shows which size the result
        // gets.
        B->m_cTiles.m_iTileSize = 1024;
        B->m_cTiles.m_eFormat = c.eActive;
        B->m_iBlendMode = 4;
        B->m_fTransparency = 0.5f;
        for (PaintTestLayer *p : {A, B})
        {
            p->m_cTiles.TileAt(Cell(0, 0), true);
            // The second cell starts in main memory and is also listed as not live, so the merge
            // has to load it for mixing and put it back after.
            p->m_cTiles.TileAt(Cell(1, 0), true)->m_iLocation = 2;
        }
        f.m_cColor.m_cTiles.TileAt(Cell(0, 0), true);
        f.m_cColor.m_cTiles.TileAt(Cell(1, 0), true);
        f.m_cMaterial.m_aNotLive = {{1, 0}};
        f.m_cColor.SetActiveLayer(B);

        PaintLayerOperation cMerge(&f.m_cMaterial, &f.m_cColor, A, PaintLayerOperation::kindMerge, QString(), true, 1.0f);
        ASSERT_TRUE(f.Store(cMerge));
        auto *pNew = dynamic_cast<PaintTestLayer *>(f.m_cColor.ActiveLayer());
        ASSERT_NE(pNew, nullptr);
        EXPECT_EQ(pNew->m_sFileName, c.pExpected);
        EXPECT_EQ(pNew->Layer::Name(), "Paint") << "the active layer's name";
        EXPECT_EQ(f.m_cColor.Order(), "Paint Top");
        // The place of the lower layer: the merged one goes in at index 0, below Top.
        EXPECT_EQ(cMerge.m_iPosition, 0);
        // The larger enum value wins, whichever layer has it.
        const int iFormat = int(c.eOwn >= c.eActive ? c.eOwn : c.eActive);
        // Reads as layer 0, A's texture, opacity 1, no mask, mask opacity 1. B is layer 1 with its
        // own opacity of 0.5, so the lower layer is described first.
        const QString sData0 = QStringLiteral("data 0 %1 1 0 1").arg(A->TileOf(0, 0)->OpenGLName());
        const QString sData1 = QStringLiteral("data 1 %1 0.5 0 1").arg(B->TileOf(0, 0)->OpenGLName());
        // The size is checked first so that a merge with too few calls ends the test here. The
        // five calls compared are those of the first cell.
        ASSERT_GE(f.m_cMixer.m_aCalls.size(), 5);
        EXPECT_EQ(f.m_cMixer.m_aCalls.mid(0, 5),
                  (QStringList{"count 2", sData0, sData1, "blend 4",
                               QStringLiteral("mix %1 2048 2048 %2").arg(pNew->TileOf(0, 0)->OpenGLName()).arg(iFormat)}));
        EXPECT_EQ(f.m_cServices.m_cApplication.m_aProgressTitles, QStringList{"Merging paint layers..."});
        // The recording mixer's fixed result, so the tile was painted by a mix and not copied from
        // a layer.
        EXPECT_EQ(pNew->TileOf(0, 0)->m_fValue, 7.0f);
        EXPECT_EQ(pNew->TileOf(1, 0)->m_iLocation, 2u) << "tiles not kept live go back to main memory";
        EXPECT_FALSE(pNew->TileOf(1, 0)->m_bLive);
        EXPECT_EQ(A->TileOf(1, 0)->m_iLocation, 2u);
        EXPECT_EQ(A->TileOf(0, 0)->m_iLocation, 1u) << "a live tile keeps its place";
        EXPECT_EQ(f.Removed(), 1);

        f.UndoStep();
        EXPECT_EQ(f.m_cColor.Order(), "A Paint Top");
        EXPECT_EQ(f.m_cColor.ActiveLayer(), B);
        // The same object as before the merge, not a layer made anew.
        EXPECT_EQ(f.m_cColor.Layer(0), A);
        EXPECT_EQ(f.Added(), 1);
    }
}

// A merge whose mixing raises an error leaves the stack as it was, with no half-made layer.
TEST(PaintLayerOperation, AMergeThatFailsWhileMixingLeavesTheStackAsItWas)
{
    // The record is run directly and not stored, so the error reaches the test's own handler.
    PaintLayers f;
    PaintTestLayer *A = f.m_cColor.Add(QStringLiteral("A"));
    PaintTestLayer *B = f.m_cColor.Add(QStringLiteral("B"));
    for (PaintTestLayer *p : {A, B})
        p->m_cTiles.TileAt(Cell(0, 0), true);
    f.m_cColor.m_cTiles.TileAt(Cell(0, 0), true);
    f.m_cColor.SetActiveLayer(B);
    f.m_cMixer.m_bFail = true;

    PaintLayerOperation cMerge(&f.m_cMaterial, &f.m_cColor, A, PaintLayerOperation::kindMerge, QString(), true, 1.0f);
    // Without this flag a merge that raised nothing would pass by the handler unseen.
    bool bRaised = false;
    try
    {
        cMerge.ExecuteAndInvert();
    }
    catch (Error *pError)
    {
        // The mixer throws a pointer, so it is caught as one and has to be discarded here.
        bRaised = true;
        pError->Discard();
    }
    EXPECT_TRUE(bRaised);
    EXPECT_EQ(f.m_cColor.Order(), "A B");
    EXPECT_EQ(f.m_cColor.ActiveLayer(), B);
    // The kind turns into its reverse only when the merge succeeds; had it changed, the next run
    // would try to undo something that was not done.
    EXPECT_EQ(cMerge.m_iKind, PaintLayerOperation::kindMerge);
}

// Masks are named uniquely among their layer's children: undoing a merge of two masks brings
// both back under their own names while the merged mask, named as one of them, is leaving.
// The merge blends the upper mask over the lower one.
TEST(PaintLayerOperation, UndoneMaskMergeKeepsTheMasksNames)
{
    // M4 is not part of the merge; it shows that the masks return below it and not at the end.
    PaintLayers f;
    PaintTestLayer *P = f.m_cColor.Add(QStringLiteral("P"));
    PaintTestLayer *M1 = f.m_cColor.AddChild(P, QStringLiteral("M1"));
    PaintTestLayer *M2 = f.m_cColor.AddChild(P, QStringLiteral("M2"));
    f.m_cColor.AddChild(P, QStringLiteral("M4"));
    for (PaintTestLayer *p : {M1, M2})
        p->m_cTiles.TileAt(Cell(0, 0), true);
    f.m_cColor.m_cTiles.TileAt(Cell(0, 0), true);
    // The lower mask is active and the record names the upper one, the other way round from the
    // layer merge, so the blend order must come from the stack and not from which one is active.
    f.m_cColor.SetActiveLayer(M1);
    // The texture names are read now, while both masks are in the stack and their tiles are easy
    // to reach.
    const unsigned iLower = M1->TileOf(0, 0)->OpenGLName();
    const unsigned iUpper = M2->TileOf(0, 0)->OpenGLName();

    PaintLayerOperation cMerge(&f.m_cMaterial, &f.m_cColor, M2, PaintLayerOperation::kindMerge, QString(), true, 1.0f);
    ASSERT_TRUE(f.Store(cMerge));
    EXPECT_EQ(f.m_cColor.Order(), "P[M1 M4]");
    ASSERT_GE(f.m_cMixer.m_aCalls.size(), 3);
    // Skips the count call and takes the two data calls after it: the lower mask as layer 0, the
    // upper as layer 1.
    EXPECT_EQ(f.m_cMixer.m_aCalls.mid(1, 2), (QStringList{QStringLiteral("data 0 %1 1 0 1").arg(iLower),
                                                           QStringLiteral("data 1 %1 1 0 1").arg(iUpper)}));
    // The merged mask is called M1 too, so the order text cannot tell them apart; the pointer
    // shows that it is a new layer.
    EXPECT_NE(f.m_cColor.ActiveLayer(), M1);

    f.UndoStep();
    EXPECT_EQ(f.m_cColor.Order(), "P[M1 M2 M4]");
    EXPECT_EQ(M1->Layer::Name(), "M1");
    EXPECT_EQ(M2->Layer::Name(), "M2");
    EXPECT_EQ(f.m_cColor.ActiveLayer(), M1);

    f.RedoStep();
    EXPECT_EQ(f.m_cColor.Order(), "P[M1 M4]");
}

// The child is baked into the parent's existing tile, so undo cannot put an old layer back: it
// steps the tile's own version back and returns the child to its place.
TEST(PaintLayerOperation, MergeIntoParentBakesThroughTheMixerAndUndoStepsTilesBack)
{
    PaintLayers f;
    PaintTestLayer *P = f.m_cColor.Add(QStringLiteral("P"));
    f.m_cColor.AddChild(P, QStringLiteral("C0"));
    PaintTestLayer *C = f.m_cColor.AddChild(P, QStringLiteral("C"));
    f.m_cColor.AddChild(P, QStringLiteral("C2"));
    C->m_fTransparency = 0.75f;
    P->m_cTiles.TileAt(Cell(0, 0), true)->m_fValue = 0.5f;
    // The tile starts in main memory and not live. The merge has to leave it in that state,
    // whatever it needs in between.
    P->TileOf(0, 0)->m_iLocation = 2;
    P->TileOf(0, 0)->m_bLive = false;
    f.m_cColor.SetActiveLayer(C);

    PaintLayerOperation cMerge(&f.m_cMaterial, &f.m_cColor, C, PaintLayerOperation::kindMergeIntoParent, QString(), true,
                               1.0f);
    ASSERT_TRUE(f.Store(cMerge));
    EXPECT_EQ(f.m_cColor.Order(), "P[C0 C2]");
    // The pointer is kept over the undo, since the tile object stays and just its number changes.
    PaintTestTile *pTile = P->TileOf(0, 0);
    EXPECT_EQ(pTile->m_fValue, 7.0f) << "the mixer's result copied over the parent's tile";
    // One version, holding the number from before the merge: 0.5 saved, 7 painted, and 0.5 again
    // after the undo.
    EXPECT_EQ(pTile->m_aVersions, std::vector<float>{0.5f});
    EXPECT_FALSE(pTile->m_bInUndoable);
    EXPECT_EQ(pTile->m_iLocation, 2u);
    EXPECT_FALSE(pTile->m_bLive);
    // The parent's texture is layer 0 at full opacity and the child goes in as its mask, with the
    // child's transparency of 0.75 as mask opacity. The test made no tile for the child; the
    // request for it did.
    EXPECT_EQ(f.m_cMixer.m_aCalls.mid(0, 2),
              (QStringList{"count 1", QStringLiteral("data 0 %1 1 %2 0.75")
                                          .arg(pTile->OpenGLName())
                                          .arg(C->TileOf(0, 0)->OpenGLName())}));
    // The second place is described as empty, with texture 0 and opacity 0, although the count is
    // 1.
    EXPECT_EQ(f.m_cMixer.m_aCalls[2], "data 1 0 0 0 1");
    // The child's index among its siblings: C0 is 0, C is 1. Undo needs it to get "P[C0 C C2]"
    // back.
    EXPECT_EQ(cMerge.m_iPosition, 1);
    EXPECT_TRUE(cMerge.m_bWasActive);

    f.UndoStep();
    EXPECT_EQ(pTile->m_fValue, 0.5f);
    EXPECT_EQ(f.m_cColor.Order(), "P[C0 C C2]");
    EXPECT_EQ(f.m_cColor.ActiveLayer(), C);
}

// Saving turns the record into a restore and restoring turns it back into a save. A tile's number
// makes the whole trip: written to an image file, overwritten in memory, and read back.
TEST(PaintLayerOperation, SaveAndRestoreATileThroughATemporaryFile)
{
    PaintLayers f;
    // Tiles are saved through the concrete image class; reading its descriptor through a
    // volatile pointer keeps the class's library linked.
    const ClassDesc *volatile pConcrete = ImageStore::StaticClass();
    ASSERT_NE(pConcrete, nullptr);
    QTemporaryDir cTemp;
    Preferences cPreferences;
    // The files go to a folder that is deleted with cTemp, so nothing is left behind when a check
    // fails.
    cPreferences.temppath = cTemp.path();
    PaintTestLayer *A = f.m_cColor.Add(QStringLiteral("Base"));
    A->m_cTiles.TileAt(Cell(0, 0), true)->m_fValue = 1.0f;

    // Two records with the same names, so that the second must find another file name.
    PaintLayerOperation cFirst(&f.m_cMaterial, &f.m_cColor, A, QStringLiteral("st"), PaintLayerOperation::kindSaveTile,
                               Cell(0, 0));
    PaintLayerOperation cSecond(&f.m_cMaterial, &f.m_cColor, A, QStringLiteral("st"), PaintLayerOperation::kindSaveTile,
                                Cell(0, 0));
    ASSERT_TRUE(cFirst.ExecuteAndInvert());
    ASSERT_TRUE(cSecond.ExecuteAndInvert());
    // Material, then layer and record name run together: Skin, Base and st give "Skin_Basest". The
    // number is 0, and 1 for the second because the first file already exists.
    EXPECT_EQ(cFirst.m_sFileName, cTemp.path() + "/KVTEMP_Skin_Basest_0.tif");
    EXPECT_EQ(cSecond.m_sFileName, cTemp.path() + "/KVTEMP_Skin_Basest_1.tif");
    EXPECT_TRUE(QFile::exists(cFirst.m_sFileName));
    EXPECT_EQ(cFirst.m_iKind, PaintLayerOperation::kindRestoreTile);

    // Changed after saving, so that a restore which did nothing would show.
    A->TileOf(0, 0)->m_fValue = 0.0f;
    LogCapture cLog;
    ASSERT_TRUE(cFirst.ExecuteAndInvert());
    EXPECT_EQ(A->TileOf(0, 0)->m_iReplacements, 1);
    EXPECT_EQ(A->TileOf(0, 0)->m_fValue, 1.0f);
    EXPECT_FALSE(QFile::exists(cFirst.m_sFileName)) << "the file goes once restored";
    EXPECT_EQ(cFirst.m_iKind, PaintLayerOperation::kindSaveTile);

    // With its file gone the restore still returns true and becomes a save again; the extra log
    // line is what reports the loss.
    QFile::remove(cSecond.m_sFileName);
    ASSERT_TRUE(cSecond.ExecuteAndInvert());
    EXPECT_EQ(cSecond.m_iKind, PaintLayerOperation::kindSaveTile);
    EXPECT_EQ(cLog.Text(), "Restore Layer Tile from temp file\nRestore Layer Tile from temp file\n"
                           "Restore Layer Tile from temp file -- FILE NOT FOUND!\n");
}

TEST(PaintLayerTileFile, NamesStayInTheFolderAndCountInHexadecimal)
{
    QTemporaryDir cTemp;
    const QString sDir = cTemp.path();
    // The outer blanks go, and each dot and slash in a name becomes an underscore: "../Skin" turns
    // into "___Skin", "a/b" into "a_b" and ".." into "__". No name can then lead out of the
    // folder.
    EXPECT_EQ(Operations::TileFileName(sDir, " ../Skin ", "a/b", "..", "exr"), sDir + "/KVTEMP____Skin_a_b___0.exr");
    for (int i = 0; i < 10; ++i)
    {
        // A number counts as taken once its file exists, so each one is created. Ten files use up
        // 0 to 9, and the next number is a, not 10.
        QFile cFile(Operations::TileFileName(sDir, "M", "L", "R", "tif"));
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(Operations::TileFileName(sDir, "M", "L", "R", "tif"), sDir + "/KVTEMP_M_LR_a.tif");
    // The floating point formats listed go to exr and the integer ones to tif; the two depth
    // formats do not share an extension.
    const std::pair<int, const char *> aExtensions[] = {
        {Image::e8integer, "tif"}, {Image::e16integer, "tif"}, {Image::e16float, "exr"},
        {Image::e32float, "exr"},  {Image::eDepth7, "exr"},    {Image::eDepth6, "tif"}};
    for (const auto &[iFormat, pExtension] : aExtensions)
        EXPECT_EQ(Operations::TileFileExtension(iFormat), pExtension) << iFormat;
}

// Fixes the stored form of a record, so an added, dropped or reordered field shows as a
// difference. Layers and channels are stored by name and looked up again on reading.
TEST(PaintLayerOperationRecord, LayoutByteForByteAndNamesResolvedDepthFirst)
{
    PaintLayers f;
    PaintTestLayer *P = f.m_cColor.Add(QStringLiteral("P"));
    PaintTestLayer *C = f.m_cColor.AddChild(P, QStringLiteral("C"));
    PaintTestLayer *S = f.m_cSpecular.Add(QStringLiteral("S"));
    // A move between channels fills the most references: two channels, the layer moved, the
    // reference layer and its parent.
    PaintLayerOperation cRecord(&f.m_cMaterial, &f.m_cSpecular, S, &f.m_cColor, C, P);
    cRecord.m_sFileName = QStringLiteral("f");
    cRecord.m_iPosition = 3;
    cRecord.m_iBlendMode = 2;
    cRecord.m_cTileArea = Cell(1, 2);
    const QByteArray aWritten = Written([&](Stream &s) { cRecord.Serialize(s); });

    // Text is a four-byte length and then the characters without an ending zero: "f" is 01 00 00
    // 00 66.
    auto Text = [](const char *p) { return Bytes(int32_t(qstrlen(p))) + QByteArray(p); };
    QByteArray aExpected = Bytes(int32_t(14)) + Bytes(1.0f) + QByteArray(1, '\1') + Text("");
    aExpected += Text("f") + Text("") + Text("");
    aExpected += Bytes(uint32_t(0)) + QByteArray(1, '\0') + Bytes(int32_t(3)) + Bytes(int32_t(2)) + Bytes(int32_t(0)) +
                 QByteArray(1, '\0');
    aExpected += Bytes(int32_t(0)) + Text("Color") + Text("C") + Text("Specular") + Text("S") + Text("P");
    aExpected += Bytes(int32_t(0)) + Bytes(int32_t(0));
    // The tile area as two corners: Cell(1, 2) gives 1 2 0 and 2 3 0.
    aExpected += Bytes(1.0f) + Bytes(2.0f) + Bytes(0.0f) + Bytes(2.0f) + Bytes(3.0f) + Bytes(0.0f);
    // Compared as hexadecimal, so that a difference can be read in the test's output.
    EXPECT_EQ(aWritten.toHex(), aExpected.toHex());

    MemoryStream cStream;
    cStream.m_aBytes = aWritten;
    cStream.Rewind();
    PaintLayerOperation cRead;
    cRead.Serialize(cStream);
    EXPECT_EQ(cRead.m_pMaterial, &f.m_cMaterial);
    EXPECT_EQ(cRead.m_pChannel, &f.m_cColor);
    EXPECT_EQ(cRead.m_pLayer, C) << "found below its parent";
    EXPECT_EQ(cRead.m_pParent, P);
    EXPECT_EQ(cRead.m_pSecondChannel, &f.m_cSpecular);
    EXPECT_EQ(cRead.m_pMovedLayer, S);
    EXPECT_EQ(cRead.m_cTileArea.high.y, 3.0f);
    EXPECT_EQ(cRead.m_iPosition, 3);

    QByteArray aUnknown = aWritten;
    // The length is part of the pattern, so the C of "Color", which has length 5, is not hit. The
    // size 5 is given because the zero bytes would otherwise end the text early. Both replacements
    // keep the length, so the fields after them stay in place.
    aUnknown.replace(QByteArray("\x01\0\0\0C", 5), QByteArray("\x01\0\0\0X", 5));
    aUnknown.replace(QByteArray("Specular"), QByteArray("Specutar"));
    MemoryStream cOther;
    cOther.m_aBytes = aUnknown;
    cOther.Rewind();
    PaintLayerOperation cNulls;
    cNulls.Serialize(cOther);
    EXPECT_EQ(cNulls.m_pLayer, nullptr);
    EXPECT_EQ(cNulls.m_pSecondChannel, nullptr);
    // S still has its right name in the stream, but without its channel there is no stack to look
    // it up in.
    EXPECT_EQ(cNulls.m_pMovedLayer, nullptr);
    EXPECT_EQ(cNulls.m_pParent, P);
}

} // namespace
