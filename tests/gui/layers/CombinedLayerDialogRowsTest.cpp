// Work in the rows: making a row current, strength, clicks on the visibility and lock cells,
// the video-memory warning, the mask button and renaming, each with its recorded line and
// undo records.
#include "LayerPanelFixture.h"

#include "gui/layers/LayerItemKind.h"
#include "gui/layers/LayerWidget.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/OperationBuffer.h"
#include "support/ClassRegistryScope.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QToolButton>

namespace kalvex::test {
namespace {

using GUI::CombinedLayerDialog;

// Fixture for the row tests. The tests work on a panel in two ways: through its views and widgets,
// or by calling its slots directly. They then compare the scene state, the recorded lines and the
// growth of m_aStores. Setup calls may write lines too, so tests that check lines call
// ClearRecording() first, and they check stores against a count taken beforehand.
class LayerPanelRows : public LayerPanelFixture
{
protected:
    /// The sculpt page's mask button.
    static QToolButton *MaskButton(const CombinedLayerDialog &cPanel)
    {
        // The button is reached through the widget's object name, so renaming "sculpt model
        // widget" in the panel makes findChild return null here.
        return cPanel.findChild<LayerWidget *>(QStringLiteral("sculpt model widget"))->form().maskButton;
    }
    void Undo()
    {
        // The replay reads from the undo buffer and is also handed the redo buffer. The tests
        // therefore take back a stored step without going through a menu or shortcut.
        detail::UndoBuffers cBuffers{&Interface().Undo(), &Interface().Redo()};
        detail::ReplayOperations(cBuffers, Interface().Undo());
    }
    /// Whether each stored record started a step (false) or joined the one before (true).
    std::vector<bool> Chaining(size_t iFrom = 0)
    {
        // iFrom is a store count taken before the action under test, so the flags returned belong
        // to that action alone. An action that stored nothing gives an empty vector.
        std::vector<bool> a;
        for (size_t i = iFrom; i < Interface().m_aStores.size(); ++i)
            a.push_back(Interface().m_aStores[i].m_bChained);
        return a;
    }
    /// Sets the cell as the view does before it emits `clicked`, then clicks.
    static void ClickCell(CombinedLayerDialog &cPanel, LayerModel &cModel, const QModelIndex &cCell, int iValue)
    {
        // Clicked() receives just the index, so the new value has to be in the model before the
        // call. Clicking first would present the old value.
        cModel.setData(cCell, iValue, Qt::EditRole);
        cPanel.Clicked(cCell);
    }
};

TEST_F(LayerPanelRows, SelectingASculptRowSelectsItsLayerUndoably)
{
    Layer3D *pFirst = AddSculptLayer(QStringLiteral("First"));
    Layer3D *pSecond = AddSculptLayer(QStringLiteral("Second"));
    // Second starts as the active layer so that selecting First below is a real change. It is also
    // row 0, as the newest layer stands on top: Second 0, First 1, geometry 2.
    m_pGeometry->SetActiveLayer(pSecond);
    CombinedLayerDialog *pPanel = NewPanel();
    CombinedLayerDialog *pOther = NewPanel();
    pPanel->SwitchToSystem(0);
    pOther->SwitchToSystem(0);
    // A persistent index turns invalid when its row is removed or the model is reset. It thus
    // tells whether selecting a row rebuilt the model.
    const QPersistentModelIndex cKept(pPanel->SculptModel()->index(0, 0));
    ClearRecording();
    const size_t iStores = Interface().m_aStores.size();

    // Goes through the view rather than the slot, so the connection from the view's current row to
    // the panel is tested as well.
    pPanel->SculptView()->setCurrentIndex(pPanel->SculptModel()->index(1, 0));
    EXPECT_EQ(m_pGeometry->ActiveLayer(), pFirst);
    EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("selectsculptlayer \"First\"")});
    EXPECT_EQ(Interface().m_aStores.size(), iStores + 1);
    EXPECT_TRUE(cKept.isValid()) << "the panel keeps its rows";
    EXPECT_EQ(pOther->SculptView()->currentIndex().row(), 1) << "the other panel follows";

    // The geometry row clears the active layer; the active row again does nothing.
    ClearRecording();
    pPanel->SculptView()->setCurrentIndex(pPanel->SculptModel()->index(2, 0));
    EXPECT_EQ(m_pGeometry->ActiveLayer(), nullptr);
    EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("selectsculptlayer none")});
    const size_t iAfter = Interface().m_aStores.size();
    // The slot is called directly because setCurrentIndex() on the row that is already current
    // would emit no signal, and nothing would be tested.
    pPanel->OnSelectSculpt(pPanel->SculptModel()->index(2, 0), QModelIndex());
    EXPECT_EQ(Interface().m_aStores.size(), iAfter);
    // The last stored step is the change from First to no layer, since the repeated selection
    // stored nothing. One undo therefore brings First back.
    Undo();
    EXPECT_EQ(m_pGeometry->ActiveLayer(), pFirst);
}

TEST_F(LayerPanelRows, SelectingAPaintRowSelectsItsLayer)
{
    TextureChannel *pDiffuse = AddChannel(QStringLiteral("Diffuse"));
    TextureSet *pDirt = AddPaintLayer(*pDiffuse, QStringLiteral("Dirt"));
    TextureSet *pRust = AddPaintLayer(*pDiffuse, QStringLiteral("Rust"));
    // Rust is made active so that selecting Dirt later is a change that has to be stored.
    Interface().SetActivePaintLayer(pRust);
    CombinedLayerDialog *pPanel = NewPanel();
    const LayerModel &m = *pPanel->PaintModel();
    ClearRecording();
    const size_t iStores = Interface().m_aStores.size();

    pPanel->OnSelectPaint(m.index(0, 0), QModelIndex());
    EXPECT_EQ(pPanel->PaintChannel(), pDiffuse);
    EXPECT_TRUE(RecordedLines().isEmpty()) << "a channel row only sets the panel's channel";
    EXPECT_EQ(Interface().m_aStores.size(), iStores);

    // Sets the mode away from 1, so the final check proves that selecting a layer row switches the
    // channel's render mode.
    pDiffuse->SetRenderMode(0);
    // Layer rows are children of their channel's row, newest first: Rust is row 0 and Dirt row 1.
    pPanel->OnSelectPaint(m.index(1, 0, m.index(0, 0)), QModelIndex());
    EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("selectpaintlayer \"Dirt\" \"%1\"").arg(pDiffuse->Name())});
    EXPECT_EQ(Interface().m_aStores.size(), iStores + 1);
    EXPECT_EQ(pDiffuse->ActiveLayer(), pDirt);
    EXPECT_EQ(pDiffuse->RenderMode(), 1u);
}

TEST_F(LayerPanelRows, StrengthIsRecordedAlwaysAndStoredWhenItChanges)
{
    Layer3D *pLayer = AddSculptLayer(QStringLiteral("First"));
    m_pGeometry->SetActiveLayer(pLayer);
    CombinedLayerDialog *pPanel = NewPanel();
    pPanel->SwitchToSystem(0);
    ClearRecording();
    const size_t iStores = Interface().m_aStores.size();
    // The slot takes percent while the layer keeps a fraction: 37.5 becomes 0.375.
    pPanel->OnOpacityChangedSculpt(37.5f);
    EXPECT_FLOAT_EQ(pLayer->Transparency(), 0.375f);
    pPanel->OnOpacityChangedSculpt(37.5f);
    // A value without a finite decimal form pins the number format of the line: 33.333... is
    // written with six significant digits, as 33.3333.
    pPanel->OnOpacityChangedSculpt(100.0f / 3.0f);
    EXPECT_EQ(RecordedLines(), (QStringList{QStringLiteral("setsculptlayeropacity 37.5"),
                                            QStringLiteral("setsculptlayeropacity 37.5"),
                                            QStringLiteral("setsculptlayeropacity 33.3333")}));
    // Three calls give three lines but two records: one for the change to 37.5 and one for the
    // change to 33.3333.
    EXPECT_EQ(Interface().m_aStores.size(), iStores + 2) << "the same value again stores nothing";

    // On the paint page a selected channel row changes nothing but the line is written.
    TextureChannel *pDiffuse = AddChannel(QStringLiteral("Diffuse"));
    AddPaintLayer(*pDiffuse, QStringLiteral("Dirt"));
    pPanel->SwitchToSystem(1);
    // select() changes the selection without moving the current row, so the strength slot meets a
    // selected channel row and no selected layer.
    pPanel->PaintView()->selectionModel()->select(pPanel->PaintModel()->index(0, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ClearRecording();
    // Counted anew here, so that whatever the new channel, the new layer and the page switch may
    // have stored does not enter the comparison.
    const size_t iPaintStores = Interface().m_aStores.size();
    pPanel->OnOpacityChangedPaint(50.0f);
    EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("setpaintlayeropacity 50")});
    EXPECT_EQ(Interface().m_aStores.size(), iPaintStores);
}

TEST_F(LayerPanelRows, ClicksOnCellsChangeTheSceneAsTheirKindSays)
{
    TextureChannel *pDiffuse = AddChannel(QStringLiteral("Diffuse"));
    TextureSet *pDirt = AddPaintLayer(*pDiffuse, QStringLiteral("Dirt"));
    Layer3D *pFree = AddSculptLayer(QStringLiteral("Free"));
    Layer3D *pLocked = AddSculptLayer(QStringLiteral("Locked"));
    // The lock has to succeed, or the refused click further down would be an ordinary one. The
    // next line activates level 1, so the layer is locked to a level that is not the active one.
    ASSERT_TRUE(pLocked->LockToLevel(m_cGeometry.Level(0)));
    m_pGeometry->SetActiveLevel(m_cGeometry.Level(1));
    CombinedLayerDialog *pPanel = NewPanel();
    LayerModel &cPaint = *pPanel->PaintModel();
    LayerModel &cSculpt = *pPanel->SculptModel();

    // Paint page: the channel's eye, no record or line.
    ClearRecording();
    size_t iStores = Interface().m_aStores.size();
    // Column 2 holds the visibility cell and column 1 the lock cell. At the top level of the paint
    // model row 0 is the channel itself.
    ClickCell(*pPanel, cPaint, cPaint.index(0, 2), 0);
    EXPECT_FALSE(pDiffuse->Visible());
    EXPECT_TRUE(RecordedLines().isEmpty());
    EXPECT_EQ(Interface().m_aStores.size(), iStores);
    ClickCell(*pPanel, cPaint, cPaint.index(0, 2), 1);
    EXPECT_TRUE(pDiffuse->Visible());

    // A paint layer's eye: recorded, stored as its own step.
    const QModelIndex cDirtEye = cPaint.index(0, 2, cPaint.index(0, 0));
    ClickCell(*pPanel, cPaint, cDirtEye, 0);
    EXPECT_FALSE(pDirt->Visible());
    EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("setpaintlayervisibility 0")});
    // iStores still dates from before the two channel clicks, so the one extra record also
    // confirms that those stored nothing.
    EXPECT_EQ(Interface().m_aStores.size(), iStores + 1);

    // Sculpt page: a free layer's eye is recorded and stored; a layer locked to another level
    // gets its cell back and the heads-up message; a lock click only locks.
    pPanel->SwitchToSystem(0);
    ClearRecording();
    iStores = Interface().m_aStores.size();
    // Free was added before Locked, so it is row 1 and Locked is row 0. The geometry row follows
    // as row 2.
    ClickCell(*pPanel, cSculpt, cSculpt.index(1, 2), 0);
    EXPECT_FALSE(pFree->Visible());
    EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("setsculptlayervisibility 0")});
    EXPECT_EQ(Interface().m_aStores.size(), iStores + 1);
    ClickCell(*pPanel, cSculpt, cSculpt.index(0, 2), 0);
    EXPECT_TRUE(pLocked->Visible());
    // ClickCell has already written 0 into the cell. Reading 1 here shows that the refusal
    // restored the cell as well as leaving the layer visible.
    EXPECT_EQ(cSculpt.data(cSculpt.index(0, 2)).toInt(), 1);
    // Stops the test when no message came, because back() on an empty container is undefined.
    ASSERT_FALSE(Interface().m_aHUDMessages.empty());
    EXPECT_EQ(Interface().m_aHUDMessages.back().m_iKind, 13);
    EXPECT_EQ(Interface().m_aHUDMessages.back().m_aTexts[0], QStringLiteral("0"));
    ClickCell(*pPanel, cSculpt, cSculpt.index(1, 1), 1);
    EXPECT_TRUE(pFree->Locked());
    // The one line is that of Free's eye from above, as the recording was not cleared in between.
    EXPECT_EQ(RecordedLines().size(), 1) << "no line for the lock or the refused click";
    EXPECT_EQ(Interface().m_aStores.size(), iStores + 1);
    EXPECT_FALSE(Interface().m_aHiddenHUDKinds.empty());
    EXPECT_EQ(Interface().m_aHiddenHUDKinds.back(), 11);

    // The geometry row hides the geometry without a record.
    ClickCell(*pPanel, cSculpt, cSculpt.index(2, 2), 0);
    EXPECT_FALSE(m_pGeometry->Visible());
    EXPECT_EQ(Interface().m_aStores.size(), iStores + 1);
}

TEST_F(LayerPanelRows, ShowingALayerWarnsWhenVideoMemoryRunsOut)
{
    TextureChannel *pDiffuse = AddChannel(QStringLiteral("Diffuse"));
    AddPaintLayer(*pDiffuse, QStringLiteral("Dirt"));
    CombinedLayerDialog *pPanel = NewPanel();
    LayerModel &cPaint = *pPanel->PaintModel();
    const QModelIndex cEye = cPaint.index(0, 2, cPaint.index(0, 0));
    struct Case
    {
        // Both amounts are in bytes. The first two cases lie 1 MiB above and below a total of 2048
        // MiB.
        long long m_iTotal;
        long long m_iUsed;
        bool m_bWarns;
    };
    // The last two cases have a total of just 1 MiB, yet 536870911 bytes in use give no warning
    // and 536870913 do. The limit for such a small total is thus not the total itself but lies
    // around 512 MiB, which is 536870912 bytes.
    for (const Case &c : {Case{2048LL << 20, 2049LL << 20, true}, Case{2048LL << 20, 2047LL << 20, false},
                          Case{1048576, 536870913, true}, Case{1048576, 536870911, false}})
    {
        SCOPED_TRACE(testing::Message() << c.m_iTotal << " " << c.m_iUsed);
        detail::SetTotalVideoMemory(c.m_iTotal);
        // The kernel is told a change, not an absolute amount, so the difference to the present
        // usage is passed. Going from the first case to the second reports 2047 - 2049 = -2 MiB.
        Kernel()->ReportVideoMemoryUsage(c.m_iUsed - Kernel()->VideoMemoryUsage());
        Interface().m_aHUDMessages.clear();
        // The layer is hidden first so that the second click really shows it, whatever state the
        // previous case left behind.
        ClickCell(*pPanel, cPaint, cEye, 0);
        ClickCell(*pPanel, cPaint, cEye, 1);
        EXPECT_EQ(!Interface().m_aHUDMessages.empty(), c.m_bWarns);
        if (c.m_bWarns)
        {
            // Compares the opening of the text only, so what follows the line break may vary.
            EXPECT_TRUE(Interface().m_aHUDMessages.back().m_aTexts[0].startsWith(
                QStringLiteral("The video memory usage is above the physical memory size.\n")));
        }
    }
    // Reports the negated usage, which brings the kernel's counter back to zero after the last
    // case.
    Kernel()->ReportVideoMemoryUsage(-Kernel()->VideoMemoryUsage());
}

TEST_F(LayerPanelRows, TheMaskButtonSetsThePreferenceAndRedrawsTheLevels)
{
    Layer3D *pLayer = AddSculptLayer(QStringLiteral("First"));
    m_pGeometry->SetActiveLayer(pLayer);
    // The renderer lives as long as the geometry, past the end of this body.
    static RendererCounts s_cCounts;
    RendererCounts &cCounts = s_cCounts;
    // The attached renderer counts mesh changes on level 0, which is how the test sees that the
    // click reached the level and not just the preference.
    AttachRenderer(*m_cGeometry.Level(0), cCounts);
    CombinedLayerDialog *pPanel = NewPanel();
    pPanel->SwitchToSystem(0);
    ClearRecording();
    const size_t iStores = Interface().m_aStores.size();
    const size_t iRedraws = Services().m_cScene.m_aRedrawModes.size();
    // A real click on the button, so its connection to the panel is covered too.
    MaskButton(*pPanel)->click();
    EXPECT_TRUE(Kernel()->Preferences()->showlayermask.Value());
    EXPECT_GT(cCounts.m_iMeshChanges, 0);
    // Exactly one redraw is expected, however many mesh changes the levels were told of.
    EXPECT_EQ(Services().m_cScene.m_aRedrawModes.size(), iRedraws + 1);
    // The preferences record their own change; the panel adds no line of its own.
    const QStringList aLines = RecordedLines();
    EXPECT_TRUE(std::all_of(aLines.begin(), aLines.end(),
                            [](const QString &s) { return s.startsWith(QStringLiteral("preference ")); }))
        << aLines.join('|').toStdString();
    EXPECT_EQ(Interface().m_aStores.size(), iStores);
}

TEST_F(LayerPanelRows, RenamingRefusesDuplicateAndInvalidNames)
{
    TextureChannel *pDiffuse = AddChannel(QStringLiteral("Diffuse"));
    AddPaintLayer(*pDiffuse, QStringLiteral("Dirt"));
    TextureSet *pRust = AddPaintLayer(*pDiffuse, QStringLiteral("Rust"));
    CombinedLayerDialog *pPanel = NewPanel();
    // Rust is the newer layer and so the first row under the channel.
    const QModelIndex cRust = pPanel->PaintModel()->index(0, 0, pPanel->PaintModel()->index(0, 0));
    struct Case
    {
        QString m_sName;
        bool m_bAccepted;
        QString m_sBox;
    };
    // The expected boxes are written as icon, bar and text, the form in which the presenter keeps
    // them.
    const QString sDuplicate = QStringLiteral("Warning | A layer with this name already exists. Please enter a different name.");
    const QString sInvalid = QStringLiteral("Error | The name contains invalid characters.");
    // Names are compared without regard to case, and the layer's own name counts: "RUST" is
    // refused for Rust itself. The accepted name has to come last, because after it the layer is
    // no longer called Rust and that case would lose its meaning.
    for (const Case &c : {Case{QStringLiteral("dIRT"), false, sDuplicate}, Case{QStringLiteral("RUST"), false, sDuplicate},
                          Case{QStringLiteral("a/b"), false, sInvalid}, Case{QStringLiteral("a\"b"), false, sInvalid},
                          Case{QStringLiteral("end."), false, sInvalid}, Case{QStringLiteral("   "), false, sInvalid},
                          Case{QStringLiteral(" Old.rust "), true, QString()}})
    {
        SCOPED_TRACE(c.m_sName.toStdString());
        // Created anew for each case, so m_aBoxes holds just the boxes of this one. It answers
        // them with Ok, so none waits for a user.
        AnsweringPresenter cBoxes(QMessageBox::Ok);
        ClearRecording();
        // Starts as the opposite of the expected answer, so a slot that leaves the flag untouched
        // fails the case.
        bool bAccepted = !c.m_bAccepted;
        pPanel->OnUpdateItemName(cRust, c.m_sName, bAccepted);
        EXPECT_EQ(bAccepted, c.m_bAccepted);
        EXPECT_EQ(cBoxes.m_aBoxes, c.m_sBox.isEmpty() ? std::vector<QString>() : std::vector<QString>{c.m_sBox});
        // The line keeps the text as typed, blanks included, while the layer's name is trimmed, as
        // the check after the loop shows.
        EXPECT_EQ(RecordedLines(), c.m_bAccepted ? QStringList{QStringLiteral("renamepaintlayer \" Old.rust \"")}
                                                 : QStringList());
    }
    EXPECT_EQ(pRust->Node::Name(), QStringLiteral("Old.rust"));

    // The geometry row takes any text, without record or line.
    pPanel->SwitchToSystem(0);
    const size_t iStores = Interface().m_aStores.size();
    bool bAccepted = false;
    // This test adds no sculpt layers, so the geometry row is row 0.
    pPanel->OnUpdateItemName(pPanel->SculptModel()->index(0, 0), QStringLiteral("Odd: <name>"), bAccepted);
    EXPECT_TRUE(bAccepted);
    EXPECT_EQ(m_pGeometry->Name(), QStringLiteral("Odd: <name>"));
    EXPECT_EQ(Interface().m_aStores.size(), iStores);
}

TEST_F(LayerPanelRows, SoloHidesTheRestAndUnsoloBringsItBack)
{
    TextureChannel *pDiffuse = AddChannel(QStringLiteral("Diffuse"));
    TextureChannel *pGloss = AddChannel(QStringLiteral("Gloss"));
    TextureSet *pDirt = AddPaintLayer(*pDiffuse, QStringLiteral("Dirt"));
    TextureSet *pRust = AddPaintLayer(*pDiffuse, QStringLiteral("Rust"));
    // The mask gives Dirt a child of its own, so the solo has to cope with rows below the soloed
    // layer.
    AddLayerMask(pDiffuse, pDirt, QStringLiteral("Edges"));
    TextureSet *pShine = AddPaintLayer(*pGloss, QStringLiteral("Shine"));
    AddPaintLayer(*pGloss, QStringLiteral("Wet"));
    CombinedLayerDialog *pPanel = NewPanel();
    LayerModel &m = *pPanel->PaintModel();
    ClearRecording();
    const size_t iStores = Interface().m_aStores.size();

    // The first flag asks for a solo as colour. It is false here, so this is a solo by visibility
    // alone.
    pPanel->SoloPaintLayer(&m, CombinedLayerDialog::FindVisibilityIndex(&m, pDirt), false, true);
    // The soloed layer's own channel is hidden as well, though Dirt itself stays visible.
    EXPECT_FALSE(pDiffuse->Visible());
    EXPECT_FALSE(pGloss->Visible());
    EXPECT_FALSE(pRust->Visible());
    EXPECT_FALSE(pShine->Visible());
    EXPECT_TRUE(pDirt->Visible());
    // The visibility cell knows a third value beside 0 and 1: 2 marks the soloed layer.
    EXPECT_EQ(m.data(CombinedLayerDialog::FindVisibilityIndex(&m, pDirt)).toInt(), 2);
    const QStringList aLines = RecordedLines();
    ASSERT_FALSE(aLines.isEmpty());
    EXPECT_EQ(aLines.first(), QStringLiteral("selectpaintlayer \"Dirt\" \"%1\"").arg(pDiffuse->Node::Name()));
    // The three lines are for Rust, Shine and Wet. The two hidden channels write none, just as a
    // click on a channel's eye writes none.
    EXPECT_EQ(aLines.count(QStringLiteral("setpaintlayervisibility 0")), 3);
    std::vector<bool> aChained = Chaining(iStores);
    // front() and begin() + 1 below need at least one record.
    ASSERT_FALSE(aChained.empty());
    EXPECT_FALSE(aChained.front()) << "the selection starts the step";
    // With the first record unchained and the rest joined to it, a single undo takes back the
    // whole solo.
    EXPECT_TRUE(std::all_of(aChained.begin() + 1, aChained.end(), [](bool b) { return b; }));

    // A layer added meanwhile does not move the restore onto the wrong rows.
    AddPaintLayer(*pDiffuse, QStringLiteral("Late"));
    CombinedLayerDialog::RefreshAll(1);
    const size_t iBefore = Interface().m_aStores.size();
    pPanel->UnsoloPaintLayers(&m, true);
    EXPECT_TRUE(pDiffuse->Visible());
    EXPECT_TRUE(pGloss->Visible());
    EXPECT_TRUE(pRust->Visible());
    EXPECT_TRUE(pShine->Visible());
    EXPECT_TRUE(pPanel->SoloStates().isEmpty());
    const std::vector<bool> aRestores = Chaining(iBefore);
    // none_of is true for an empty range, so this check is what proves that the restore stored
    // anything.
    EXPECT_FALSE(aRestores.empty());
    EXPECT_TRUE(std::none_of(aRestores.begin(), aRestores.end(), [](bool b) { return b; }))
        << "each layer's restore is an undo step of its own";
}

TEST_F(LayerPanelRows, SoloAsColourNeedsItsMaterialClass)
{
    TextureChannel *pDiffuse = AddChannel(QStringLiteral("Diffuse"));
    TextureSet *pDirt = AddPaintLayer(*pDiffuse, QStringLiteral("Dirt"));
    CombinedLayerDialog *pPanel = NewPanel();
    LayerModel &m = *pPanel->PaintModel();
    // Without the plug-in of the solo material the solo is a plain one, and says so.
    if (!ClassDesc::ByName(QStringLiteral("Mattecoat")))
    {
        pPanel->SoloPaintLayer(&m, CombinedLayerDialog::FindVisibilityIndex(&m, pDirt), true, true);
        EXPECT_EQ(m_pGeometry->MaterialOverride(), nullptr);
        ASSERT_FALSE(Services().m_cApplication.m_aStatus.empty());
        EXPECT_EQ(Services().m_cApplication.m_aStatus.back().m_iType, 1);
    }
    // The solo slots do nothing on the sculpt page.
    pPanel->UnsoloPaintLayers(&m, true);
    pPanel->SwitchToSystem(0);
    ClearRecording();
    pPanel->OnSoloSelected();
    pPanel->OnUnsoloSelected();
    EXPECT_TRUE(RecordedLines().isEmpty());
}

/// The solo material of the tests: it shows the layer of its "SoloLayer".
class SoloTestMaterial : public PaintTestMaterial
{
public:
    AttributePointer<TexturePool> m_cSoloLayer{this, QStringLiteral("SoloLayer")};
};

TEST_F(LayerPanelRows, SoloAsColourDrawsTheMaterialsGeometriesWithTheSoloMaterial)
{
    // Declared first and so destroyed last, after the panel and the materials of this test.
    ClassRegistryScope cScope;
    // The pointer is not kept, since the panel looks the class up by the name "Mattecoat". This
    // has to come before the solo, which would otherwise fall back to a plain one.
    new ClassDesc(Material::StaticClass(), Material::StaticClass(), QStringLiteral("Mattecoat"), QStringLiteral("Mattecoat"),
                  &CreateInstancesOf<SoloTestMaterial>, 0, 0);
    TextureChannel *pDiffuse = AddChannel(QStringLiteral("Diffuse"));
    TextureSet *pDirt = AddPaintLayer(*pDiffuse, QStringLiteral("Dirt"));
    XGeometry cSharing, cOther;
    // cSharing uses the fixture's material and must be overridden together with the fixture's
    // geometry. cOther has a material of its own and must be left alone.
    cSharing.SetMaterial(&m_cMaterial);
    PaintTestMaterial cOtherMaterial;
    cOther.SetMaterial(&cOtherMaterial);
    Services().m_cScene.m_aGeometryList << &cSharing << &cOther;
    // Owned by the test rather than made with NewPanel(), so that it can be destroyed in the
    // middle of a solo below.
    auto pPanel = std::make_unique<CombinedLayerDialog>();
    LayerModel &m = *pPanel->PaintModel();

    pPanel->SoloPaintLayer(&m, CombinedLayerDialog::FindVisibilityIndex(&m, pDirt), true, true);
    // The cast gives null both for a missing material and for one of another class, and the next
    // line stops the test in either case.
    auto *pSolo = dynamic_cast<SoloTestMaterial *>(pPanel->SoloMaterial());
    ASSERT_TRUE(pSolo);
    EXPECT_EQ(pSolo->Name(), QStringLiteral("Solo Material"));
    EXPECT_EQ(pSolo->m_cSoloLayer.Value(), pDirt);
    EXPECT_EQ(m_pGeometry->MaterialOverride(), pSolo);
    EXPECT_EQ(cSharing.MaterialOverride(), pSolo);
    EXPECT_EQ(cOther.MaterialOverride(), nullptr);

    // A second solo keeps the one material; ending the solo without restoring takes the
    // overrides away and leaves the rows as they are.
    pPanel->SoloPaintLayer(&m, CombinedLayerDialog::FindVisibilityIndex(&m, pDirt), true, false);
    EXPECT_EQ(pPanel->SoloMaterial(), pSolo);
    // Soloing the same layer twice leaves one entry, so one unsolo is enough to end it.
    EXPECT_EQ(pPanel->SoloStates().size(), 1);
    pPanel->UnsoloPaintLayers(&m, false);
    EXPECT_EQ(m_pGeometry->MaterialOverride(), nullptr);
    EXPECT_FALSE(pDiffuse->Visible()) << "no restore";

    // A panel that goes away during a solo as colour leaves no geometry drawn with its material.
    pPanel->SoloPaintLayer(&m, CombinedLayerDialog::FindVisibilityIndex(&m, pDirt), true, true);
    // Confirms that the override is in place before the panel goes. Without it, the null checks
    // after the reset would also pass if the solo had never started.
    EXPECT_EQ(cSharing.MaterialOverride(), pSolo);
    pPanel.reset();
    EXPECT_EQ(cSharing.MaterialOverride(), nullptr);
    EXPECT_EQ(m_pGeometry->MaterialOverride(), nullptr);
    // The scene's list holds plain pointers to two local geometries, so they must be taken out
    // before the body ends and they are destroyed.
    Services().m_cScene.m_aGeometryList.removeAll(&cSharing);
    Services().m_cScene.m_aGeometryList.removeAll(&cOther);
    // The solo material outlives the panel and is freed here, after the checks that the geometries
    // no longer refer to it.
    delete pSolo;
}

} // namespace
} // namespace kalvex::test
