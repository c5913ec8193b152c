// The sculpt page's commands on a cube's stack: the recorded line, the stack afterwards, one
// undo step per command, and the freeze weights from a layer's offsets.
#include "LayerPanelFixture.h"

#include "MeshFreezer.h"
#include "MeshFreezer/VertexFreezer.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "interaction/ScriptHost.h"
#include "interaction/ScriptPlayer.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/OperationBuffer.h"
#include "support/ClassRegistryScope.h"
#include "support/LogCapture.h"
#include "subdivision/SymmetryFixtures.h"

#include <QtGui/QAction>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <cmath>

namespace kalvex::test {
namespace {

using GUI::CombinedLayerDialog;

// Tests for the sculpt page of one panel. Stack() and the tests go through m_pGeometry, so a test
// that needs a mesh of its own points m_pGeometry at it and puts the old pointer back before that
// mesh dies.
class SculptCommands : public LayerPanelFixture
{
protected:
    SculptCommands()
    {
        m_pPanel = NewPanel();
        // System 0 is the sculpt page. A first panel opens on paint and leaves its sculpt model
        // empty, so without this switch the row lookups below would find nothing.
        m_pPanel->SwitchToSystem(0);
    }
    /// The stack bottom first, the active layer marked with a star.
    QString Stack() const
    {
        QStringList aNames;
        for (unsigned i = 0; i < m_pGeometry->LayerCount(); ++i)
        {
            // Index 0 is the bottom of the stack, so "C A B" means that C lies lowest. With no
            // active layer no name gets a star.
            kalvex::Layer *pLayer = m_pGeometry->Layer(i);
            aNames << pLayer->Name() + (pLayer == m_pGeometry->ActiveLayer() ? QStringLiteral("*") : QString());
        }
        return aNames.join(QLatin1Char(' '));
    }
    // Replays the undo buffer once, with the redo buffer handed over alongside. One call takes
    // back a whole step: the unchained record that starts it and the chained records after it.
    void Undo()
    {
        detail::UndoBuffers cBuffers{&Interface().Undo(), &Interface().Redo()};
        detail::ReplayOperations(cBuffers, Interface().Undo());
    }
    // Makes the row of the given layer current in the sculpt view. It searches the model and not
    // the geometry, so a layer added since the last refresh is not found and the current row stays
    // as it was; call RefreshAll(0) first.
    void MakeCurrent(const Layer3D *pLayer)
    {
        const LayerModel &m = *m_pPanel->SculptModel();
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.layer(m.index(r, 0)) == pLayer)
                m_pPanel->SculptView()->setCurrentIndex(m.index(r, 0));
    }

    CombinedLayerDialog *m_pPanel = nullptr;
};

// Runs five slots through the same checks: one recorded line, the expected layer count, records
// that form a single step, and a stack that one undo restores, star included.
TEST_F(SculptCommands, EachCommandIsOneUndoStep)
{
    // One command: its name for the trace, the slot to call, the script line it must record and
    // the layer count it must leave.
    struct Case
    {
        const char *m_pName;
        void (CombinedLayerDialog::*m_pSlot)();
        QString m_sLine;
        unsigned m_iLayersAfter;
    };
    // The counts start from three layers, A, B and C, with B active and current. A new layer or a
    // copy of B makes 4, deleting B leaves 2, merging the visible ones leaves 1 and flattening
    // leaves none.
    const Case aCases[] = {
        {"new", &CombinedLayerDialog::OnNewLayerSculpt, QStringLiteral("newsculptlayer"), 4},
        {"delete", &CombinedLayerDialog::OnDeleteItemSculpt, QStringLiteral("deletesculptlayer"), 2},
        {"duplicate", &CombinedLayerDialog::OnDuplicateSculpt, QStringLiteral("duplicatesculptlayers"), 4},
        {"flatten", &CombinedLayerDialog::OnFlattenSculpt, QStringLiteral("flattensculptlayers"), 0},
        {"merge visible", &CombinedLayerDialog::OnMergeVisibleSculpt, QStringLiteral("mergevisiblesculptlayers"), 1},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        // A fresh geometry for every command.
        auto pGeometry = std::make_unique<XGeometry>();
        pGeometry->AddLevel(MakeLevel(Cube()).release(), false);
        Interface().SetActiveGeometry(pGeometry.get());
        // The scene list takes a raw pointer, which is why the geometry is removed from it again
        // before the unique_ptr goes out of scope.
        Services().m_cScene.m_aGeometryList << pGeometry.get();
        XGeometry *pKept = m_pGeometry;
        // From here the helpers work on the fresh geometry; pKept remembers the one to return to.
        m_pGeometry = pGeometry.get();
        AddSculptLayer(QStringLiteral("A"));
        Layer3D *pB = AddSculptLayer(QStringLiteral("B"));
        AddSculptLayer(QStringLiteral("C"));
        m_pGeometry->SetActiveLayer(pB);
        CombinedLayerDialog::RefreshAll(0);
        // The refresh above has to come first, because MakeCurrent looks for B among the rows of
        // the model.
        MakeCurrent(pB);
        const QString sBefore = Stack();
        ClearRecording();
        // Taken after the setup, so that index iStores is the first record the command itself
        // makes.
        const size_t iStores = Interface().m_aStores.size();
        (m_pPanel->*c.m_pSlot)();
        EXPECT_EQ(RecordedLines(), QStringList{c.m_sLine});
        EXPECT_EQ(m_pGeometry->LayerCount(), c.m_iLayersAfter) << Stack().toStdString();
        ASSERT_GT(Interface().m_aStores.size(), iStores);
        EXPECT_FALSE(Interface().m_aStores[iStores].m_bChained) << "the first record starts the step";
        // A chained record belongs to the step before it. If iStores is 5 and a command makes
        // three records, record 5 must be unchained and records 6 and 7 chained; another unchained
        // one would split the command into two undo steps.
        for (size_t i = iStores + 1; i < Interface().m_aStores.size(); ++i)
            EXPECT_TRUE(Interface().m_aStores[i].m_bChained) << "record " << i - iStores;
        Undo();
        EXPECT_EQ(Stack(), sBefore) << "one undo takes the whole command back";
        // The local geometry dies at the end of this pass, so the interface, the panels, the undo
        // history and the scene list are all turned away from it first.
        Interface().SetActiveGeometry(pKept);
        CombinedLayerDialog::RefreshAll(0);
        Interface().ClearUndoHistory();
        Services().m_cScene.m_aGeometryList.removeAll(pGeometry.get());
        m_pGeometry = pKept;
    }
}

// Covers the insert position and the numbering of names. With one layer the model has two rows:
// the layer in row 0 and, below it, a last row that stands for no layer.
TEST_F(SculptCommands, NewLayerGoesToTheBottomWithoutCurrentLayerAndIsNamed)
{
    m_pPanel->OnNewLayerSculpt();
    EXPECT_EQ(Stack(), QStringLiteral("Sculpt Layer 1*"));
    EXPECT_EQ(m_pPanel->SculptModel()->rowCount(), 2) << "the page shows the new layer";
    // Making the layerless row current means there is no current layer. The second new layer
    // therefore goes to index 0, beneath "Sculpt Layer 1", and becomes the active one.
    m_pPanel->SculptView()->setCurrentIndex(m_pPanel->SculptModel()->index(1, 0));
    m_pPanel->OnNewLayerSculpt();
    EXPECT_EQ(Stack(), QStringLiteral("Sculpt Layer 2* Sculpt Layer 1"));
    EXPECT_FALSE(Interface().m_aHiddenHUDKinds.empty());
}

TEST_F(SculptCommands, DeleteWithoutCurrentLayerDoesNothing)
{
    AddSculptLayer(QStringLiteral("A"));
    CombinedLayerDialog::RefreshAll(0);
    // Row 1 is the row without a layer, so the delete has nothing to work on although the stack
    // holds A. It must leave neither a script line nor an undo record.
    m_pPanel->SculptView()->setCurrentIndex(m_pPanel->SculptModel()->index(1, 0));
    ClearRecording();
    const size_t iStores = Interface().m_aStores.size();
    m_pPanel->OnDeleteItemSculpt();
    EXPECT_TRUE(RecordedLines().isEmpty());
    EXPECT_EQ(Interface().m_aStores.size(), iStores);
}

// The geometry can turn a delete down. The panel must then show the layer again and leave it
// active, not act as if the delete had worked.
TEST_F(SculptCommands, ARefusedDeleteKeepsTheLayerActive)
{
    Layer3D *pLocked = AddSculptLayer(QStringLiteral("Locked"));
    ASSERT_TRUE(pLocked->LockToLevel(m_cGeometry.Level(0)));
    // The layer is locked to level 0 while level 1 is active, which is the condition under which
    // the delete is refused.
    m_pGeometry->SetActiveLevel(m_cGeometry.Level(1));
    m_pGeometry->SetActiveLayer(pLocked);
    CombinedLayerDialog::RefreshAll(0);
    MakeCurrent(pLocked);
    m_pPanel->OnDeleteItemSculpt();
    EXPECT_EQ(Stack(), QStringLiteral("Locked*")) << "the geometry kept the layer, and it stays active";
    // Two rows are the kept layer and the layerless row at the end.
    EXPECT_EQ(m_pPanel->SculptModel()->rowCount(), 2) << "the page lists it again";
    ASSERT_FALSE(Services().m_cApplication.m_aMessageBoxes.empty());
    EXPECT_EQ(Services().m_cApplication.m_aMessageBoxes.back().m_sText, QStringLiteral("Layer can be deleted on the locked level only!"));
}

// Two cases where the command does not do its usual work: a merge stopped by a locked layer, which
// reports in the status line and records no undo, and a duplicate with nothing selected.
TEST_F(SculptCommands, MergeAndDuplicateOnTheirEdges)
{
    Layer3D *pLocked = AddSculptLayer(QStringLiteral("Locked"));
    ASSERT_TRUE(pLocked->LockToLevel(m_cGeometry.Level(0)));
    // As in the refused delete, the lock is on level 0 and the active level is 1.
    m_pGeometry->SetActiveLevel(m_cGeometry.Level(1));
    m_pGeometry->SetActiveLayer(pLocked);
    const size_t iStores = Interface().m_aStores.size();
    m_pPanel->OnMergeVisibleSculpt();
    ASSERT_FALSE(Services().m_cApplication.m_aStatus.empty());
    EXPECT_EQ(Services().m_cApplication.m_aStatus.back().m_sText,
              QStringLiteral("Locked layers can be adjusted on the active level only!"));
    EXPECT_EQ(Services().m_cApplication.m_aStatus.back().m_iType, 2);
    EXPECT_EQ(Interface().m_aStores.size(), iStores);

    // Duplicate with nothing selected only selects the first layer, as a step of its own.
    CombinedLayerDialog::RefreshAll(0);
    m_pPanel->SculptView()->selectionModel()->clearSelection();
    // Both the view's selection and the geometry's active layer are cleared, so the duplicate
    // finds no layer from either side.
    m_pGeometry->SetActiveLayer(nullptr);
    m_pPanel->OnDuplicateSculpt();
    EXPECT_EQ(Stack(), QStringLiteral("Locked*"));
    // One more record than before and still one layer: choosing the layer can be undone, but no
    // copy was made.
    ASSERT_EQ(Interface().m_aStores.size(), iStores + 1);
    EXPECT_FALSE(Interface().m_aStores.back().m_bChained);
}

// Drops are judged in the order of the rows, where the top row is the top of the stack. Dropping
// below a row therefore puts a layer beneath it in the stack.
TEST_F(SculptCommands, DropMovesSelectedLayersNextToTheTarget)
{
    Layer3D *pA = AddSculptLayer(QStringLiteral("A"));
    AddSculptLayer(QStringLiteral("B"));
    Layer3D *pC = AddSculptLayer(QStringLiteral("C"));
    CombinedLayerDialog::RefreshAll(0);
    const LayerModel &m = *m_pPanel->SculptModel();
    const auto Select = [&](const Layer3D *pLayer) {
        // ClearAndSelect replaces the earlier selection, so exactly the row of this layer is what
        // the drop moves.
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.layer(m.index(r, 0)) == pLayer)
                m_pPanel->SculptView()->selectionModel()->select(m.index(r, 0), QItemSelectionModel::ClearAndSelect |
                                                                                    QItemSelectionModel::Rows);
    };
    // Looks the row up anew for each drop, since a move shifts the rows. An unlisted layer gives
    // an invalid index.
    const auto RowOf = [&](const Layer3D *pLayer) {
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.layer(m.index(r, 0)) == pLayer)
                return m.index(r, 0);
        return QModelIndex();
    };
    ClearRecording();
    const size_t iStores = Interface().m_aStores.size();
    Select(pC);
    // The stack is A B C from the bottom. Placing C below A gives C A B.
    m_pPanel->OnSculptDrop(RowOf(pA), LayerView::DropBelow);
    EXPECT_EQ(Stack(), QStringLiteral("C A B"));
    Select(pC);
    // Neither a drop onto a row nor one above the last, layerless row changes the order; C is
    // already the lowest layer by now.
    m_pPanel->OnSculptDrop(RowOf(pA), LayerView::DropOnItem);
    m_pPanel->OnSculptDrop(m.index(m.rowCount() - 1, 0), LayerView::DropAbove);
    EXPECT_EQ(Stack(), QStringLiteral("C A B"));
    // Moving layers by drop leaves no script line and no undo record, unlike the commands above.
    EXPECT_TRUE(RecordedLines().isEmpty());
    EXPECT_EQ(Interface().m_aStores.size(), iStores);

    // A layer of another geometry is never tied into this stack.
    XGeometry cOther;
    Layer3D *pForeign = cOther.CreateSculptLayer(nullptr, nullptr);
    // The call goes to this geometry with a layer that cOther made. Both stacks must come out
    // unchanged, or the layer would be linked into two lists.
    m_pGeometry->MoveLayer(pForeign, pA, true);
    EXPECT_EQ(Stack(), QStringLiteral("C A B"));
    EXPECT_EQ(cOther.LayerCount(), 1u);
}

// The two refusals are tested in turn, and the second shows which check comes first.
TEST_F(SculptCommands, MirrorWithoutSymmetryOrSelectionSaysWhy)
{
    Layer3D *pLayer = AddSculptLayer(QStringLiteral("A"));
    // Locking to the active level satisfies the lock check, so that the command gets as far as the
    // missing symmetry.
    ASSERT_TRUE(pLayer->LockToLevel(m_pGeometry->GetActiveLevel()));
    m_pGeometry->SetActiveLayer(pLayer);
    QAction cAxis(QStringLiteral("X"));
    // The action's data is the axis number, and it comes back as the argument in "mirrorsculpt 0".
    // The line is recorded even though the mirroring is then refused.
    cAxis.setData(0);
    ClearRecording();
    m_pPanel->OnMirrorSculpt(&cAxis);
    EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("mirrorsculpt 0")});
    ASSERT_FALSE(Services().m_cApplication.m_aStatus.empty());
    EXPECT_TRUE(Services().m_cApplication.m_aStatus.back().m_sText.startsWith(QStringLiteral("Symmetry not yet initialized")));

    // Without data on the active level the layer no longer counts as locked to it. Symmetry is
    // still missing, yet the message is about the lock, so that check runs before the one for
    // symmetry.
    pLayer->RemoveLevelData(m_pGeometry->GetActiveLevel());
    m_pPanel->OnMirrorSculpt(&cAxis);
    EXPECT_EQ(Services().m_cApplication.m_aStatus.back().m_sText,
              QStringLiteral("Layer must be locked to the active level for Mirroring."));
    EXPECT_EQ(Services().m_cApplication.m_aStatus.back().m_iType, 2);
}

// Plays a real script file through the host and the player, to show that the lines arrive at the
// panel's slots and act on its selection.
TEST_F(SculptCommands, PlayedScriptLinesReachTheCommands)
{
    QTemporaryDir cFolder;
    const QString sScript = cFolder.filePath(QStringLiteral("layers.kalvexscript"));
    QFile cFile(sScript);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    // The two new layers take indices 0 and 1, opacity 40 becomes 0.4 on the selected upper one,
    // and the copy made after that lands at index 2 with the same 0.4.
    cFile.write("newsculptlayer\nnewsculptlayer\nsetsculptlayeropacity 40\nduplicatesculptlayers\n");
    // Closing writes out the buffered text before the player opens the file by name.
    cFile.close();
    LogCapture cLog;
    GUI::ScriptHost cHost;
    GUI::ScriptPlayer(cHost).Play(sScript);
    EXPECT_FALSE(cLog.Text().contains(QStringLiteral("is not available"))) << cLog.Text().toStdString();
    // Stops the test here on a shorter stack, since the next lines read indices 1 and 2.
    ASSERT_EQ(m_pGeometry->LayerCount(), 3u) << Stack().toStdString();
    EXPECT_FLOAT_EQ(m_pGeometry->Layer(1)->Transparency(), 0.4f) << "the strength went to the selected layer";
    EXPECT_FLOAT_EQ(m_pGeometry->Layer(2)->Transparency(), 0.4f) << "and its copy";
}

// Checks the weight formula directly through FreezeWeights, then the whole command with dialog,
// recording and freezer.
TEST_F(SculptCommands, FreezeWeightsFollowTheContrastCurve)
{
    Layer3D *pLayer = AddSculptLayer(QStringLiteral("A"));
    XSubdivisionLevel *pLevel = m_pGeometry->GetActiveLevel();
    ASSERT_TRUE(pLayer->LockToLevel(pLevel));
    m_pGeometry->SetActiveLayer(pLayer);
    LayerLevel *pData = pLayer->FindLayerLevel(pLevel);
    pData->SetVertexCount(3);
    const float aLengths[] = {0.2f, 0.5f, 1.0f};
    for (unsigned i = 0; i < 3; ++i)
    {
        // Slot i of the layer's data belongs to mesh vertex i + 1, so vertex 0 has no entry at
        // all.
        pData->SetVertexData(i, i + 1, 1.0f);
        // The offsets are 0.4, 1.0 and 2.0 long, while the expected weights use 0.2, 0.5 and 1.0:
        // a weight depends on the length relative to the longest offset.
        pData->SetVertexDelta(i, i + 1, Vector(0.0f, 0.0f, 2.0f * aLengths[i]), false);
    }
    struct Case
    {
        float m_fContrast;
        float m_fMidpoint;
    };
    // Contrast 0.5 is the neutral case, 1.0 the steepest and 0.0 the flattest curve; the last pair
    // moves the midpoint away from the middle.
    for (const Case &c : {Case{0.5f, 0.5f}, Case{1.0f, 0.5f}, Case{0.0f, 0.5f}, Case{0.8f, 0.3f}})
    {
        SCOPED_TRACE(testing::Message() << c.m_fContrast << " " << c.m_fMidpoint);
        Store<float> aWeights;
        aWeights.SetItemCount(pLevel->VertexCount(), false);
        std::fill_n(aWeights.Items(), aWeights.ItemCount(), 0.0f);
        CombinedLayerDialog::FreezeWeights(*pData, c.m_fContrast, c.m_fMidpoint, aWeights);
        // The slope is 1 at contrast 0.5, about 3.16 at 1.0 and about 0.32 at 0.0. A length equal
        // to the midpoint keeps its value at any slope. With contrast 1.0 and midpoint 0.5, length
        // 0.2 gives 0.63 - 1.08, clamped to 0, length 0.5 stays 0.5, and length 1.0 gives 2.08,
        // clamped to 1.
        const float g = std::pow(10.0f, c.m_fContrast - 0.5f);
        // The formula alone would give a zero offset about 0.34 at contrast 0.0 and midpoint 0.5,
        // so a vertex without layer data must not go through the curve.
        EXPECT_EQ(aWeights[0], 0.0f) << "an untouched vertex stays free";
        for (unsigned i = 0; i < 3; ++i)
            EXPECT_NEAR(aWeights[i + 1], std::clamp(g * aLengths[i] - (g - 1.0f) * c.m_fMidpoint, 0.0f, 1.0f), 1e-5f);
    }

    // The whole command, with the dialog answered and a freezer of the test's.
    ClassRegistryScope cScope;
    new ClassDesc(MeshFreezer::StaticClass(), MeshFreezer::StaticClass(), QStringLiteral("RecordingFreezer"),
                  QStringLiteral("Recording Freezer"), &CreateInstancesOf<RecordingFreezer>, 1000, 0);
    // Stands in for showing the dialog: it fills the fields and reports acceptance. The first
    // field found is the contrast, the second the midpoint. setText bypasses a line edit's
    // validator, which is how the value 2 gets in.
    const GUI::ModalDialogRunner fBefore = GUI::SetModalDialogRunner([](QDialog &cDialog) {
        const QList<QLineEdit *> aEdits = cDialog.findChildren<QLineEdit *>();
        aEdits.value(0)->setText(QStringLiteral("2"));
        aEdits.value(1)->setText(QStringLiteral("0.5"));
        return int(QDialog::Accepted);
    });
    ClearRecording();
    // The recorded weights are static and may hold entries from earlier use.
    RecordingFreezer::s_aFrozen.clear();
    m_pPanel->OnFreezeFromSculpt();
    // The runner is shared by the whole program, so the former one goes back before the checks.
    GUI::SetModalDialogRunner(fBefore);
    EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("freezefromsculptlayer \"1\" \"0.5\"")})
        << "a value above 1 freezes with 1";
    const std::vector<float> &aFrozen = RecordingFreezer::s_aFrozen[pLevel];
    ASSERT_EQ(aFrozen.size(), size_t(pLevel->VertexCount()));
    // Vertex 3 has the longest offset. At contrast 1 its weight comes out above 1 and is clamped.
    EXPECT_EQ(aFrozen[3], 1.0f);
}

// Follows one panel through a cancelled, an accepted and a benchmark call, looking at what the
// dialog shows and what gets recorded.
TEST_F(SculptCommands, TheFreezeDialogAsksForTheRememberedValues)
{
    AddSculptLayer(QStringLiteral("A"));
    // What the runner saw in the latest dialog; the lists are cleared on each run so that they do
    // not pile up.
    struct Seen
    {
        QString m_sTitle, m_sOk;
        QStringList m_aTexts, m_aLabels;
    } cSeen;
    bool bAccept = false;
    // The runner captures cSeen and bAccept by reference, so changing bAccept later changes the
    // next answer, and the runner has to be taken out before these locals go.
    const GUI::ModalDialogRunner fBefore = GUI::SetModalDialogRunner([&](QDialog &cDialog) {
        cSeen.m_sTitle = cDialog.windowTitle();
        cSeen.m_aTexts.clear();
        for (QLineEdit *pEdit : cDialog.findChildren<QLineEdit *>())
        {
            cSeen.m_aTexts << pEdit->text();
            // Out of range or too precise: the shared validator refuses it.
            int iPosition = 0;
            QString sValue = QStringLiteral("1.5");
            EXPECT_NE(pEdit->validator()->validate(sValue, iPosition), QValidator::Acceptable);
        }
        cSeen.m_aLabels.clear();
        for (QLabel *pLabel : cDialog.findChildren<QLabel *>())
            cSeen.m_aLabels << pLabel->text();
        cSeen.m_sOk = cDialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->text();
        return int(bAccept ? QDialog::Accepted : QDialog::Rejected);
    });
    ClearRecording();
    // These arguments become the remembered values even though this dialog is cancelled, as the
    // second call shows.
    m_pPanel->OnFreezeFromSculpt(0.25f, 0.75f);
    EXPECT_EQ(cSeen.m_sTitle, QStringLiteral("Freeze from Sculpt Layer"));
    EXPECT_EQ(cSeen.m_aTexts, (QStringList{QStringLiteral("0.25"), QStringLiteral("0.75")})) << "the first call's values";
    EXPECT_EQ(cSeen.m_aLabels, (QStringList{QStringLiteral("Contrast:"), QStringLiteral("(0.0 for smooth, 1.0 for sharp)"),
                                            QStringLiteral("Midpoint:"), QStringLiteral("(0.0 to 1.0)")}));
    EXPECT_EQ(cSeen.m_sOk, QStringLiteral("Freeze"));
    EXPECT_TRUE(RecordedLines().isEmpty()) << "a cancelled dialog records nothing";

    // Later arguments leave the remembered values alone; in benchmark mode no dialog is shown
    // and nothing recorded.
    bAccept = true;
    m_pPanel->OnFreezeFromSculpt(0.5f, 0.5f);
    EXPECT_EQ(cSeen.m_aTexts, (QStringList{QStringLiteral("0.25"), QStringLiteral("0.75")}));
    EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("freezefromsculptlayer \"0.25\" \"0.75\"")});
    Services().m_cApplication.SetModeOn(detail::RunMode::Benchmark, true);
    // Emptied so that a title still empty after the call proves that the runner was not entered.
    cSeen.m_sTitle.clear();
    ClearRecording();
    m_pPanel->OnFreezeFromSculpt();
    EXPECT_TRUE(cSeen.m_sTitle.isEmpty());
    EXPECT_TRUE(RecordedLines().isEmpty());
    Services().m_cApplication.SetModeOn(detail::RunMode::Benchmark, false);
    GUI::SetModalDialogRunner(fBefore);
}

// The same command with the freezer the program registers, checked on the vertex freeze that ends
// up in the level.
TEST_F(SculptCommands, TheProgramsFreezerHandsTheWeightsToTheLevel)
{
    ASSERT_EQ(ClassDesc::ByName(QStringLiteral("VertexFreezer")), VertexFreezer::StaticClass());
    Layer3D *pLayer = AddSculptLayer(QStringLiteral("A"));
    XSubdivisionLevel *pLevel = m_pGeometry->GetActiveLevel();
    ASSERT_TRUE(pLayer->LockToLevel(pLevel));
    m_pGeometry->SetActiveLayer(pLayer);
    LayerLevel *pData = pLayer->FindLayerLevel(pLevel);
    // Two slots for mesh vertices 4 and 6, whose offsets are 0.5 and 1.0 long.
    pData->SetVertexCount(2);
    pData->SetVertexData(0, 4, 1.0f);
    pData->SetVertexDelta(0, 4, Vector(0.0f, 0.0f, 0.5f), false);
    pData->SetVertexData(1, 6, 1.0f);
    pData->SetVertexDelta(1, 6, Vector(0.0f, 0.0f, 1.0f), false);
    const GUI::ModalDialogRunner fBefore = GUI::SetModalDialogRunner([](QDialog &cDialog) {
        // Both fields get 0.5. The slope is then 1 and the weight is just the relative length: 0.5
        // for vertex 4 and 1.0 for vertex 6.
        for (QLineEdit *pEdit : cDialog.findChildren<QLineEdit *>())
            pEdit->setText(QStringLiteral("0.5"));
        return int(QDialog::Accepted);
    });
    m_pPanel->OnFreezeFromSculpt();
    GUI::SetModalDialogRunner(fBefore);
    // The margin of 1/127, about 0.008, is much wider than the 1e-5 used for the computed weights,
    // so the level may hold the freeze more coarsely.
    EXPECT_NEAR(pLevel->VertexFreeze(6), 1.0f, 1.0f / 127.0f);
    EXPECT_NEAR(pLevel->VertexFreeze(4), 0.5f, 1.0f / 127.0f);
    EXPECT_EQ(pLevel->VertexFreeze(0), 0.0f);
    // The half-frozen vertex 4 counts as frozen too.
    EXPECT_EQ(pLevel->FrozenVertexCount(), 2u);
}

// Flips one offset across x and back: the first time on a free mesh, the second time with the two
// vertices frozen to different degrees.
TEST_F(SculptCommands, FlipSwapsTheActiveLayersOffsetsAcrossTheAxis)
{
    // A centred cube subdivided once, its topological axis across x = 0.
    auto pGeometry = std::make_unique<XGeometry>();
    pGeometry->AddLevel(MakeLevel(CentredCube()).release(), false);
    ASSERT_TRUE(pGeometry->GetHighestLevel()->MapNextLevel(true));
    // Fetched after MapNextLevel, so that it is the subdivided level and not the cube it started
    // from.
    XSubdivisionLevel *pLevel = pGeometry->GetHighestLevel();
    pGeometry->SetActiveLevel(pLevel);
    Services().m_cScene.m_aGeometryList << pGeometry.get();
    Interface().SetActiveGeometry(pGeometry.get());
    XGeometry *pKept = m_pGeometry;
    m_pGeometry = pGeometry.get();
    QAction cAxis(QStringLiteral("X"));
    cAxis.setData(0);
    // The first flip comes before InitSymmetry on purpose; it must report through the status line.
    m_pPanel->OnFlipSculpt(&cAxis);
    ASSERT_FALSE(Services().m_cApplication.m_aStatus.empty());
    EXPECT_EQ(Services().m_cApplication.m_aStatus.back().m_iType, 1) << "no axis set yet";

    const auto [a, b] = SeedsAcross(*pLevel, 0);
    ASSERT_TRUE(pLevel->InitSymmetry(a, b));
    Layer3D *pLayer = pGeometry->CreateSculptLayer(nullptr, nullptr);
    ASSERT_TRUE(pLayer->LockToLevel(pLevel));
    pGeometry->SetActiveLayer(pLayer);
    unsigned v = 0, u = 0;
    // Picks a vertex v clearly off the mirror plane, then the vertex u at its mirrored position. A
    // vertex near x = 0 would be its own mirror image and show nothing. Both searches rely on the
    // centred mesh having such vertices.
    while (pLevel->VertexPosition(v).x < 0.25f)
        ++v;
    const Vector cMirrored(-pLevel->VertexPosition(v).x, pLevel->VertexPosition(v).y, pLevel->VertexPosition(v).z);
    while ((pLevel->VertexPosition(u) - cMirrored).Length() > 1e-4f)
        ++u;
    LayerLevel *pData = pLayer->FindLayerLevel(pLevel);
    pData->SetVertexCount(1);
    pData->SetVertexData(0, v, 1.0f);
    // One offset at v, pointing away from the plane by 0.05.
    pData->SetVertexDelta(0, v, Vector(0.05f, 0.0f, 0.0f), false);
    CombinedLayerDialog::RefreshAll(0);
    ClearRecording();
    const size_t iStores = Interface().m_aStores.size();
    m_pPanel->OnFlipSculpt(&cAxis);
    EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("flipsculpt 0")});
    ASSERT_EQ(Interface().m_aStores.size(), iStores + 1);
    EXPECT_FALSE(Interface().m_aStores.back().m_bChained);
    // Looked up again, because the flip may have put other data in place for this level.
    pData = pLayer->FindLayerLevel(pLevel);
    // Gives the offset of a mesh vertex, or zero when the layer has no entry for it. It reads
    // pData by reference, so it follows each new lookup.
    const auto Offset = [&](unsigned w) {
        const unsigned i = pData->LayerVertexIndex(w, false);
        return i == ~0u ? Vector() : pData->VertexDelta(i);
    };
    EXPECT_NEAR(Offset(u).x, -0.05f, 1e-5f) << "the offset went to the mirror vertex, reflected";
    EXPECT_NEAR(Offset(v).Length(), 0.0f, 1e-5f);

    // Frozen through the program's freezer: a fully frozen vertex stays, a half-frozen one
    // moves about half as far.
    Store<float> aFreeze;
    aFreeze.SetItemCount(pLevel->VertexCount(), false);
    std::fill_n(aFreeze.Items(), aFreeze.ItemCount(), 0.0f);
    // After the first flip u holds -0.05 and v nothing. A free second flip would empty u and give
    // v 0.05. Fully frozen, u keeps -0.05; half frozen, v covers half of the way from 0 to 0.05,
    // which is 0.025.
    aFreeze[u] = 1.0f;
    aFreeze[v] = 0.5f;
    VertexFreezer().Freeze(pLevel, aFreeze, false);
    m_pPanel->OnFlipSculpt(&cAxis);
    pData = pLayer->FindLayerLevel(pLevel);
    EXPECT_NEAR(Offset(u).x, -0.05f, 1e-5f) << "fully frozen";
    EXPECT_NEAR(Offset(v).x, 0.025f, 0.05f / 127.0f) << "half frozen";

    // Lets go of the local geometry everywhere before it is destroyed, as in the first test.
    Interface().SetActiveGeometry(pKept);
    CombinedLayerDialog::RefreshAll(0);
    Interface().ClearUndoHistory();
    Services().m_cScene.m_aGeometryList.removeAll(pGeometry.get());
    m_pGeometry = pKept;
}

} // namespace
} // namespace kalvex::test
