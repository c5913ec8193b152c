// The layer view: its entries and menus, which entries a row enables, the clicks on the
// visibility and lock cells, the opacity editor on the current row, expansion, and the
// entries plug-ins add.
#include "gui/layers/HeaderView.h"
#include "gui/layers/LayerItemKind.h"
#include "gui/layers/LayerModel.h"
#include "gui/layers/LayerView.h"
#include "gui/layers/LayerViewDelegate.h"
#include "objectmodel/CustomLayerMenuItems.h"
#include "objectmodel/KernelState.h"

#include "CurrentScene.h"
#include "desktop/LayerRows.h"
#include "GuiApplication.h"
#include "support/ServiceFixture.h"
#include "support/TestLevels.h"
#include "support/TestMeshes.h"

#include "Geometry.h"
#include "Interface.h"
#include "Kernel.h"
#include "Material.h"

#include <QtCore/QHash>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// An active geometry with or without a material, whose lowest level reports a chosen
/// per-face painting status.
class MenuGeometry : public Geometry
{
public:
    // The type is written with its namespace because the method of the same name hides it inside
    // the class.
    kalvex::Material *Material() const override { return m_pMaterial; }
    SubdivisionLevel *LowestLevel() const override { return m_pLevel; }
    // Both pointers are borrowed. The fixture owns the material and the level and sets these
    // fields.
    kalvex::Material *m_pMaterial = nullptr;
    SubdivisionLevel *m_pLevel = nullptr;
};

/// A layer model whose rows are all enabled (sculpt rows without a scene layer too) or all
/// disabled.
class ViewSwitchModel : public LayerModel
{
public:
    using LayerModel::LayerModel;
    // Replaces just the enabled bit and passes the model's other flags through. The switch is read
    // on every call and changing it sends no signal, so a view notices it the next time it asks.
    Qt::ItemFlags flags(const QModelIndex &cIndex) const override
    {
        const Qt::ItemFlags eFlags = LayerModel::flags(cIndex);
        return m_bDisabled ? eFlags & ~Qt::ItemIsEnabled : eFlags | Qt::ItemIsEnabled;
    }
    /// Keeps the icon file names written, which the model answers as pictures.
    bool setData(const QModelIndex &cIndex, const QVariant &cValue, int iRole = Qt::EditRole) override
    {
        // Records the name before the base class turns it into a picture, and whatever the base
        // class answers. Persistent indexes serve as keys so that an entry stays with its row when
        // other rows are added.
        if (iRole == Qt::DecorationRole)
            m_aIcons[QPersistentModelIndex(cIndex)] = cValue.toString();
        return LayerModel::setData(cIndex, cValue, iRole);
    }
    QString Icon(const QModelIndex &cIndex) const { return m_aIcons.value(QPersistentModelIndex(cIndex)); }
    bool m_bDisabled = false;
    QHash<QPersistentModelIndex, QString> m_aIcons;
};

/// Empties the plug-in entry list for a test and puts the entries back after it.
class PluginEntries
{
public:
    // The list is global, so entries left by others would show up in every paint menu compared
    // here. Copies are taken before the count drops to 0.
    PluginEntries()
    {
        for (uint32_t i = 0; i < detail::s_aCustomLayerMenuItems.ItemCount(); ++i)
            m_aSaved.push_back(detail::s_aCustomLayerMenuItems[i]);
        detail::s_aCustomLayerMenuItems.SetItemCount(0);
    }
    ~PluginEntries()
    {
        // Drops what the test registered first; adding the saved entries on top would leave both
        // in the list. They go back in their old order, which is also their order in the menu.
        detail::s_aCustomLayerMenuItems.SetItemCount(0);
        for (const CustomLayerMenuItem &cItem : m_aSaved)
            detail::s_aCustomLayerMenuItems.Add(cItem);
    }

private:
    std::vector<CustomLayerMenuItem> m_aSaved;
};

// Plug-in entries are plain function pointers and cannot capture anything, so they count their
// runs in these globals. The values survive from test to test, and a test that reads them sets
// them to 0 first.
int s_iFirstRuns = 0;
int s_iSecondRuns = 0;
void FirstEntry()
{
    ++s_iFirstRuns;
}
void SecondEntry()
{
    ++s_iSecondRuns;
}

// The returned index is an ordinary one that the tests keep using, so rows should be appended
// behind existing ones, not inserted before or removed.
QModelIndex AddViewRow(LayerModel &cModel, const QModelIndex &cParent, LayerItemKind eKind, const QString &sName)
{
    return AppendRow(cModel, cParent, eKind, sName, QString());
}

/// The menu top to bottom: texts, "-" for a separator, "Name>A,B" for a sub-menu.
QStringList DescribeMenu(const QMenu &cMenu)
{
    QStringList aItems;
    for (const QAction *pAction : cMenu.actions())
    {
        // A separator is an action too and is sorted out before its text is read.
        if (pAction->isSeparator())
            aItems << QStringLiteral("-");
        else if (const QMenu *pSub = pAction->menu())
        {
            // Joins one level of entries, so the mirror menu reads "Mirror>X,Y,Z,Tangent".
            QStringList aSub;
            for (const QAction *pEntry : pSub->actions())
                aSub << pEntry->text();
            aItems << pAction->text() + QLatin1Char('>') + aSub.join(QLatin1Char(','));
        }
        else
            aItems << pAction->text();
    }
    return aItems;
}

/// The enabled entries of the menu; sub-menu entries as "Name/Entry".
QStringList EnabledEntries(const QMenu &cMenu, const QString &sPrefix = QString())
{
    QStringList aItems;
    for (const QAction *pAction : cMenu.actions())
    {
        // Goes into a sub-menu without listing its title or looking at the title's own enabled
        // state, giving "Mirror/X" and so on. The prefix is just the nearest title, which is
        // enough for menus one level deep.
        if (const QMenu *pSub = pAction->menu())
            aItems << EnabledEntries(*pSub, pAction->text() + QLatin1Char('/'));
        else if (!pAction->isSeparator() && pAction->isEnabled())
            aItems << sPrefix + pAction->text();
    }
    return aItems;
}

// The ampersands are part of the action's text, as they mark the keyboard letter, so the lists
// have to contain them.
const QStringList s_aSculptMenu = {
    "New &Layer...", "-", "&Delete Selected", "Du&plicate Selected", "Freeze from Selected", "-",
    "Merge Visible", "&Flatten", "-", "&Import Layer...", "-", "Mirror>X,Y,Z,Tangent", "Flip>X,Y,Z,Tangent"};
// Paint has no mirror or flip menus. Plug-in entries are not listed either, and tests that
// register some add them behind this list.
const QStringList s_aPaintMenu = {
    "New &Layer...", "New Layer Mask", "-", "&Delete Selected", "Du&plicate Selected", "Freeze from Selected",
    "&Refresh Selected", "-", "Merge Visible", "Merge into Parent", "Merge Mask Layers", "-", "Solo Selected",
    "Solo As Diffuse", "Unsolo", "-", "&Import Layer...", "Import Layer Mask...", "&Export Selected...", "-",
    "Export Channel to PSD...", "Import Channel from PSD..."};

class LayerViewTest : public testing::Test
{
protected:
    LayerViewTest()
    {
        // The geometry just borrows the level; the unique_ptr in the fixture keeps it alive.
        m_pLevel = MakeLevel(Grid(1, 1));
        m_cGeometry.m_pLevel = m_pLevel.get();

        // Paint tree: channel Color holds layer Paint, which has one Mask, and layer Plain, which
        // has none; channel Specular is empty and is the last row on screen. The sculpt model is
        // flat, with the layer Wrinkles and then the geometry row Body.
        m_cChannel = AddViewRow(m_cPaint, QModelIndex(), KindChannel, QStringLiteral("Color"));
        m_cLayer = AddViewRow(m_cPaint, m_cChannel, KindLayer, QStringLiteral("Paint"));
        m_cMask = AddViewRow(m_cPaint, m_cLayer, KindMask, QStringLiteral("Mask"));
        m_cPlain = AddViewRow(m_cPaint, m_cChannel, KindLayer, QStringLiteral("Plain"));
        m_cSecond = AddViewRow(m_cPaint, QModelIndex(), KindChannel, QStringLiteral("Specular"));
        m_cSculptLayer = AddViewRow(m_cSculpt, QModelIndex(), KindLayer, QStringLiteral("Wrinkles"));
        m_cBody = AddViewRow(m_cSculpt, QModelIndex(), KindGeometry, QStringLiteral("Body"));
    }

    /// 0 no active geometry, 1 one without material, 2 with a material, 3 with a material
    /// and a level prepared for per-face painting.
    void SetGeometry(int iState)
    {
        // Each part is written in every state, since the cases move back and forth between states
        // and nothing may linger. Going from 3 to 1, for example, clears both the material and the
        // level's status.
        m_cGeometry.m_pMaterial = iState >= 2 ? &m_cMaterial : nullptr;
        m_pLevel->SetPtexcanvasStatus(iState == 3 ? 2 : 0);
        m_cServices.m_cInterface.SetActiveGeometry(iState > 0 ? &m_cGeometry : nullptr);
    }

    // The view stays hidden, which is enough for menus, selection and header checks. The model
    // belongs to the fixture, and a view local to the test is gone before it.
    std::unique_ptr<LayerView> MakeView(LayerModel &cModel)
    {
        auto pView = std::make_unique<LayerView>();
        pView->setModel(&cModel);
        return pView;
    }

    /// Shows the view and waits until it is exposed, so presses reach rows.
    std::unique_ptr<LayerView> ShowView(LayerModel &cModel)
    {
        auto pView = MakeView(cModel);
        pView->resize(500, 300);
        pView->move(20, 20);
        pView->show();
        // Opens every branch so that nested rows such as the mask have a rectangle to click on.
        pView->expandAll();
        // An EXPECT, because an ASSERT returns without a value and so cannot be used in a function
        // that returns the view.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pView.get()));
        return pView;
    }

    static QPoint Centre(const LayerView &cView, const QModelIndex &cIndex)
    {
        // In viewport coordinates, so clicks at this point go to the viewport and not to the view.
        // The row has to be visible, or its rectangle is empty.
        return cView.visualRect(cIndex).center();
    }

    /// Runs the action while the next pop-up is open: it gets the pop-up and closes it.
    static void OnNextPopup(std::function<void(QMenu &)> fnSee)
    {
        // Has to be called before the menu is opened, since the opening call returns after the
        // pop-up has closed. The function is copied into the timer because it runs once this
        // method has already returned.
        QTimer::singleShot(50, [fnSee] {
            // If no pop-up is open by then, the function does not run and the caller's variables
            // keep their start values, which the checks that follow do not accept.
            if (QMenu *pMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
            {
                fnSee(*pMenu);
                // Closing the pop-up lets the waiting test continue.
                pMenu->close();
            }
        });
    }

    // Members are built in this order: application, services and scene stand before the models
    // that are filled in the constructor body. They are destroyed in reverse, so the models go
    // first.
    QApplication &m_cApplication = GuiApplication();
    ServiceFixture m_cServices;
    CurrentScene m_cScene;
    // Built before the test body runs, so every view in it starts from an empty plug-in list.
    PluginEntries m_cEntries;
    kalvex::Material m_cMaterial;
    std::unique_ptr<XSubdivisionLevel> m_pLevel;
    MenuGeometry m_cGeometry;
    ViewSwitchModel m_cPaint{LayerModel::SystemPaint};
    ViewSwitchModel m_cSculpt{LayerModel::SystemSculpt};
    // Indexes of column 0. Tests reach the other cells of a row with siblingAtColumn: 1 locked, 2
    // visible, 3 strength.
    QModelIndex m_cChannel, m_cLayer, m_cMask, m_cPlain, m_cSecond, m_cSculptLayer, m_cBody;
};

} // namespace

TEST_F(LayerViewTest, ConstructionSetsTheTreeUpAndWiresEveryEntryToItsSignal)
{
    const std::unique_ptr<LayerView> pView = MakeView(m_cPaint);
    EXPECT_NE(qobject_cast<LayerViewDelegate *>(pView->itemDelegate()), nullptr);
    EXPECT_NE(qobject_cast<HeaderView *>(pView->header()), nullptr);
    EXPECT_EQ(pView->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(pView->dragDropMode(), QAbstractItemView::DragDrop);
    EXPECT_EQ(pView->editTriggers(), QAbstractItemView::DoubleClicked);
    EXPECT_TRUE(pView->dragEnabled());
    EXPECT_TRUE(pView->acceptDrops());
    EXPECT_TRUE(pView->showDropIndicator());
    // Five pixels narrower than the style's own value, which is asked for at run time so that the
    // check holds under any style.
    EXPECT_EQ(pView->indentation(), pView->style()->pixelMetric(QStyle::PM_TreeViewIndentation, nullptr, pView.get()) - 5);
    EXPECT_EQ(pView->focusPolicy(), Qt::NoFocus);

    QMenu cMenu;
    QMenu *pMirror = nullptr, *pFlip = nullptr;
    // Fills a menu owned by the test with the view's entries, so they can be inspected without
    // opening a pop-up.
    pView->buildMenu(cMenu, pMirror, pFlip);
    const struct
    {
        const char *m_pText;
        const char *m_pSignal;
    } aWires[] = {
        {"New &Layer...", SIGNAL(newLayerTriggered())},
        {"New Layer Mask", SIGNAL(newLayerMaskTriggered())},
        {"&Delete Selected", SIGNAL(deleteItemTriggered())},
        {"Du&plicate Selected", SIGNAL(duplicateTriggered())},
        {"Freeze from Selected", SIGNAL(freezeTriggered())},
        {"&Refresh Selected", SIGNAL(refreshTriggered())},
        {"Merge Visible", SIGNAL(mergeVisibleTriggered())},
        {"Merge into Parent", SIGNAL(mergeIntoParentTriggered())},
        {"Merge Mask Layers", SIGNAL(mergeMaskLayersTriggered())},
        {"Solo Selected", SIGNAL(soloSelectedTriggered())},
        {"Solo As Diffuse", SIGNAL(soloAsColorTriggered())},
        {"Unsolo", SIGNAL(unsoloSelectedTriggered())},
        {"&Import Layer...", SIGNAL(importLayerTriggered())},
        {"Import Layer Mask...", SIGNAL(importLayerMaskTriggered())},
        {"&Export Selected...", SIGNAL(exportItemTriggered())},
        {"Export Channel to PSD...", SIGNAL(ExportChannelToPSDTriggered())},
        {"Import Channel from PSD...", SIGNAL(ImportChannelFromPSDTriggered())},
    };
    for (const auto &cWire : aWires)
    {
        SCOPED_TRACE(cWire.m_pText);
        QAction *pAction = nullptr;
        for (QAction *pEntry : cMenu.actions())
            if (pEntry->text() == QLatin1String(cWire.m_pText))
                pAction = pEntry;
        // Stops before the pointer is used if the text is not in the menu.
        ASSERT_NE(pAction, nullptr);
        EXPECT_TRUE(pAction->shortcut().isEmpty());
        EXPECT_TRUE(pAction->icon().isNull());
        EXPECT_FALSE(pAction->isCheckable());
        // The table holds the signals as text, so the spy is made from a string. A signal name the
        // view does not have leaves the count at 0 and fails the case.
        QSignalSpy cSpy(pView.get(), cWire.m_pSignal);
        // A disabled action ignores trigger(), so a count of 1 also shows that the entry is not
        // disabled in a new view.
        pAction->trigger();
        EXPECT_EQ(cSpy.count(), 1);
    }

    // The axes carry 0 to 3 and reach their signal with the entry chosen.
    const std::unique_ptr<LayerView> pSculpt = MakeView(m_cSculpt);
    QMenu cSculptMenu;
    pSculpt->buildMenu(cSculptMenu, pMirror, pFlip);
    // Both pointers are read below. The sculpt menu has to set them, as the paint menu has neither
    // sub-menu.
    ASSERT_TRUE(pMirror && pFlip);
    QSignalSpy cMirror(pSculpt.get(), &LayerView::mirrorTriggered), cFlip(pSculpt.get(), &LayerView::flipTriggered);
    for (int i = 0; i < 4; ++i)
    {
        // The number stored in the entry is what identifies the axis: 0 is X, 1 is Y, 2 is Z and 3
        // is Tangent.
        EXPECT_EQ(pMirror->actions()[i]->data(), QVariant(i));
        EXPECT_EQ(pFlip->actions()[i]->data(), QVariant(i));
    }
    pMirror->actions()[2]->trigger();
    pFlip->actions()[3]->trigger();
    ASSERT_EQ(cMirror.count(), 1);
    ASSERT_EQ(cFlip.count(), 1);
    // The signal hands over the action itself, so a receiver can read the axis from its data.
    // Comparing pointers proves that the chosen entry arrived and not just one with the same text.
    EXPECT_EQ(cMirror[0][0].value<QAction *>(), pMirror->actions()[2]);
    EXPECT_EQ(cFlip[0][0].value<QAction *>(), pFlip->actions()[3]);

    // The delegate's rename question reaches the view's receiver, and its answer comes back.
    QObject::connect(pView.get(), &LayerView::updateItemName, pView.get(),
            [](const QModelIndex &, const QString &, bool &bAccepted) { bAccepted = false; });
    // Starts as true, so a false can come from the receiver alone. The answer travels in a
    // reference, which works because a direct connection runs the receiver before emit returns.
    bool bAccepted = true;
    emit static_cast<LayerViewDelegate *>(pView->itemDelegate())->updateItemName(m_cLayer, QStringLiteral("x"), bAccepted);
    EXPECT_FALSE(bAccepted);
}

TEST_F(LayerViewTest, ColumnsShowVisibleLockedNameStrengthSizedFromTheHeaderFont)
{
    for (LayerModel *pModel : {static_cast<LayerModel *>(&m_cPaint), static_cast<LayerModel *>(&m_cSculpt)})
    {
        const std::unique_ptr<LayerView> pView = MakeView(*pModel);
        const QHeaderView *pHeader = pView->header();
        // Widths are multiples of the header font's average character. With 7 pixels, for example,
        // the name column is 25 * 7 = 175 wide for paint and 23 * 7 = 161 for sculpt, and the
        // strength column is 6 * 7 = 42.
        const int c = QFontMetrics(pHeader->font()).averageCharWidth();
        // logicalIndex takes a position on screen and answers the model column shown there. From
        // left to right that is visible (2), locked (1), name (0) and strength (3).
        EXPECT_EQ(pHeader->logicalIndex(0), 2);
        EXPECT_EQ(pHeader->logicalIndex(1), 1);
        EXPECT_EQ(pHeader->logicalIndex(2), 0);
        EXPECT_EQ(pHeader->logicalIndex(3), 3);
        // Further model columns carry data for the code and are kept out of sight.
        for (int iSection = 4; iSection < pModel->columnCount(); ++iSection)
            EXPECT_TRUE(pHeader->isSectionHidden(iSection)) << iSection;
        EXPECT_EQ(pHeader->sectionSize(0), (pModel == &m_cPaint ? 25 : 23) * c);
        EXPECT_EQ(pHeader->sectionSize(1), pHeader->minimumSectionSize() + 2);
        EXPECT_EQ(pHeader->sectionSize(2), pHeader->minimumSectionSize() + 2);
        EXPECT_EQ(pHeader->sectionSize(3), 6 * c);
    }
}

TEST_F(LayerViewTest, EachViewBuildsItsMenuOnceWithoutTrailingSeparator)
{
    const struct
    {
        LayerModel *m_pModel;
        QStringList m_aMenu;
    } aCases[] = {{&m_cSculpt, s_aSculptMenu}, {&m_cPaint, s_aPaintMenu}};
    for (const auto &cCase : aCases)
    {
        const std::unique_ptr<LayerView> pView = ShowView(*cCase.m_pModel);
        QMenu cMenu;
        QMenu *pMirror = nullptr, *pFlip = nullptr;
        pView->buildMenu(cMenu, pMirror, pFlip);
        EXPECT_EQ(DescribeMenu(cMenu), cCase.m_aMenu);
        // Collapsible separators let Qt hide doubled ones and those at the ends when the menu is
        // shown.
        EXPECT_TRUE(cMenu.separatorsCollapsible());

        const QPoint cAt = pView->mapToGlobal(QPoint(30, 30));
        QStringList aShown;
        QPoint cShownAt;
        // Text and position are taken while the pop-up is open, since that is the menu the user
        // sees and not the copy built above.
        OnNextPopup([&](QMenu &cPopup) {
            aShown = DescribeMenu(cPopup);
            cShownAt = cPopup.pos();
        });
        pView->showMenu(cAt);
        EXPECT_EQ(aShown, cCase.m_aMenu);
        // The menu opens 8 pixels right of and below the requested point.
        EXPECT_EQ(cShownAt, cAt + QPoint(8, 8));
        QMenu *pFirst = pView->menu();
        // Nothing to look at this time, but the second pop-up still has to be closed or showMenu
        // would not return.
        OnNextPopup([](QMenu &) {});
        pView->showMenu(cAt);
        EXPECT_EQ(pView->menu(), pFirst) << "the menu is kept";
    }
}

TEST_F(LayerViewTest, EntriesFollowTheCurrentRowAndTheActiveGeometry)
{
    // Registered before the views are made, because a view takes over the plug-in entries when it
    // is constructed.
    detail::registerCustomLayerMenuItem(Interface::lsPaint, QStringLiteral("Plug"), &FirstEntry);
    const QStringList aAxes = {"Mirror/X", "Mirror/Y", "Mirror/Z", "Mirror/Tangent",
                               "Flip/X",   "Flip/Y",   "Flip/Z",   "Flip/Tangent"};
    const QStringList aEdit = {"New &Layer...", "New Layer Mask", "&Delete Selected", "Du&plicate Selected",
                               "Freeze from Selected", "&Refresh Selected"};
    // Cases run in order on one view per system, so a state kept from the row before shows.
    const struct
    {
        LayerModel *m_pModel;
        QModelIndex m_cRow; ///< invalid: no current row
        // The current cell may lie in any column; columns 2 and 3 are used to show that the row
        // alone decides.
        int m_iColumn;
        // Written to the row's visible cell: 0 hidden, 1 visible, 2 solo. For Plain, 0 takes away
        // "Merge Visible", while 2 adds "Unsolo" and takes away both import entries.
        int m_iVisible;
        // A state for SetGeometry. Paint entries need a material, so without a row state 1 leaves
        // nothing enabled, whereas sculpt needs just the geometry. State 3 takes away the two PSD
        // entries.
        int m_iGeometry;
        // The kind of row matters as well: "Merge into Parent" is for masks, "Merge Mask Layers"
        // for a mask or a layer that has one, and "Solo Selected" for layers. "Plug" needs a layer
        // or mask to be current. The list is compared in menu order.
        QStringList m_aEnabled;
    } aCases[] = {
        {&m_cPaint, {}, 0, 1, 2, {"New &Layer...", "&Import Layer..."}},
        {&m_cPaint, {}, 0, 1, 1, {}},
        {&m_cPaint, m_cChannel, 0, 1, 2,
         {"New &Layer...", "New Layer Mask", "&Import Layer...", "Import Layer Mask...", "Export Channel to PSD...",
          "Import Channel from PSD..."}},
        {&m_cPaint, m_cChannel, 0, 1, 3, {"New &Layer...", "New Layer Mask", "&Import Layer...", "Import Layer Mask..."}},
        {&m_cPaint, m_cLayer, 3, 1, 2,
         aEdit + QStringList{"Merge Visible", "Merge Mask Layers", "Solo Selected", "Solo As Diffuse",
                             "&Import Layer...", "Import Layer Mask...", "&Export Selected...",
                             "Export Channel to PSD...", "Import Channel from PSD...", "Plug"}},
        {&m_cPaint, m_cPlain, 0, 2, 3,
         aEdit + QStringList{"Merge Visible", "Solo Selected", "Solo As Diffuse", "Unsolo", "&Export Selected...", "Plug"}},
        {&m_cPaint, m_cPlain, 0, 0, 2,
         aEdit + QStringList{"Solo Selected", "Solo As Diffuse", "&Import Layer...", "Import Layer Mask...",
                             "&Export Selected...", "Export Channel to PSD...", "Import Channel from PSD...", "Plug"}},
        {&m_cPaint, m_cMask, 0, 1, 3,
         aEdit + QStringList{"Merge Visible", "Merge into Parent", "Merge Mask Layers", "Solo As Diffuse",
                             "&Import Layer...", "Import Layer Mask...", "&Export Selected...", "Plug"}},
        {&m_cPaint, m_cChannel, 0, 1, 3, {"New &Layer...", "New Layer Mask", "&Import Layer...", "Import Layer Mask..."}},
        {&m_cSculpt, {}, 0, 1, 0, {}},
        {&m_cSculpt, {}, 0, 1, 1, {"New &Layer...", "&Import Layer..."}},
        {&m_cSculpt, m_cSculptLayer, 2, 1, 1,
         QStringList{"New &Layer...", "&Delete Selected", "Du&plicate Selected", "Freeze from Selected",
                     "Merge Visible", "&Flatten", "&Import Layer..."} + aAxes},
        {&m_cSculpt, m_cBody, 0, 1, 1, QStringList{"New &Layer...", "&Flatten", "&Import Layer..."} + aAxes},
        {&m_cSculpt, m_cSculptLayer, 0, 0, 0,
         QStringList{"&Delete Selected", "Du&plicate Selected", "Freeze from Selected", "&Flatten"} + aAxes},
    };
    const std::unique_ptr<LayerView> pPaint = MakeView(m_cPaint), pSculpt = MakeView(m_cSculpt);
    QMenu cPaintMenu, cSculptMenu;
    QMenu *pMirror = nullptr, *pFlip = nullptr;
    pPaint->buildMenu(cPaintMenu, pMirror, pFlip);
    pSculpt->buildMenu(cSculptMenu, pMirror, pFlip);
    int iCase = 0;
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(iCase++);
        const bool bPaint = cCase.m_pModel == &m_cPaint;
        LayerView &cView = bPaint ? *pPaint : *pSculpt;
        // Geometry and visibility are put in place before updateActions, which works from the
        // state it finds.
        SetGeometry(cCase.m_iGeometry);
        if (cCase.m_cRow.isValid())
            cCase.m_pModel->setData(cCase.m_cRow.siblingAtColumn(2), cCase.m_iVisible);
        // An invalid index clears the current row.
        cView.setCurrentIndex(cCase.m_cRow.isValid() ? cCase.m_cRow.siblingAtColumn(cCase.m_iColumn) : QModelIndex());
        // Called explicitly because the current row may be the same as in the case before. The
        // first two cases both have none and differ just in the geometry, so no change of row
        // would bring the entries up to date. The call goes by name, and the assertion catches a
        // name that does not resolve.
        ASSERT_TRUE(QMetaObject::invokeMethod(&cView, "updateActions"));
        EXPECT_EQ(EnabledEntries(bPaint ? cPaintMenu : cSculptMenu), cCase.m_aEnabled);
    }
}

TEST_F(LayerViewTest, VisibleAndLockedClicksWriteTheCellWithoutSelectingTheRow)
{
    const std::unique_ptr<LayerView> pView = ShowView(m_cPaint);
    const QModelIndex cVisible = m_cPlain.siblingAtColumn(2), cLocked = m_cPlain.siblingAtColumn(1);
    // A plain click on the visible cell turns 0 into 1 and both 1 and 2 into 0. With Shift,
    // Control, Alt or Meta held it gives 2, whatever was there before. The locked cell just
    // switches between 0 and 1.
    const struct
    {
        QModelIndex m_cCell;
        int m_iBefore;
        Qt::KeyboardModifiers m_eModifiers;
        int m_iAfter;
    } aCases[] = {
        {cVisible, 0, Qt::NoModifier, 1},       {cVisible, 1, Qt::NoModifier, 0},
        {cVisible, 2, Qt::NoModifier, 0},       {cVisible, 0, Qt::ShiftModifier, 2},
        {cVisible, 1, Qt::ControlModifier, 2},  {cVisible, 2, Qt::AltModifier, 2},
        {cVisible, 1, Qt::MetaModifier, 2},     {cLocked, 0, Qt::NoModifier, 1},
        {cLocked, 1, Qt::NoModifier, 0},
    };
    // The second round repeats all cases on disabled rows, whose two cells still have to react.
    for (bool bDisabled : {false, true})
    {
        m_cPaint.m_bDisabled = bDisabled;
        int iCase = 0;
        for (const auto &cCase : aCases)
        {
            SCOPED_TRACE(testing::Message() << "disabled " << bDisabled << " case " << iCase++);
            // Puts the current row elsewhere, so that a selection of the clicked row could be
            // noticed.
            pView->setCurrentIndex(m_cLayer);
            // Written before the spy and the version are taken, so that this preparation does not
            // count as an effect of the click.
            m_cPaint.setData(cCase.m_cCell, cCase.m_iBefore);
            QSignalSpy cClicked(pView.get(), &QAbstractItemView::clicked);
            const unsigned iVersion = m_cScene.Version();
            QTest::mouseClick(pView->viewport(), Qt::LeftButton, cCase.m_eModifiers, Centre(*pView, cCase.m_cCell));
            EXPECT_EQ(cCase.m_cCell.data(Qt::DisplayRole).toInt(), cCase.m_iAfter);
            // Has to hold before the first entry is read. More than one signal is accepted, and
            // the first must name the clicked cell.
            ASSERT_GE(cClicked.count(), 1);
            EXPECT_EQ(cClicked[0][0].value<QModelIndex>(), cCase.m_cCell);
            EXPECT_FALSE(pView->selectionModel()->isRowSelected(m_cPlain.row(), m_cPlain.parent()));
            // The scene counts as changed after each click, also in the case where Alt leaves the
            // value at 2.
            EXPECT_GT(m_cScene.Version(), iVersion);
        }
    }

    // A disabled row's name neither selects; an enabled one does; empty space clicks nothing.
    m_cPaint.m_bDisabled = true;
    // Here the current row is still the layer chosen in the last pass of the loop.
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, Qt::NoModifier, Centre(*pView, m_cPlain));
    EXPECT_NE(pView->currentIndex(), m_cPlain);
    m_cPaint.m_bDisabled = false;
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, Qt::NoModifier, Centre(*pView, m_cPlain));
    EXPECT_EQ(pView->currentIndex(), m_cPlain);
    // Specular is the last row and has no children, so 10 pixels below it nothing is left to hit.
    // The assertion after this makes sure of that.
    const QPoint cEmpty(100, pView->visualRect(m_cSecond).bottom() + 10);
    ASSERT_FALSE(pView->indexAt(cEmpty).isValid());
    QSignalSpy cClicked(pView.get(), &QAbstractItemView::clicked);
    // Just a press, as the signal with the invalid index is expected before the button is
    // released.
    QTest::mousePress(pView->viewport(), Qt::LeftButton, Qt::NoModifier, cEmpty);
    ASSERT_EQ(cClicked.count(), 1);
    EXPECT_FALSE(cClicked[0][0].value<QModelIndex>().isValid());
    QTest::mouseRelease(pView->viewport(), Qt::LeftButton, Qt::NoModifier, cEmpty);

    // A double click on empty space starts no editing.
    const auto Editors = [&] { return pView->viewport()->findChildren<QLineEdit *>().size(); };
    // Counts line edits before and after and does not expect zero, because the current row may
    // already have its strength editor in the viewport.
    const qsizetype iEditors = Editors();
    QTest::mouseDClick(pView->viewport(), Qt::LeftButton, Qt::NoModifier, cEmpty);
    EXPECT_EQ(Editors(), iEditors) << "an editor opened";
}

TEST_F(LayerViewTest, RightClickOnANameMakesItsRowCurrentBeforeTheMenuOpens)
{
    const std::unique_ptr<LayerView> pView = ShowView(m_cPaint);
    // A right click in the name column moves the current row to Plain. In the visible, locked and
    // strength columns the menu opens with the current row left as it was.
    const struct
    {
        int m_iColumn;
        QModelIndex m_cCurrentAtMenu;
    } aCases[] = {{0, m_cPlain}, {2, m_cLayer}, {1, m_cLayer}, {3, m_cLayer}};
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_iColumn);
        // Each case starts from the same row, or the first one would leave Plain current for the
        // rest.
        pView->setCurrentIndex(m_cLayer);
        QModelIndex cAtMenu;
        // Looked up while the menu is open, which proves the order: a row made current after the
        // menu closed would come too late. The sibling in column 0 makes the comparison
        // independent of the column clicked.
        OnNextPopup([&](QMenu &) { cAtMenu = pView->currentIndex().siblingAtColumn(0); });
        QTest::mouseClick(pView->viewport(), Qt::RightButton, Qt::NoModifier,
                          Centre(*pView, m_cPlain.siblingAtColumn(cCase.m_iColumn)));
        EXPECT_EQ(cAtMenu, cCase.m_cCurrentAtMenu);
    }
}

TEST_F(LayerViewTest, TheStrengthEditorFollowsTheCurrentEnabledLayerOrMask)
{
    const std::unique_ptr<LayerView> pView = ShowView(m_cPaint);
    pView->setCurrentIndex(m_cLayer);
    EXPECT_TRUE(pView->isPersistentEditorOpen(m_cLayer.siblingAtColumn(3)));

    bool bOpenAtSignal = false;
    // Connected after the first row was chosen, so the flag is first set by the move to the mask.
    // It then holds what a receiver sees during the signal: the old row's editor, still open.
    QObject::connect(pView.get(), &LayerView::currentIndexChanged, pView.get(),
            [&] { bOpenAtSignal = pView->isPersistentEditorOpen(m_cLayer.siblingAtColumn(3)); });
    pView->setCurrentIndex(m_cMask);
    EXPECT_TRUE(bOpenAtSignal) << "the signal comes before the editor moves";
    EXPECT_FALSE(pView->isPersistentEditorOpen(m_cLayer.siblingAtColumn(3)));
    EXPECT_TRUE(pView->isPersistentEditorOpen(m_cMask.siblingAtColumn(3)));

    // A channel has no strength to edit, so the old editor closes and no new one opens.
    pView->setCurrentIndex(m_cChannel);
    EXPECT_FALSE(pView->isPersistentEditorOpen(m_cMask.siblingAtColumn(3)));
    EXPECT_FALSE(pView->isPersistentEditorOpen(m_cChannel.siblingAtColumn(3)));

    // Switched before the row becomes current, since the row's flags are looked at during that
    // change.
    m_cPaint.m_bDisabled = true;
    pView->setCurrentIndex(m_cPlain);
    EXPECT_FALSE(pView->isPersistentEditorOpen(m_cPlain.siblingAtColumn(3)));
    m_cPaint.m_bDisabled = false;

    // Sets the current row and the selection together, and opens the editor just as
    // setCurrentIndex does.
    pView->selectIndex(m_cLayer);
    EXPECT_EQ(pView->currentIndex(), m_cLayer);
    EXPECT_EQ(pView->selectionModel()->selectedRows(), (QModelIndexList{m_cLayer}));
    EXPECT_TRUE(pView->isPersistentEditorOpen(m_cLayer.siblingAtColumn(3)));
    // Closes the editor directly, without a move to another row.
    pView->closeCurrentEditor();
    EXPECT_FALSE(pView->isPersistentEditorOpen(m_cLayer.siblingAtColumn(3)));
}

TEST_F(LayerViewTest, ChannelsShowTheirTriangleAndCollapsingDropsARename)
{
    const std::unique_ptr<LayerView> pView = ShowView(m_cPaint);
    // A layer keeps its own picture when it is collapsed and expanded; swapping triangles is for
    // channels alone.
    m_cPaint.setData(m_cLayer, QStringLiteral("Icons/row.png"), Qt::DecorationRole);
    pView->collapse(m_cLayer);
    pView->expand(m_cLayer);
    EXPECT_EQ(m_cPaint.Icon(m_cLayer), QStringLiteral("Icons/row.png"));

    pView->setCurrentIndex(m_cPlain);
    // Opens the rename editor, which shows up as the index widget of the name cell. The assertion
    // makes sure there is one for the collapse to drop.
    pView->edit(m_cPlain);
    ASSERT_NE(pView->indexWidget(m_cPlain), nullptr);
    pView->collapse(m_cChannel);
    EXPECT_EQ(m_cPaint.Icon(m_cChannel), QStringLiteral("Icons/triClose.png"));
    EXPECT_FALSE(pView->isExpanded(m_cChannel));
    EXPECT_EQ(pView->indexWidget(m_cPlain), nullptr);
    // The rename is discarded and not written, so the old name is still there.
    EXPECT_EQ(m_cPlain.data(Qt::DisplayRole).toString(), QStringLiteral("Plain"));
    pView->expand(m_cChannel);
    EXPECT_EQ(m_cPaint.Icon(m_cChannel), QStringLiteral("Icons/triOpen.png"));
    EXPECT_TRUE(pView->isExpanded(m_cChannel));

    // The channel is added empty and gets its layer afterwards, yet ends up expanded without any
    // call to expand.
    const QModelIndex cNew = AddViewRow(m_cPaint, QModelIndex(), KindChannel, QStringLiteral("Bump"));
    AddViewRow(m_cPaint, cNew, KindLayer, QStringLiteral("Dents"));
    EXPECT_TRUE(pView->isExpanded(cNew));
}

TEST_F(LayerViewTest, PluginPaintEntriesEndThePaintMenuAndRunTheirFunctionOnce)
{
    Kernel()->AddLayerCallbackMenuItem(Interface::lsPaint, QStringLiteral("Adjust"), &FirstEntry);
    Kernel()->AddLayerCallbackMenuItem(Interface::lsSculpt, QStringLiteral("Sculpt only"), &SecondEntry);
    Kernel()->AddLayerCallbackMenuItem(Interface::lsPaint, QStringLiteral("Bake"), &SecondEntry);
    // Both views are made between the registrations, so they know the first three entries but not
    // the fourth.
    const std::unique_ptr<LayerView> pPaint = MakeView(m_cPaint), pSculpt = MakeView(m_cSculpt);
    Kernel()->AddLayerCallbackMenuItem(Interface::lsPaint, QStringLiteral("Adjust"), &FirstEntry);

    QMenu cMenu, cSculptMenu;
    QMenu *pMirror = nullptr, *pFlip = nullptr;
    pPaint->buildMenu(cMenu, pMirror, pFlip);
    pSculpt->buildMenu(cSculptMenu, pMirror, pFlip);
    // Paint entries follow one separator in the order they were registered. The entry for sculpt
    // appears in neither menu.
    EXPECT_EQ(DescribeMenu(cMenu), (s_aPaintMenu + QStringList{"-", "Adjust", "Bake"}));
    EXPECT_EQ(DescribeMenu(cSculptMenu), s_aSculptMenu);

    // The counters are shared by the whole file and may hold runs from before.
    s_iFirstRuns = s_iSecondRuns = 0;
    // The last action is "Bake", which runs the second function; a mix-up with "Adjust" would
    // raise the first counter.
    cMenu.actions()[cMenu.actions().size() - 1]->trigger();
    EXPECT_EQ(s_iFirstRuns, 0);
    EXPECT_EQ(s_iSecondRuns, 1);

    // A later view has the later entry, the same text twice.
    const std::unique_ptr<LayerView> pLater = MakeView(m_cPaint);
    QMenu cLater;
    pLater->buildMenu(cLater, pMirror, pFlip);
    EXPECT_EQ(DescribeMenu(cLater), (s_aPaintMenu + QStringList{"-", "Adjust", "Bake", "Adjust"}));

    // An entry without a function does nothing.
    QAction *pAdjust = cLater.actions()[cLater.actions().size() - 1];
    // The entry's data carries its function. Data that is not set and data holding a null pointer
    // are two different cases, and triggering has to survive both.
    pAdjust->setData(QVariant());
    pAdjust->trigger();
    pAdjust->setData(QVariant::fromValue<void *>(nullptr));
    pAdjust->trigger();
    EXPECT_EQ(s_iFirstRuns, 0);
}

TEST_F(LayerViewTest, AnEmptyPluginListLeavesNoSeparatorAtTheEnd)
{
    // The fixture has emptied the plug-in list, so nothing is added behind the standard entries.
    const std::unique_ptr<LayerView> pView = MakeView(m_cPaint);
    QMenu cMenu;
    QMenu *pMirror = nullptr, *pFlip = nullptr;
    pView->buildMenu(cMenu, pMirror, pFlip);
    // A separator left at the end would be described as "-" and would be the last item instead.
    EXPECT_EQ(DescribeMenu(cMenu).last(), QStringLiteral("Import Channel from PSD..."));
}
