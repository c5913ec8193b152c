// The paint page's commands on existing layers: delete with its choice of the next row,
// duplicate, the merges' record sequences and their undo, the blend mode and the drop.
#include "LayerPanelFixture.h"

#include "gui/layers/LayerPanelSupport.h"
#include "TextureMixer.h"
#include "brush/Operations/PaintLayerOperation.h"
#include "gui/layers/LayerView.h"
#include "objectmodel/KernelState.h"

#include <QtCore/QItemSelectionModel>

#include <algorithm>

namespace kalvex::test {
namespace {

using GUI::CombinedLayerDialog;

// Builds one scene for all the tests here. Diffuse holds A, B and C from bottom to top, with the
// masks M1 and M2 on B and Only on C; Specular holds S. The page lists newest first, so under
// Diffuse it reads C with Only, B with M2 and M1, then A. Tests drive the panel's commands and
// compare the stack, the recorded lines and the undo records stored since the last mark.
class PaintCommands : public LayerPanelFixture
{
protected:
    PaintCommands()
    {
        // Undo records name their material by its index in the scene.
        Services().m_cScene.m_aMaterials.insert(0, &m_cMaterial);
        // Diffuse is added first, which makes it the first channel that selection falls back to
        // after a delete.
        m_pDiffuse = AddChannel(QStringLiteral("Diffuse"));
        m_pSpecular = AddChannel(QStringLiteral("Specular"));
        m_pA = AddPaintLayer(*m_pDiffuse, QStringLiteral("A"));
        m_pB = AddPaintLayer(*m_pDiffuse, QStringLiteral("B"));
        m_pC = AddPaintLayer(*m_pDiffuse, QStringLiteral("C"));
        m_pS = AddPaintLayer(*m_pSpecular, QStringLiteral("S"));
        m_pMask1 = AddLayerMask(m_pDiffuse, m_pB, QStringLiteral("M1"));
        m_pMask2 = AddLayerMask(m_pDiffuse, m_pB, QStringLiteral("M2"));
        m_pOnlyMask = AddLayerMask(m_pDiffuse, m_pC, QStringLiteral("Only"));
    }
    ~PaintCommands() override
    {
        // Memory figures belong to the kernel, not to the fixture, and the low-memory test changes
        // them. ReportVideoMemoryUsage takes a difference, so reporting minus the current usage
        // brings it back to zero.
        detail::SetTotalVideoMemory(0);
        Kernel()->ReportVideoMemoryUsage(-Kernel()->VideoMemoryUsage());
    }
    /// The row of the layer in the paint model (column 0); invalid when it is not listed.
    static QModelIndex RowOf(const LayerModel &cModel, const Layer *pLayer, const QModelIndex &cParent = QModelIndex())
    {
        for (int r = 0; r < cModel.rowCount(cParent); ++r)
        {
            const QModelIndex cRow = cModel.index(r, 0, cParent);
            if (cModel.layer(cRow) == pLayer)
                return cRow;
            // Searches depth first, so a mask is found below its layer's row without the caller
            // knowing where it sits.
            if (QModelIndex cFound = RowOf(cModel, pLayer, cRow); cFound.isValid())
                return cFound;
        }
        return QModelIndex();
    }
    /// Makes the layer active and its row current, as a click does, and forgets what that
    /// stored and recorded.
    void Choose(CombinedLayerDialog &cPanel, Layer *pLayer)
    {
        // The interface and the layer's container each keep an active layer, so both are set. The
        // rebuild comes before RowOf because the row must belong to the refilled model, and the
        // recording is cleared last so that nothing from these steps reaches a test's checks.
        Interface().SetActivePaintLayer(pLayer);
        if (pLayer && pLayer->Container())
            pLayer->Container()->SetActiveLayer(pLayer);
        cPanel.RebuildModel(1);
        cPanel.PaintView()->setCurrentIndex(RowOf(*cPanel.PaintModel(), pLayer));
        ClearRecording();
        m_iStores = Interface().m_aStores.size();
    }
    // The chained flag of each undo record stored since m_iStores was set. A false opens a new
    // undo step and a true joins the step before it, so {false, true, true, true} is one step made
    // of four records.
    std::vector<bool> Chaining() const
    {
        std::vector<bool> a;
        for (size_t i = m_iStores; i < Interface().m_aStores.size(); ++i)
            a.push_back(Interface().m_aStores[i].m_bChained);
        return a;
    }
    // Lets const helpers such as Chaining reach the interface, whose accessor in the base fixture
    // is not const.
    RecordingInterface &Interface() const { return const_cast<PaintCommands *>(this)->LayerPanelFixture::Interface(); }
    // Lists from bottom to top, the reverse of the page. Counting starts at 1 because layer 0 is
    // the base layer, so a channel holding just that gives an empty list.
    static QStringList Names(const LayerContainer &cChannel)
    {
        QStringList a;
        for (unsigned i = 1; i < cChannel.LayerCount(); ++i)
            a << cChannel.Layer(i)->Name();
        return a;
    }
    // Asks for child layers by position until none comes back. The order is that of adding, M1
    // before M2, while the page shows M2 first.
    static QStringList MaskNames(const Layer &cLayer)
    {
        QStringList a;
        for (unsigned i = 0;; ++i)
        {
            const auto *p = dynamic_cast<const Layer *>(cLayer.ChildByClass(Layer::StaticClass(), i));
            if (!p)
                return a;
            a << p->Name();
        }
    }

    TextureChannel *m_pDiffuse = nullptr;
    TextureChannel *m_pSpecular = nullptr;
    TextureSet *m_pA = nullptr, *m_pB = nullptr, *m_pC = nullptr, *m_pS = nullptr;
    TextureSet *m_pMask1 = nullptr, *m_pMask2 = nullptr, *m_pOnlyMask = nullptr;
    // Number of stored records at the last mark; Chaining ignores those before it. Tests that do
    // not go through Choose set it themselves, together with ClearRecording.
    size_t m_iStores = 0;
};

TEST_F(PaintCommands, NextRowAfterDelete)
{
    CombinedLayerDialog *pPanel = NewPanel();
    const LayerModel &m = *pPanel->PaintModel();
    // A row taken as deleted and the layer expected to be selected next.
    struct Case
    {
        const char *m_pWhat;
        TextureSet *m_pDeleted;
        Layer *m_pNext;
    };
    // "Below" and "above" mean the page order C, B, A and, within B, M2, M1. Deleting B therefore
    // leads down to A, while deleting A, which has no row below it, leads up to B.
    for (const Case &c : {Case{"a middle layer: the row below", m_pB, m_pA},
                          Case{"the last layer: the row above", m_pA, m_pB},
                          Case{"the first layer: the row below", m_pC, m_pB},
                          Case{"the last mask: the one above", m_pMask1, m_pMask2},
                          Case{"a first mask: the one below", m_pMask2, m_pMask1},
                          Case{"an only mask: its layer", m_pOnlyMask, m_pC},
                          Case{"the only layer of the last channel: the first layer of the first", m_pS, m_pC}})
    {
        SCOPED_TRACE(c.m_pWhat);
        const QModelIndex cRow = RowOf(m, c.m_pDeleted);
        ASSERT_TRUE(cRow.isValid());
        // Nothing is deleted here: the function merely picks a row, so all cases can share one
        // model.
        EXPECT_EQ(m.layer(CombinedLayerDialog::NextPaintRowAfterDelete(m, cRow)), c.m_pNext);
    }
    // The only layer of the only channel: nothing qualifies, not even the row itself.
    m_cMaterial.m_aChannels = {m_pSpecular};
    pPanel->RebuildModel(1);
    EXPECT_FALSE(CombinedLayerDialog::NextPaintRowAfterDelete(m, RowOf(m, m_pS)).isValid());
    // An only child that is neither a layer nor a mask is refused.
    m_pS->SetUsage(static_cast<enum TexturePool::Usage>(2));
    try
    {
        CombinedLayerDialog::NextPaintRowAfterDelete(m, RowOf(m, m_pS));
        // Reached if the call returns instead of throwing.
        ADD_FAILURE() << "no error";
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Message(), QStringLiteral("Not Implement yet."));
        EXPECT_EQ(int(pError->Code()), 4);
        // Errors are thrown as pointers, so the handler has to dispose of the object itself.
        pError->Discard();
    }
    m_pS->SetUsage(static_cast<enum TexturePool::Usage>(0));
}

TEST_F(PaintCommands, DeleteTakesTheMasksFirstInOneUndoStep)
{
    CombinedLayerDialog *pPanel = NewPanel();
    Choose(*pPanel, m_pB);
    pPanel->OnDeleteItemPaint();
    EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("deletepaintlayer")});
    EXPECT_EQ(Names(*m_pDiffuse), (QStringList{"A", "C"}));
    // A is the row below B on the page, the same choice that NextRowAfterDelete checks.
    EXPECT_EQ(m_pDiffuse->ActiveLayer(), m_pA);
    EXPECT_EQ(Chaining(), (std::vector<bool>{false, true, true, true})) << "select, two masks, the layer";

    // One call must bring back the layer, both masks in their order and the earlier selection,
    // since all four records are chained into a single step.
    GUI::LayerPanel::UndoLastStep();
    EXPECT_EQ(Names(*m_pDiffuse), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(MaskNames(*m_pB), (QStringList{"M1", "M2"}));
    EXPECT_EQ(m_pDiffuse->ActiveLayer(), m_pB);

    // A row that is not the active layer: no line and no selection record.
    pPanel->RebuildModel(1);
    Interface().SetActivePaintLayer(m_pC);
    pPanel->PaintView()->setCurrentIndex(RowOf(*pPanel->PaintModel(), m_pA));
    // Set a second time after the current row has moved, so that C is the active layer and A
    // merely the current row when the command runs.
    Interface().SetActivePaintLayer(m_pC);
    ClearRecording();
    m_iStores = Interface().m_aStores.size();
    pPanel->OnDeleteItemPaint();
    EXPECT_TRUE(RecordedLines().isEmpty());
    // A has no masks and no selection is stored, which leaves a single record that opens its own
    // step.
    EXPECT_EQ(Chaining(), std::vector<bool>{false});
    EXPECT_EQ(Names(*m_pDiffuse), (QStringList{"B", "C"}));
}

TEST_F(PaintCommands, DeletingTheOnlyLayerResetsTheChannel)
{
    CombinedLayerDialog *pPanel = NewPanel();
    Choose(*pPanel, m_pS);
    // Set to something other than 0 so that the reset checked below is a real change.
    m_pSpecular->SetRenderMode(1);
    pPanel->OnDeleteItemPaint();
    EXPECT_EQ(m_pSpecular->LayerCount(), 1u);
    EXPECT_EQ(m_pSpecular->RenderMode(), 0u);
    EXPECT_EQ(m_pDiffuse->ActiveLayer(), m_pC) << "the first layer of the first channel";

    // The only layer of the only channel: every channel falls back to its base layer.
    m_cMaterial.m_aChannels = {m_pDiffuse};
    // Removes the lowest paint layer until the base layer and one other are left. A goes first and
    // then B, so C remains.
    while (m_pDiffuse->LayerCount() > 2)
        m_pDiffuse->UnlinkLayer(m_pDiffuse->Layer(1));
    Layer *pLast = m_pDiffuse->Layer(1);
    Choose(*pPanel, pLast);
    pPanel->OnDeleteItemPaint();
    EXPECT_EQ(m_pDiffuse->LayerCount(), 1u);
    // With no paint layer left in the material, the base layer is the one that can be active.
    EXPECT_EQ(m_pDiffuse->ActiveLayer(), m_pDiffuse->BaseLayer());
}

TEST_F(PaintCommands, DuplicateNamesTheCopyAndSelectsIt)
{
    CombinedLayerDialog *pPanel = NewPanel();
    m_pA->SetName(QStringLiteral("Base"));
    // Takes the name "Base copy" despite its different case, and S takes "Base copy 2" from
    // another channel. The first free name is thus "Base copy 3", which shows that the search
    // ignores case and spans channels.
    m_pB->SetName(QStringLiteral("base COPY"));
    m_pS->SetName(QStringLiteral("Base copy 2"));
    Choose(*pPanel, m_pA);
    pPanel->OnDuplicatePaint();
    EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("duplicatepaintlayers")});
    // The copy goes directly above its source, not on top of the stack.
    EXPECT_EQ(Names(*m_pDiffuse), (QStringList{"Base", "Base copy 3", "base COPY", "C"}));
    EXPECT_EQ(m_pDiffuse->ActiveLayer()->Name(), QStringLiteral("Base copy 3"));
    // Two records in one step, so a single undo removes the copy.
    EXPECT_EQ(Chaining(), (std::vector<bool>{false, true}));
    GUI::LayerPanel::UndoLastStep();
    EXPECT_EQ(Names(*m_pDiffuse), (QStringList{"Base", "base COPY", "C"}));

    // No current row: the line only.
    pPanel->PaintView()->setCurrentIndex(QModelIndex());
    ClearRecording();
    m_iStores = Interface().m_aStores.size();
    pPanel->OnDuplicatePaint();
    EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("duplicatepaintlayers")});
    EXPECT_TRUE(Chaining().empty());
}

TEST_F(PaintCommands, MergeIntoParentAppliesTheMaskAndSelectsItsLayer)
{
    CombinedLayerDialog *pPanel = NewPanel();
    Choose(*pPanel, m_pOnlyMask);
    pPanel->OnMergeIntoParentPaint();
    EXPECT_TRUE(MaskNames(*m_pC).isEmpty());
    EXPECT_EQ(m_pDiffuse->ActiveLayer(), m_pC);
    // Two records are stored, the second chained to the first, so one undo brings the mask back.
    EXPECT_EQ(Chaining(), (std::vector<bool>{false, true}));
    EXPECT_TRUE(RecordedLines().isEmpty());
    GUI::LayerPanel::UndoLastStep();
    EXPECT_EQ(MaskNames(*m_pC), QStringList{QStringLiteral("Only")});

    // A top-level layer: nothing.
    Choose(*pPanel, m_pC);
    pPanel->OnMergeIntoParentPaint();
    EXPECT_TRUE(Chaining().empty());
}

TEST_F(PaintCommands, MergeMaskLayersNeedsAVisibleMask)
{
    CombinedLayerDialog *pPanel = NewPanel();
    auto &cStatus = Services().m_cApplication.m_aStatus;
    // A is a layer and not a mask, so the command has to stop at the status message.
    Interface().SetActivePaintLayer(m_pA);
    pPanel->OnMergeMaskLayersPaint();
    // Must hold before back() is called, which is undefined on an empty container.
    ASSERT_FALSE(cStatus.empty());
    EXPECT_EQ(cStatus.back().m_sText, QStringLiteral("Please select a visible layer mask first."));
    EXPECT_EQ(cStatus.back().m_iType, 2);

    // A hidden first mask is deleted, the visible one is kept as the result.
    m_pMask1->SetVisible(false);
    Choose(*pPanel, m_pMask2);
    pPanel->OnMergeMaskLayersPaint();
    EXPECT_EQ(MaskNames(*m_pB), QStringList{QStringLiteral("M2")});
    // The same pair of flags as for a real merge below, so both paths can be undone in one step.
    EXPECT_EQ(Chaining(), (std::vector<bool>{false, true}));
    GUI::LayerPanel::UndoLastStep();
    EXPECT_EQ(MaskNames(*m_pB), (QStringList{"M1", "M2"}));

    // Both visible: merged into one mask, in one undo step.
    m_pMask1->SetVisible(true);
    Choose(*pPanel, m_pMask1);
    pPanel->OnMergeMaskLayersPaint();
    // Just the count is checked; which name the merged mask keeps is left open.
    EXPECT_EQ(MaskNames(*m_pB).size(), 1);
    EXPECT_EQ(Chaining(), (std::vector<bool>{false, true}));
    EXPECT_TRUE(RecordedLines().isEmpty());
}

// The active layer is a mask, so the command first moves the selection to the layer that owns it,
// B. With no visible layer to merge it ends there, which leaves one record and an unchanged stack.
TEST_F(PaintCommands, MergeVisibleWithoutVisibleLayersOnlySelectsTheMasksLayer)
{
    CombinedLayerDialog *pPanel = NewPanel();
    for (Layer *p : {static_cast<Layer *>(m_pA), static_cast<Layer *>(m_pB), static_cast<Layer *>(m_pC)})
        p->SetVisible(false);
    Choose(*pPanel, m_pMask1);
    pPanel->OnMergeVisiblePaint();
    EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("mergevisiblepaint")});
    EXPECT_EQ(Chaining(), std::vector<bool>{false});
    EXPECT_EQ(m_pDiffuse->ActiveLayer(), m_pB);
    EXPECT_EQ(Names(*m_pDiffuse), (QStringList{"A", "B", "C"}));
}

TEST_F(PaintCommands, MergeVisibleMergesOnlyTheVisibleLayersInOneUndoStep)
{
    // The stack is now A, B, C, D. Hiding B puts a layer that must not be merged between the
    // visible ones.
    TextureSet *pD = AddPaintLayer(*m_pDiffuse, QStringLiteral("D"));
    m_pB->SetVisible(false);
    CombinedLayerDialog *pPanel = NewPanel();
    Choose(*pPanel, pD);
    pPanel->OnMergeVisiblePaint();
    EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("mergevisiblepaint")});
    // A, C and D merged under the active layer's name, moved next to the hidden B.
    EXPECT_EQ(Names(*m_pDiffuse).size(), 2) << Names(*m_pDiffuse).join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(Names(*m_pDiffuse).contains(QStringLiteral("B")));
    EXPECT_TRUE(Names(*m_pDiffuse).contains(QStringLiteral("D")));
    EXPECT_EQ(MaskNames(*m_pB), (QStringList{"M1", "M2"})) << "a hidden layer keeps its masks";
    EXPECT_EQ(m_pDiffuse->ActiveLayer()->Name(), QStringLiteral("D"));
    const std::vector<bool> aChaining = Chaining();
    ASSERT_FALSE(aChaining.empty());
    // The first record opens the step, and the count below finds no other false, so every later
    // record is chained. The number of records itself is not fixed by the test.
    EXPECT_FALSE(aChaining.front());
    EXPECT_EQ(std::count(aChaining.begin(), aChaining.end(), false), 1) << "one undo step";

    GUI::LayerPanel::UndoLastStep();
    EXPECT_EQ(Names(*m_pDiffuse), (QStringList{"A", "B", "C", "D"}));
    // C was merged away together with its mask, so the undo has to restore the mask as well as the
    // layer.
    EXPECT_EQ(MaskNames(*m_pC), QStringList{QStringLiteral("Only")});
}

TEST_F(PaintCommands, MergeVisibleAsksWhenVideoMemoryRunsLowAndNoTakesItBack)
{
    m_pB->SetVisible(false);
    CombinedLayerDialog *pPanel = NewPanel();
    detail::SetTotalVideoMemory(1LL << 30);
    // Puts usage at 1100 << 20 against a total of 1 << 30, which is 1024 << 20. The call takes a
    // difference, so the current usage is subtracted to land on that exact figure.
    Kernel()->ReportVideoMemoryUsage((1100LL << 20) - Kernel()->VideoMemoryUsage());
    {
        // Answers every box with No and keeps its text. The block ends this presenter's life
        // before the one answering Yes is created, so each counts its own boxes.
        AnsweringPresenter cBoxes(QMessageBox::No);
        Choose(*pPanel, m_pC);
        pPanel->OnMergeVisiblePaint();
        ASSERT_EQ(cBoxes.m_aBoxes.size(), 1u);
        EXPECT_EQ(cBoxes.m_aBoxes[0],
                  QStringLiteral("Warning | Video memory is running low. If you choose to continue, the merge operation "
                                 "may be slow.Tip: Hide layers in other paint channels before merging layers.\nContinue "
                                 "with merge?"));
        // Answering No must leave the layers and the masks of both B and C as they were before the
        // command.
        EXPECT_EQ(Names(*m_pDiffuse), (QStringList{"A", "B", "C"}));
        EXPECT_EQ(MaskNames(*m_pB), (QStringList{"M1", "M2"}));
        EXPECT_EQ(MaskNames(*m_pC), QStringList{QStringLiteral("Only")});
    }
    AnsweringPresenter cBoxes(QMessageBox::Yes);
    Choose(*pPanel, m_pC);
    pPanel->OnMergeVisiblePaint();
    EXPECT_EQ(cBoxes.m_aBoxes.size(), 1u) << "asked once per command";
    // A and C are merged under the name of the active layer C, and the hidden B stays.
    EXPECT_EQ(Names(*m_pDiffuse), (QStringList{"B", "C"}));
}

TEST_F(PaintCommands, DuplicateThenDeleteByNameLeavesTheStackAsItWas)
{
    // The script player calls the panel's commands by their slot names.
    CombinedLayerDialog *pPanel = NewPanel();
    Choose(*pPanel, m_pA);
    // The call returns false when no invokable method has this name and takes no arguments, so
    // renaming the slot or giving it a parameter fails here.
    ASSERT_TRUE(QMetaObject::invokeMethod(pPanel, "OnDuplicatePaint"));
    EXPECT_EQ(Names(*m_pDiffuse), (QStringList{"A", "A copy", "B", "C"}));
    // The copy is the active layer now, as selecting it in the program makes it.
    Layer *pCopy = m_pDiffuse->ActiveLayer();
    Choose(*pPanel, pCopy);
    ASSERT_TRUE(QMetaObject::invokeMethod(pPanel, "OnDeleteItemPaint"));
    EXPECT_EQ(Names(*m_pDiffuse), (QStringList{"A", "B", "C"}));
}

/// The fixture's interface, except that merge records fail as when memory runs out.
class FailingMerges : public RecordingInterface
{
public:
    // Refuses merge records and passes all others on to be stored and run. Selections made ahead
    // of the merge have therefore already taken effect when it fails, and the command has to take
    // them back.
    bool StoreOperation(Operations::Operation *pOperation, bool bClearOther, bool bChained, bool bExecute) override
    {
        if (auto *pRecord = dynamic_cast<Operations::PaintLayerOperation *>(pOperation);
            pRecord && pRecord->m_iKind == Operations::LayerOperation::kindMerge)
            return false;
        return RecordingInterface::StoreOperation(pOperation, bClearOther, bChained, bExecute);
    }
};

TEST_F(PaintCommands, AFailedMergeTakesTheStepBackAndSaysMemoryIsShort)
{
    CombinedLayerDialog *pPanel = NewPanel();
    FailingMerges cFailing;
    // Install hands back the interface it replaces, which is kept so that it can be put back at
    // the end.
    detail::InterfaceServices *pBefore = detail::InterfaceServices::Install(&cFailing);
    // The replacement is a separate object, so the active geometry has to be set on it too.
    cFailing.SetActiveGeometry(m_pGeometry);
    // A is neither of the layers made active below, so a selection that is left in place after the
    // failure shows up in the last check.
    m_pDiffuse->SetActiveLayer(m_pA);
    for (Layer *pActive : {static_cast<Layer *>(m_pMask1), static_cast<Layer *>(m_pC)})
    {
        SCOPED_TRACE(pActive->Name().toStdString());
        cFailing.SetActivePaintLayer(pActive);
        AnsweringPresenter cBoxes(QMessageBox::Ok);
        // The mask goes through the merge of masks and the layer C through the merge of visible
        // layers, so both commands are checked for the same way back.
        if (pActive == m_pMask1)
            pPanel->OnMergeMaskLayersPaint();
        else
            pPanel->OnMergeVisiblePaint();
        ASSERT_EQ(cBoxes.m_aBoxes.size(), 1u);
        // The text before the separator is the box's title, which is not checked.
        EXPECT_TRUE(cBoxes.m_aBoxes[0].endsWith(QStringLiteral(" | ERROR: Unable to complete operation due to memory shortage")));
        EXPECT_EQ(Names(*m_pDiffuse), (QStringList{"A", "B", "C"}));
        EXPECT_EQ(MaskNames(*m_pB), (QStringList{"M1", "M2"}));
        EXPECT_EQ(MaskNames(*m_pC), QStringList{QStringLiteral("Only")});
        EXPECT_EQ(m_pDiffuse->ActiveLayer(), m_pA) << "the selections are taken back too";
    }
    // cFailing is destroyed when the test returns, so the earlier interface must be back in place
    // by then.
    detail::InterfaceServices::Install(pBefore);
}

TEST_F(PaintCommands, BlendModeIsSetDirectlyAndRecordedOnAChange)
{
    CombinedLayerDialog *pPanel = NewPanel();
    TextureMixer *pMixer = m_pDiffuse->Mixer();
    ASSERT_NE(pMixer, nullptr);
    ASSERT_GT(pMixer->BlendModeCount(), 1u);
    const QString sSecond = pMixer->BlendModeName(1);
    Choose(*pPanel, m_pB);
    // Starts from mode 0 so that choosing the name of mode 1 is a change.
    m_pB->SetBlendMode(0);
    pPanel->OnPaintModeChanged(sSecond);
    EXPECT_EQ(m_pB->BlendMode(), 1);
    EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("paintlayersetblendmode \"%1\"").arg(sSecond)});
    EXPECT_TRUE(Chaining().empty()) << "no undo record";
    ClearRecording();
    // The layer already has this mode, and the name on the next line matches none. Neither call
    // may alter the layer or record a line.
    pPanel->OnPaintModeChanged(sSecond);
    pPanel->OnPaintModeChanged(QStringLiteral("No such mode"));
    EXPECT_EQ(m_pB->BlendMode(), 1);
    EXPECT_TRUE(RecordedLines().isEmpty());
}

TEST_F(PaintCommands, DropMovesTheSelectedLayersOneStepEach)
{
    CombinedLayerDialog *pPanel = NewPanel();
    LayerView &cView = *pPanel->PaintView();
    const LayerModel &m = *pPanel->PaintModel();
    // Replaces the selection with the rows of the given layers, then resets the recording and the
    // mark so that the selecting itself is not counted. Each select call adds a whole row to those
    // already selected.
    const auto selectRows = [&](std::initializer_list<Layer *> aLayers) {
        cView.selectionModel()->clearSelection();
        for (Layer *p : aLayers)
            cView.selectionModel()->select(RowOf(m, p), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        ClearRecording();
        m_iStores = Interface().m_aStores.size();
    };

    // Onto a layer: both become its masks, the last listed moved first.
    pPanel->RebuildModel(1);
    selectRows({m_pA, m_pS});
    pPanel->OnPaintDrop(RowOf(m, m_pC), LayerView::DropOnItem);
    // Neither record is chained, so each moved layer is its own undo step. That is why two undo
    // calls follow further down.
    EXPECT_EQ(Chaining(), (std::vector<bool>{false, false}));
    EXPECT_EQ(RecordedLines(), (QStringList{"movepaintlayer \"\" \"Diffuse\" \"C\"", "movepaintlayer \"\" \"Diffuse\" \"C\""}));
    EXPECT_TRUE(MaskNames(*m_pC).contains(QStringLiteral("A")));
    EXPECT_TRUE(MaskNames(*m_pC).contains(QStringLiteral("S")));
    // S was the one paint layer of its channel, so just the base layer is left there.
    EXPECT_EQ(m_pSpecular->LayerCount(), 1u);
    GUI::LayerPanel::UndoLastStep();
    GUI::LayerPanel::UndoLastStep();
    EXPECT_EQ(Names(*m_pSpecular), QStringList{QStringLiteral("S")});

    // Above and below a layer: beside the target, or beside the row below it.
    pPanel->RebuildModel(1);
    selectRows({m_pA});
    // The row is looked up after the rebuild and the selection, and the recorded line names the
    // target C itself.
    pPanel->OnPaintDrop(RowOf(m, m_pC), LayerView::DropAbove);
    EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("movepaintlayer \"\" \"Diffuse\" \"C\"")});
    pPanel->RebuildModel(1);
    selectRows({m_pC});
    const QModelIndex cB = RowOf(m, m_pB);
    // A drop below B is recorded against the layer in the next row. If B is the last row there is
    // no such layer, and the line is expected to carry an empty name.
    const Layer *pBelow = m.layer(cB.sibling(cB.row() + 1, 0));
    const QString sBelow = pBelow ? pBelow->Name() : QString();
    pPanel->OnPaintDrop(cB, LayerView::DropBelow);
    EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("movepaintlayer \"\" \"Diffuse\" \"%1\"").arg(sBelow)});

    // Refused: the end of the list, a channel row, no row.
    pPanel->RebuildModel(1);
    selectRows({m_pA});
    // The three refused drops run one after another, with A still selected, and are checked
    // together: none may store a record or write a line.
    pPanel->OnPaintDrop(RowOf(m, m_pC), LayerView::DropAtEnd);
    pPanel->OnPaintDrop(m.index(0, 0), LayerView::DropOnItem);
    pPanel->OnPaintDrop(QModelIndex(), LayerView::DropAbove);
    EXPECT_TRUE(Chaining().empty());
    EXPECT_TRUE(RecordedLines().isEmpty());
}

} // namespace
} // namespace kalvex::test
