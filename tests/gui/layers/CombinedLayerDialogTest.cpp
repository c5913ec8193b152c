// The layer panel itself: how it is built, the chain of open panels and which models a
// refresh rebuilds, page switching, node events, the small slots, the factory and the seams
// through which the rest of the program reaches the panels.
#include "LayerPanelFixture.h"

#include "gui/dialogs/DialogKinds.h"
#include "gui/layers/LayerDialog.h"
#include "gui/layers/LayerItemKind.h"
#include "gui/layers/LayerWidget.h"
#include "interaction/InterfaceWidgets.h"
#include "objectmodel/LayerPanelServices.h"
#include "support/LogCapture.h"

#include <QtCore/QMetaMethod>
#include <QtCore/QPersistentModelIndex>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

namespace kalvex::test {
namespace {

using GUI::CombinedLayerDialog;
using LayerPanel = LayerPanelFixture;

/// Counts the rebuilds of a model that lists something: each fills its first top-level row
/// once.
struct RebuildCounter
{
    // Listens to the model's rowsInserted for as long as the model lives. The lambda holds this,
    // so the counter must stay at its address and must still exist whenever the model inserts
    // rows.
    explicit RebuildCounter(LayerModel *pModel)
    {
        QObject::connect(pModel, &QAbstractItemModel::rowsInserted, [this](const QModelIndex &cParent, int iFirst, int) {
            // Rows under a parent and top-level rows added after the first are ignored, so a
            // rebuild counts once however many rows it brings. A rebuild that lists nothing is not
            // counted.
            if (!cParent.isValid() && iFirst == 0)
                ++m_iRebuilds;
        });
    }
    // A copy would not be connected to the model; the connected lambda would go on counting in the
    // original.
    RebuildCounter(const RebuildCounter &) = delete;
    RebuildCounter &operator=(const RebuildCounter &) = delete;
    int m_iRebuilds = 0;
};

// Pins down the parts of a new panel that others look up by name or number: model names, page
// widgets, tab texts and the system number in each tab's data.
TEST_F(LayerPanel, IsBuiltWithItsModelsPagesAndConnections)
{
    LogCapture cLog;
    CombinedLayerDialog *pPanel = NewPanel();
    EXPECT_EQ(pPanel->FailedConnections(), 0) << cLog.Text().toStdString();
    EXPECT_EQ(pPanel->PaintModel()->objectName(), QStringLiteral("Paint"));
    EXPECT_EQ(pPanel->PaintModel()->system(), LayerModel::SystemPaint);
    EXPECT_EQ(pPanel->SculptModel()->objectName(), QStringLiteral("Sculpt"));
    EXPECT_EQ(pPanel->SculptModel()->system(), LayerModel::SystemSculpt);
    auto *pBox = qobject_cast<QHBoxLayout *>(pPanel->layout());
    ASSERT_TRUE(pBox);
    EXPECT_EQ(pBox->count(), 1);
    EXPECT_EQ(pBox->itemAt(0)->widget(), pPanel->Switcher());
    EXPECT_EQ(pBox->spacing(), 0);
    EXPECT_EQ(pBox->contentsMargins(), QMargins());
    auto *pSculptPage = pPanel->findChild<LayerWidget *>(QStringLiteral("sculpt model widget"));
    auto *pPaintPage = pPanel->findChild<LayerWidget *>(QStringLiteral("paint model widget"));
    ASSERT_TRUE(pSculptPage && pPaintPage);
    EXPECT_EQ(pSculptPage->form().view, pPanel->SculptView());
    EXPECT_EQ(pPaintPage->form().view, pPanel->PaintView());
    EXPECT_EQ(pPanel->ModeBox(), pPaintPage->findChild<QComboBox *>(QStringLiteral("modeBox")));
    auto *pTabs = pPanel->Switcher()->findChild<QTabBar *>();
    ASSERT_TRUE(pTabs);
    ASSERT_EQ(pTabs->count(), 2);
    EXPECT_EQ(pTabs->tabText(0), QStringLiteral("Sculpt"));
    // The tab's data carries the system number, 0 for sculpt and 1 for paint.
    EXPECT_EQ(pTabs->tabData(0).toInt(), 0);
    EXPECT_EQ(pTabs->tabText(1), QStringLiteral("Paint"));
    EXPECT_EQ(pTabs->tabData(1).toInt(), 1);
    // Closing a panel therefore destroys it, so a pointer to a closed panel must not be used
    // again.
    EXPECT_TRUE(pPanel->testAttribute(Qt::WA_DeleteOnClose));

    // The first panel shows paint and fills only that model.
    AddSculptLayer(QStringLiteral("Pores"));
    // Made after a layer exists, so the empty sculpt model below is due to the page not having
    // been shown, not to a lack of layers.
    CombinedLayerDialog *pOther = NewPanel();
    EXPECT_EQ(pPanel->CurrentSystem(), 1);
    EXPECT_EQ(pOther->CurrentSystem(), 1);
    EXPECT_EQ(pOther->SculptModel()->rowCount(), 0);
    pOther->SwitchToSystem(0);
    // Showing the page fills its model: the layer "Pores" and the last row, which stands for no
    // layer.
    EXPECT_EQ(pOther->SculptModel()->rowCount(), 2);
    // A panel made while others exist starts on the page of the newest of them.
    EXPECT_EQ(NewPanel()->CurrentSystem(), 0);
}

// Fires signals and switches the tab as a user's action would, and looks for the effect of the
// slot behind each.
TEST_F(LayerPanel, ConnectionsReachTheirSlots)
{
    CombinedLayerDialog *pPanel = NewPanel();
    emit pPanel->SculptView()->importLayerTriggered();
    EXPECT_EQ(Interface().m_aExecutedFunctions, QStringList{QStringLiteral("Import as layer")});

    // The switcher's tab switches the page and rebuilds it.
    AddSculptLayer(QStringLiteral("Pores"));
    // Going through the tab bar, not SwitchToSystem, tests the connection from the switcher to the
    // panel.
    pPanel->Switcher()->findChild<QTabBar *>()->setCurrentIndex(0);
    EXPECT_EQ(pPanel->CurrentSystem(), 0);
    EXPECT_EQ(pPanel->SculptModel()->rowCount(), 2);

    // The paint view's refresh entry reloads the current layer.
    TextureChannel *pChannel = AddChannel(QStringLiteral("Diffuse"));
    TextureSet *pLayer = AddPaintLayer(*pChannel, QStringLiteral("Dirt"));
    // Set before the paint page is shown, so that the page comes up with this layer as its current
    // row.
    Interface().SetActivePaintLayer(pLayer);
    pPanel->SwitchToSystem(1);
    pPanel->PaintView()->expandAll();
    // The refresh works on the current row, so the checks after it mean nothing unless that row is
    // the layer.
    ASSERT_EQ(pPanel->PaintModel()->layer(pPanel->PaintView()->currentIndex()), pLayer);
    LogCapture cLog;
    emit pPanel->PaintView()->refreshTriggered();
    EXPECT_TRUE(Services().m_cApplication.m_aMessageBoxes.empty()) << "unchanged content reloads without asking";
}

// Refreshing reloads a paint layer and drops unsaved paint. The test answers the question with No,
// then with Yes, and then sees to it that there is no row to ask about.
TEST_F(LayerPanel, RefreshingAskBeforeLosingPaint)
{
    TextureChannel *pChannel = AddChannel(QStringLiteral("Diffuse"));
    TextureSet *pLayer = AddPaintLayer(*pChannel, QStringLiteral("Dirt"));
    Interface().SetActivePaintLayer(pLayer);
    CombinedLayerDialog *pPanel = NewPanel();
    // Marks the layer as painted on; without this the refresh would not ask, as the previous test
    // shows.
    pLayer->SetContentChanged();
    ASSERT_TRUE(pLayer->IsContentChanged());
    const size_t iStores = Interface().m_aStores.size();
    {
        // The block ends this presenter's life before the one that answers Yes is set up.
        AnsweringPresenter cNo(QMessageBox::No);
        pPanel->OnRefreshPaint();
        ASSERT_EQ(cNo.m_aBoxes.size(), 1u);
        EXPECT_EQ(cNo.m_aBoxes[0], QStringLiteral("Texture Changed | Refreshing the layer will lose any paint applied "
                                                  "since the last time the scene was saved.\nDo you still want to "
                                                  "continue?"));
        EXPECT_TRUE(pLayer->IsContentChanged()) << "No keeps the paint";
    }
    AnsweringPresenter cYes(QMessageBox::Yes);
    pPanel->OnRefreshPaint();
    EXPECT_EQ(cYes.m_aBoxes.size(), 1u);
    // The reload cannot be undone and leaves no script line, which is why the question comes
    // first.
    EXPECT_EQ(Interface().m_aStores.size(), iStores) << "no undo record";
    EXPECT_TRUE(RecordedLines().filter(QStringLiteral("refresh")).isEmpty());

    // Without a current row nothing is asked.
    pPanel->ClearModel(1);
    pPanel->OnRefreshPaint();
    EXPECT_EQ(cYes.m_aBoxes.size(), 1u);
}

// The open panels form a linked list with the newest at its head: Current() is the head and
// NextDialog() leads to the next older one. Panels are closed from the middle, the head and the
// end, since each changes a different link.
TEST_F(LayerPanel, ChainStaysWholeAsPanelsClose)
{
    CombinedLayerDialog *pOldest = NewPanel();
    CombinedLayerDialog *pMiddle = NewPanel();
    CombinedLayerDialog *pNewest = NewPanel();
    EXPECT_EQ(CombinedLayerDialog::Current(), pNewest);
    EXPECT_EQ(pNewest->NextDialog(), pMiddle);
    ClosePanel(pMiddle);
    // With the middle panel gone, the newest must point past it to the oldest.
    EXPECT_EQ(pNewest->NextDialog(), pOldest);
    ClosePanel(pNewest);
    // Closing the head makes the next older panel the current one.
    EXPECT_EQ(CombinedLayerDialog::Current(), pOldest);
    EXPECT_EQ(pOldest->NextDialog(), nullptr);
    ClosePanel(pOldest);
    EXPECT_EQ(CombinedLayerDialog::Current(), nullptr);

    // Without panels the static calls do nothing.
    CombinedLayerDialog::RefreshAll(0);
    CombinedLayerDialog::ActivateSystem(0);
    CombinedLayerDialog::ClearAll();
    EXPECT_EQ(CombinedLayerDialog::Current(), nullptr);
}

// Three panels with two models each; the table of counts shows which of the six models a call
// rebuilt.
TEST_F(LayerPanel, RefreshesRebuildTheNamedModelsOfTheChosenPanels)
{
    std::vector<CombinedLayerDialog *> aPanels{NewPanel(), NewPanel(), NewPanel()};
    std::vector<std::unique_ptr<RebuildCounter>> aCounts;
    AddSculptLayer(QStringLiteral("Pores"));
    TextureChannel *pChannel = AddChannel(QStringLiteral("Diffuse"));
    AddPaintLayer(*pChannel, QStringLiteral("Dirt"));
    for (CombinedLayerDialog *p : aPanels)
    {
        // Visiting both pages fills both models in each panel before the counters are attached, so
        // the counts start at zero with every model already filled.
        p->SwitchToSystem(0);
        p->SwitchToSystem(1);
    }
    for (CombinedLayerDialog *p : aPanels)
    {
        // The counters are stored in pairs, sculpt then paint, which Counts() relies on when it
        // walks them two at a time. They are held by pointer so that growing the vector does not
        // move them.
        aCounts.push_back(std::make_unique<RebuildCounter>(p->SculptModel()));
        aCounts.push_back(std::make_unique<RebuildCounter>(p->PaintModel()));
    }
    const auto Counts = [&] {
        std::vector<std::pair<int, int>> a;
        for (size_t i = 0; i < aCounts.size(); i += 2)
            a.emplace_back(aCounts[i]->m_iRebuilds, aCounts[i + 1]->m_iRebuilds);
        return a;
    };
    using Table = std::vector<std::pair<int, int>>;

    CombinedLayerDialog::RefreshAll(0);
    // The panels show paint at this point, yet their sculpt models are rebuilt: RefreshAll goes by
    // the system it is given, not by the visible page.
    EXPECT_EQ(Counts(), (Table{{1, 0}, {1, 0}, {1, 0}}));
    CombinedLayerDialog::RefreshAll(1);
    EXPECT_EQ(Counts(), (Table{{1, 1}, {1, 1}, {1, 1}}));

    // The caller keeps its rows: an index into them stays valid.
    CombinedLayerDialog *pCaller = aPanels[1];
    // Qt makes a persistent index invalid when its row is removed or the model is reset, so it
    // shows whether the caller's rows were touched.
    const QPersistentModelIndex cKept(pCaller->PaintModel()->index(0, 0));
    pCaller->RefreshOtherPanels(1);
    // The paint counts of the first and third panels go from 1 to 2, while the caller in the
    // middle stays at 1.
    EXPECT_EQ(Counts(), (Table{{1, 2}, {1, 1}, {1, 2}}));
    EXPECT_TRUE(cKept.isValid());

    // A content change of the watched geometry rebuilds the sculpt models only, one of a
    // watched channel or of the material the paint models only (every panel hears it).
    const auto Changes = [&](Node &cNode) {
        // Compares the counts before and after the node's change and keeps just whether each grew,
        // so a model that is rebuilt twice for one change still passes.
        const Table aBefore = Counts();
        cNode.ContentChanged();
        const Table aAfter = Counts();
        std::vector<std::pair<bool, bool>> a;
        for (size_t i = 0; i < aAfter.size(); ++i)
            a.emplace_back(aAfter[i].first > aBefore[i].first, aAfter[i].second > aBefore[i].second);
        return a;
    };
    using Changed = std::vector<std::pair<bool, bool>>;
    EXPECT_EQ(Changes(*m_pGeometry), (Changed{{true, false}, {true, false}, {true, false}}));
    EXPECT_EQ(Changes(*pChannel), (Changed{{false, true}, {false, true}, {false, true}}));
    EXPECT_EQ(Changes(m_cMaterial), (Changed{{false, true}, {false, true}, {false, true}}));

    // Emptying every model: no row keeps a layer.
    CombinedLayerDialog::ClearAll();
    for (CombinedLayerDialog *p : aPanels)
    {
        // The sculpt model loses its layerless row as well, so both models end with no rows at
        // all.
        EXPECT_EQ(p->PaintModel()->rowCount(), 0);
        EXPECT_EQ(p->SculptModel()->rowCount(), 0);
    }
}

// Guards against a fixed limit on the number of watched channels by adding the layer to the last
// of 24.
TEST_F(LayerPanel, WatchesEveryTextureOfTheMaterial)
{
    // Textures past the twentieth are watched too.
    std::vector<TextureChannel *> aChannels;
    for (int i = 0; i < 24; ++i)
        aChannels.push_back(AddChannel(QStringLiteral("Channel %1").arg(i)));
    CombinedLayerDialog *pPanel = NewPanel();
    RebuildCounter cPaint(pPanel->PaintModel());
    // No refresh is called here. The model can learn of the new layer just by watching channel 23.
    AddPaintLayer(*aChannels[23], QStringLiteral("Late"));
    EXPECT_GE(cPaint.m_iRebuilds, 1);
    // Of the 24 channels the one with a layer is listed, and that layer is its single child row.
    ASSERT_EQ(pPanel->PaintModel()->rowCount(), 1);
    EXPECT_EQ(pPanel->PaintModel()->data(pPanel->PaintModel()->index(0, 0)).toString(), QStringLiteral("Channel 23"));
    EXPECT_EQ(pPanel->PaintModel()->rowCount(pPanel->PaintModel()->index(0, 0)), 1);
}

// The choice depends on all open panels: if one already shows the page nothing happens, otherwise
// the newest one switches.
TEST_F(LayerPanel, ActivateSystemSwitchesOnlyWhenNoPanelShowsIt)
{
    CombinedLayerDialog *pOld = NewPanel();
    CombinedLayerDialog *pNew = NewPanel();
    pOld->SwitchToSystem(0);
    CombinedLayerDialog::ActivateSystem(0);
    EXPECT_EQ(pNew->CurrentSystem(), 1) << "one panel shows it already";
    pOld->SwitchToSystem(1);
    CombinedLayerDialog::ActivateSystem(0);
    // Now both panels show paint, so the newest switches to sculpt and the older one is left
    // alone.
    EXPECT_EQ(pNew->CurrentSystem(), 0);
    EXPECT_EQ(pOld->CurrentSystem(), 1);
}

// The static call has to work with no panel open. The two log lines show that it got through to
// the slot of a panel.
TEST_F(LayerPanel, NewPaintLayerWithoutPanelUsesAHiddenOne)
{
    LogCapture cLog;
    CombinedLayerDialog::NewLayerPaint();
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("CombinedLayerDialog::NewLayerPaint\n")));
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("CombinedLayerDialog::OnNewLayerPaint\n")));
    // The hidden panel has left the chain again by the time the call returns.
    EXPECT_EQ(CombinedLayerDialog::Current(), nullptr);
}

// Makes a panel through the general dialog creation and checks that parent and name are passed on.
TEST_F(LayerPanel, FactoryMakesPanelsOfItsKeyOnly)
{
    // The kinds must be registered before CreateDialog can find a panel by its key.
    GUI::RegisterDialogKinds();
    QWidget cParent;
    // Declared after cParent, so it is destroyed first and takes itself out of its parent. In the
    // other order the parent would delete the panel and the unique_ptr would delete it again.
    std::unique_ptr<QWidget> pPanel(GUI::CreateDialog(QStringLiteral("CombinedLayerDialog"), &cParent,
                                                      QStringLiteral("Second layers")));
    auto *pTyped = dynamic_cast<CombinedLayerDialog *>(pPanel.get());
    ASSERT_TRUE(pTyped);
    EXPECT_EQ(pTyped->parentWidget(), &cParent);
    EXPECT_EQ(pTyped->objectName(), QStringLiteral("Second layers"));
    // The key is compared with case, so the lowercase spelling gives null and not a panel.
    EXPECT_EQ(CombinedLayerDialog::Factory().Create(QStringLiteral("combinedlayerdialog"), nullptr, QString()), nullptr);
}

// The rest of the program reaches the panels through this interface, so the test swaps the
// built-in services in and checks that refreshes arrive at the right model.
TEST_F(LayerPanel, ServicesReachThePanels)
{
    // The built-in layer panel services are the panels' own.
    detail::LayerPanelServices *pRecording = detail::LayerPanelServices::Install(nullptr);
    detail::LayerPanelServices &cServices = detail::LayerPanelServices::Current();
    EXPECT_FALSE(cServices.HasLayerLists());
    AddPaintLayer(*AddChannel(QStringLiteral("Diffuse")), QStringLiteral("Dirt"));
    CombinedLayerDialog *pPanel = NewPanel();
    EXPECT_FALSE(cServices.HasLayerLists()) << "the combined panel is no layer list";
    RebuildCounter cSculpt(pPanel->SculptModel()), cPaint(pPanel->PaintModel());
    cServices.RefreshCombinedLayerDialog(0);
    // There is no sculpt layer here, but the model still inserts its layerless row, so the rebuild
    // is counted.
    EXPECT_EQ(cSculpt.m_iRebuilds, 1);
    EXPECT_EQ(cPaint.m_iRebuilds, 0);
    cServices.RefreshCombinedLayerDialog(1);
    EXPECT_EQ(cPaint.m_iRebuilds, 1);
    detail::LayerPanelServices::Install(pRecording);
}

// The same kind of seam for the controller: reading the page, setting it, and opening the dialog
// for a new paint layer.
TEST_F(LayerPanel, TheControllersWidgetsReachTheFirstPanel)
{
    GUI::InterfaceWidgets cWidgets;
    // With no panel open the answer is -1, which cannot be mistaken for system 0 or 1.
    EXPECT_EQ(cWidgets.LayerDialogSystem(), -1) << "no panel";
    CombinedLayerDialog *pPanel = NewPanel();
    EXPECT_EQ(cWidgets.LayerDialogSystem(), 1);
    cWidgets.SetLayerDialogSystem(0);
    EXPECT_EQ(pPanel->CurrentSystem(), 0);
    LogCapture cLog;
    cWidgets.ShowNewPaintLayerDialog();
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("CombinedLayerDialog::NewLayerPaint\n")));
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("OnNewLayerPaint")));
}

// Slots looked up by name are not checked by the compiler, so renaming one or changing its
// parameters would show up only at run time. This list makes such a change fail here.
TEST_F(LayerPanel, ScriptHostFindsEverySlotItPlays)
{
    CombinedLayerDialog *pPanel = NewPanel();
    const QMetaObject *pMeta = pPanel->metaObject();
    for (const char *pSignature :
         {"OnNewLayerSculpt()", "OnDeleteItemSculpt()", "OnMirrorSculpt(QAction*)", "OnFlipSculpt(QAction*)",
          "OnOpacityChangedSculpt(float)", "OnMergeVisibleSculpt()", "OnFlattenSculpt()", "OnDuplicateSculpt()",
          "OnOpacityChangedPaint(float)", "OnDeleteItemPaint()", "OnDuplicatePaint()", "OnMergeVisiblePaint()",
          "OnFreezeFromSculpt(float,float)", "OnFreezeFromPaint()"})
        EXPECT_GE(pMeta->indexOfSlot(pSignature), 0) << pSignature;
}

} // namespace
} // namespace kalvex::test
