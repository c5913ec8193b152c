// What the two pages list after a rebuild: rows, cells, the selected row, the buttons, the
// expansion kept by name, and finding a layer's visibility cell.
#include "LayerPanelFixture.h"

#include "gui/layers/LayerItemKind.h"
#include "gui/layers/LayerWidget.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QToolButton>

namespace kalvex::test {
namespace {

using GUI::CombinedLayerDialog;
using LayerPanelContents = LayerPanelFixture;

// Reads one column of the row that cRow points at. The index is built under cRow's own parent, so
// the helper serves nested paint layers and masks as well as top-level rows.
QVariant Cell(const LayerModel &cModel, const QModelIndex &cRow, int iColumn, int iRole = Qt::EditRole)
{
    return cModel.data(cModel.index(cRow.row(), iColumn, cRow.parent()), iRole);
}

// pName has to be the object name of a LayerWidget below the panel, because the result of
// findChild is dereferenced directly. The two names used here are "sculpt model widget" and "paint
// model widget".
const LayerWidgetForm &Page(const CombinedLayerDialog &cPanel, const char *pName)
{
    return cPanel.findChild<LayerWidget *>(QString::fromLatin1(pName))->form();
}

// Everything is set up before the panel exists, so the first checks look at what building the
// panel fills in. The later ones change the state and call RefreshAll(0) on that same panel.
TEST_F(LayerPanelContents, SculptPageListsTheStackTopFirstThenTheGeometry)
{
    Layer3D *pFirst = AddSculptLayer(QStringLiteral("First"));
    Layer3D *pSecond = AddSculptLayer(QStringLiteral("Second"));
    // Added last and therefore listed first: the rows run Third, Second, First, and then the
    // geometry.
    Layer3D *pThird = AddSculptLayer(QStringLiteral("Third"));
    pSecond->SetVisible(false);
    pSecond->SetLocked(true);
    // The strength column shows this as a percentage, so 0.25 is expected as 25.0 in Second's row
    // below.
    pSecond->ChangeTransparency(0.25f, false, false);
    // Gives Third a level of 1 for column 4. The other two layers are not locked to a level and
    // must show an invalid variant there, not a number.
    ASSERT_TRUE(pThird->LockToLevel(m_cGeometry.Level(1)));
    m_pGeometry->SetActiveLayer(pSecond);
    CombinedLayerDialog *pPanel = NewPanel();
    pPanel->SwitchToSystem(0);
    const LayerModel &m = *pPanel->SculptModel();
    // Three layers and the geometry row make four. This is an assertion because the indexes taken
    // next are meaningless if a row is missing.
    ASSERT_EQ(m.rowCount(), 4);
    const QModelIndex cRows[] = {m.index(0, 0), m.index(1, 0), m.index(2, 0), m.index(3, 0)};
    EXPECT_EQ(m.layer(cRows[0]), pThird);
    EXPECT_EQ(m.layer(cRows[1]), pSecond);
    EXPECT_EQ(m.layer(cRows[2]), pFirst);
    // The geometry row stands for no layer, which is how code reading the model can tell it from
    // the rows above.
    EXPECT_EQ(m.layer(cRows[3]), nullptr);

    // The expected cells of one row: name and kind both come from column 0 under different roles,
    // then lock, visibility, strength and level from columns 1 to 4.
    struct Row
    {
        QString m_sName;
        int m_iKind;
        bool m_bLocked;
        // An int and not a bool, since the visibility column has a third value, 2, for a soloed
        // layer.
        int m_iVisible;
        QVariant m_cStrength;
        QVariant m_cLevel;
    };
    const Row aExpected[] = {
        {QStringLiteral("Third"), KindLayer, false, 1, QVariant(100.0f), QVariant(1)},
        {QStringLiteral("Second"), KindLayer, true, 0, QVariant(25.0f), QVariant()},
        {QStringLiteral("First"), KindLayer, false, 1, QVariant(100.0f), QVariant()},
        {QStringLiteral("Body"), KindGeometry, false, 1, QVariant(), QVariant()},
    };
    for (int r = 0; r < 4; ++r)
    {
        SCOPED_TRACE(r);
        const Row &e = aExpected[r];
        EXPECT_EQ(Cell(m, cRows[r], 0, Qt::DisplayRole).toString(), e.m_sName);
        EXPECT_EQ(Cell(m, cRows[r], 0, Qt::UserRole).toInt(), e.m_iKind);
        EXPECT_EQ(Cell(m, cRows[r], 1).toBool(), e.m_bLocked);
        EXPECT_EQ(Cell(m, cRows[r], 2).toInt(), e.m_iVisible);
        // Compared as variants, so an empty cell and a cell holding 0 stay distinct. The geometry
        // row has to be empty in both this column and the next.
        EXPECT_EQ(Cell(m, cRows[r], 3), e.m_cStrength);
        EXPECT_EQ(Cell(m, cRows[r], 4), e.m_cLevel) << "the locked level, none for -1";
    }
    // Variants of different numeric types can compare equal, so the comparison in the loop would
    // let an int or a double through. The type needs its own check.
    EXPECT_EQ(Cell(m, cRows[0], 3).typeId(), QMetaType::Float) << "strength travels as a float";
    EXPECT_EQ(pPanel->SculptView()->currentIndex().row(), 1);
    EXPECT_TRUE(pPanel->SculptView()->selectionModel()->isRowSelected(1, QModelIndex()));
    const LayerWidgetForm &cPage = Page(*pPanel, "sculpt model widget");
    EXPECT_TRUE(cPage.deleteLayerButton->isEnabled());
    EXPECT_TRUE(cPage.maskButton->isEnabled());
    EXPECT_FALSE(cPage.maskButton->isChecked());

    // "showlayermask" sets the mask button without it announcing a toggle.
    Kernel()->Preferences()->showlayermask.SetValue(true, Attribute::tfSilent);
    // Empties the recording here so that the emptiness check further down covers both of the
    // following rebuilds, including the one that changes the mask button.
    ClearRecording();
    CombinedLayerDialog::RefreshAll(0);
    EXPECT_TRUE(cPage.maskButton->isChecked());
    Kernel()->Preferences()->showlayermask.SetValue(false, Attribute::tfSilent);

    // Without an active layer the geometry row is selected and the buttons go off.
    m_pGeometry->SetActiveLayer(nullptr);
    CombinedLayerDialog::RefreshAll(0);
    // Row 3 is the geometry, below the three layers.
    EXPECT_EQ(pPanel->SculptView()->currentIndex().row(), 3);
    EXPECT_FALSE(cPage.deleteLayerButton->isEnabled());
    EXPECT_FALSE(cPage.maskButton->isEnabled());
    EXPECT_TRUE(RecordedLines().isEmpty()) << "a rebuild records nothing: " << RecordedLines().join('|').toStdString();

    // Without an active geometry the page is empty and offers no new layer.
    Interface().SetActiveGeometry(nullptr);
    CombinedLayerDialog::RefreshAll(0);
    // m still refers to the model fetched at the start: a refresh refills the panel's model in
    // place, so the reference stays usable.
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_FALSE(cPage.newLayerButton->isEnabled());
}

TEST_F(LayerPanelContents, PaintPageListsLayeredChannelsWithLayersAndMasks)
{
    TextureChannel *pDiffuse = AddChannel(QStringLiteral("Diffuse"));
    // Gets no paint layer on purpose. A channel with nothing above its base layer must not appear,
    // which makes Gloss the second top-level row.
    TextureChannel *pBare = AddChannel(QStringLiteral("Bare"));
    TextureChannel *pGloss = AddChannel(QStringLiteral("Gloss"));
    TextureSet *pDirt = AddPaintLayer(*pDiffuse, QStringLiteral("Dirt"));
    TextureSet *pRust = AddPaintLayer(*pDiffuse, QStringLiteral("Rust"));
    TextureSet *pShine = AddPaintLayer(*pGloss, QStringLiteral("Shine"));
    TextureSet *pEdges = AddLayerMask(pDiffuse, pDirt, QStringLiteral("Edges"));
    // Added after Edges and so listed above it; masks follow the same newest-first order as
    // layers.
    AddLayerMask(pDiffuse, pDirt, QStringLiteral("Holes"));
    pRust->SetVisible(false);
    pRust->SetTransparency(0.5f);
    // The pool name carries the texture description as comma-separated fields. The first is the
    // size, the fourth the bits and the fifth the storage format, so this one yields "2048", 16
    // and "tif".
    pDirt->OwnPool()->SetName(QStringLiteral("<2048,black,transparent,16,tif>"));
    // The first field is not a number here, and the size cell is expected to read "0".
    pShine->OwnPool()->SetName(QStringLiteral("<abc>"));
    pEdges->OwnPool()->SetName(QStringLiteral("<512,black>"));
    Interface().SetActivePaintLayer(pRust);
    (void)pBare;
    CombinedLayerDialog *pPanel = NewPanel();
    const LayerModel &m = *pPanel->PaintModel();
    pPanel->PaintView()->expandAll();
    // Rows indents by two spaces for each level, so channels, layers and masks can be told apart
    // in a flat list.
    EXPECT_EQ(Rows(m), (QStringList{QStringLiteral("Diffuse"), QStringLiteral("  Rust"), QStringLiteral("  Dirt"),
                                    QStringLiteral("    Holes"), QStringLiteral("    Edges"), QStringLiteral("Gloss"),
                                    QStringLiteral("  Shine")}));
    const QModelIndex cDiffuse = m.index(0, 0);
    const QModelIndex cRust = m.index(0, 0, cDiffuse);
    const QModelIndex cDirt = m.index(1, 0, cDiffuse);
    const QModelIndex cEdges = m.index(1, 0, cDirt);
    // Top-level row 1 is Gloss because Bare is left out.
    const QModelIndex cShine = m.index(0, 0, m.index(1, 0));
    EXPECT_EQ(m.channel(cDiffuse), pDiffuse);
    EXPECT_EQ(Cell(m, cDiffuse, 0, Qt::UserRole).toInt(), KindChannel);
    EXPECT_EQ(Cell(m, cDiffuse, 0, Qt::DecorationRole).isValid(), true);
    EXPECT_EQ(m.layer(cRust), pRust);
    EXPECT_EQ(m.layer(cEdges), pEdges);
    EXPECT_EQ(Cell(m, cEdges, 0, Qt::UserRole).toInt(), KindMask);
    EXPECT_EQ(Cell(m, cRust, 2).toInt(), 0);
    // Half transparency gives 50.0, the same percentage scale as on the sculpt page.
    EXPECT_EQ(Cell(m, cRust, 3), QVariant(50.0f));
    EXPECT_EQ(Cell(m, cRust, 5).toString(), pDiffuse->Name());
    EXPECT_FALSE(Cell(m, cRust, 4).toString().isEmpty()) << "the blend mode's name";

    // Size, bits and storage from the texture description, missing fields as 0 and empty.
    struct Spec
    {
        QModelIndex m_cRow;
        QString m_sSize;
        int m_iBits;
        QString m_sFormat;
    };
    for (const Spec &e : {Spec{cDirt, QStringLiteral("2048"), 16, QStringLiteral("tif")},
                          Spec{cShine, QStringLiteral("0"), 0, QString()},
                          Spec{cEdges, QStringLiteral("512"), 0, QString()}})
    {
        SCOPED_TRACE(Cell(m, e.m_cRow, 0).toString().toStdString());
        EXPECT_EQ(Cell(m, e.m_cRow, 6).toString(), e.m_sSize);
        EXPECT_EQ(Cell(m, e.m_cRow, 7).toInt(), e.m_iBits);
        EXPECT_EQ(Cell(m, e.m_cRow, 9).toString(), e.m_sFormat);
    }

    // The active layer's row is selected, with delete and the blend-mode box on.
    const LayerWidgetForm &cPage = Page(*pPanel, "paint model widget");
    EXPECT_EQ(pPanel->PaintView()->currentIndex(), cRust);
    EXPECT_TRUE(cPage.deleteLayerButton->isEnabled());
    EXPECT_TRUE(cPage.modeBox->isEnabled());
    EXPECT_TRUE(cPage.newLayerMaskButton->isEnabled());
    EXPECT_EQ(pPanel->PaintChannel(), pDiffuse);

    // An active mask: its row is selected and delete stays on.
    Interface().SetActivePaintLayer(pEdges);
    CombinedLayerDialog::RefreshAll(1);
    // The path is walked again from the top (Diffuse, then Dirt in row 1, then Edges in row 1),
    // because a plain model index taken before a rebuild must not be relied on after it.
    EXPECT_EQ(pPanel->PaintView()->currentIndex(), m.index(1, 0, m.index(1, 0, m.index(0, 0))));
    EXPECT_TRUE(cPage.deleteLayerButton->isEnabled());
    EXPECT_TRUE(pPanel->PaintView()->isExpanded(m.index(1, 0, m.index(0, 0)))) << "a selected row's parent opens";
}

// The channel has no row, so there is nothing a mask could be attached to, but a first paint layer
// can still be added.
TEST_F(LayerPanelContents, MaterialWithOnlyABaseLayerGivesAnEmptyPage)
{
    AddChannel(QStringLiteral("Diffuse"));
    CombinedLayerDialog *pPanel = NewPanel();
    EXPECT_EQ(pPanel->PaintModel()->rowCount(), 0);
    EXPECT_FALSE(Page(*pPanel, "paint model widget").newLayerMaskButton->isEnabled());
    EXPECT_TRUE(Page(*pPanel, "paint model widget").newLayerButton->isEnabled());
}

TEST_F(LayerPanelContents, ExpansionSurvivesARebuildByName)
{
    TextureChannel *pDiffuse = AddChannel(QStringLiteral("Diffuse"));
    TextureChannel *pGloss = AddChannel(QStringLiteral("Gloss"));
    TextureChannel *pBump = AddChannel(QStringLiteral("Bump"));
    // Each channel needs a paint layer, otherwise it would not be listed and would have no
    // expansion to keep.
    for (TextureChannel *p : {pDiffuse, pGloss, pBump})
        AddPaintLayer(*p, p->Node::Name() + QStringLiteral(" paint"));
    CombinedLayerDialog *pPanel = NewPanel();
    const LayerModel &m = *pPanel->PaintModel();
    LayerView &v = *pPanel->PaintView();
    // Sets one closed and two open rows explicitly, so the result does not depend on how a new
    // panel starts out.
    v.collapse(m.index(0, 0));
    v.expand(m.index(1, 0));
    v.expand(m.index(2, 0));
    // The row was open under its old name. After the rebuild no remembered name matches "Height",
    // so the state is lost although the channel object is the same.
    pBump->SetName(QStringLiteral("Height"));
    CombinedLayerDialog::RefreshAll(1);
    EXPECT_FALSE(v.isExpanded(m.index(0, 0)));
    EXPECT_TRUE(v.isExpanded(m.index(1, 0)));
    EXPECT_FALSE(v.isExpanded(m.index(2, 0))) << "a renamed channel comes back closed";
}

TEST_F(LayerPanelContents, SoloedLayerShowsAsSoloAfterARebuild)
{
    TextureChannel *pDiffuse = AddChannel(QStringLiteral("Diffuse"));
    TextureSet *pDirt = AddPaintLayer(*pDiffuse, QStringLiteral("Dirt"));
    CombinedLayerDialog *pPanel = NewPanel();
    // The panel's list takes a raw pointer, so the state has to stay alive through the rebuild
    // that reads it.
    auto *pState = new CombinedLayerDialog::SoloState;
    pState->m_pMaterial = &m_cMaterial;
    pState->m_pLayer = pDirt;
    pPanel->SoloStates().append(pState);
    CombinedLayerDialog::RefreshAll(1);
    // Visibility reads 2 for solo, next to 0 for hidden and 1 for visible.
    EXPECT_EQ(pPanel->PaintModel()->data(CombinedLayerDialog::FindVisibilityIndex(pPanel->PaintModel(), pDirt)).toInt(), 2);
}

TEST_F(LayerPanelContents, FindsTheVisibilityCellOfLayersAndMasks)
{
    TextureChannel *pDiffuse = AddChannel(QStringLiteral("Diffuse"));
    TextureSet *pDirt = AddPaintLayer(*pDiffuse, QStringLiteral("Dirt"));
    TextureSet *pEdges = AddLayerMask(pDiffuse, pDirt, QStringLiteral("Edges"));
    CombinedLayerDialog *pPanel = NewPanel();
    const LayerModel *m = pPanel->PaintModel();
    // A layer to look for and the cell that must be found; an invalid index means the layer has no
    // row.
    struct Case
    {
        const Layer *m_pLayer;
        QModelIndex m_cExpected;
    };
    const QModelIndex cDirt = m->index(0, 2, m->index(0, 0));
    // Child rows hang below column 0, so the step from Dirt's visibility cell to its mask goes
    // through the sibling in that column. A base layer is not listed and null matches nothing, and
    // both must give an invalid index.
    for (const Case &c : {Case{pDirt, cDirt}, Case{pEdges, m->index(0, 2, cDirt.siblingAtColumn(0))},
                          Case{dynamic_cast<Layer *>(pDiffuse->BaseLayer()), QModelIndex()}, Case{nullptr, QModelIndex()}})
        EXPECT_EQ(CombinedLayerDialog::FindVisibilityIndex(m, c.m_pLayer), c.m_cExpected);
}

} // namespace
} // namespace kalvex::test
