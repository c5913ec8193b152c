// The outliner layer list over a small stack: rows, selection and opacity, the popup menu
// and its entry codes, dropped rows handed to the stack, and the chain of open lists.
#include "gui/layers/LayerList.h"

#include "lists/FakeLayerStack.h"
#include "gui/dialogs/Outliner.h"
#include "gui/widgets/TextSlider.h"
#include "interaction/InterfaceWidgets.h"
#include "objectmodel/LayerPanelServices.h"

#include "gui/GuiApplication.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A list with hooks that say what ran.
class HookList : public GUI::LayerList
{
public:
    explicit HookList(const QString &sName = QStringLiteral("Hooks")) : LayerList(nullptr, sName) {}

    void Rebuild(bool bFlag) override
    {
        // Counted before the real rebuild runs. A rebuild made while the base class is being
        // constructed does not come here, as the override is not yet in force then.
        ++m_iRebuilds;
        LayerList::Rebuild(bFlag);
    }
    void OnAdd(int i) override { Ran(QStringLiteral("add %1").arg(i)); }
    void OnDelete() override { Ran(QStringLiteral("delete")); }
    void OnDuplicate() override { Ran(QStringLiteral("duplicate")); }
    void OnMerge() override { Ran(QStringLiteral("merge")); }
    void OnFlatten() override { Ran(QStringLiteral("flatten")); }
    void OnMirror(int i) override { Ran(QStringLiteral("mirror %1").arg(i)); }
    void OnFlip(int i) override { Ran(QStringLiteral("flip %1").arg(i)); }
    void OnImport() override { Ran(QStringLiteral("import")); }
    void OnExport() override { Ran(QStringLiteral("export")); }

    void Ran(const QString &s)
    {
        // Logged before the throw, so a failing hook still shows in m_aRan. The error is thrown as
        // a pointer, which a handler must catch as such.
        m_aRan << s;
        if (m_bThrow)
            throw new Error(QStringLiteral("hook failed"), Error::ecNone, __func__, __FILE__, __LINE__);
    }

    QStringList m_aRan;
    int m_iRebuilds = 0;
    bool m_bThrow = false;
};

class LayerListTest : public testing::Test
{
protected:
    // Qt needs its application object before a widget is made, and the tests make their lists
    // after this. The fixture itself holds no widgets.
    LayerListTest() { GuiApplication(); }

    /// A (0), B, C (2); B has the children D and E, E after D.
    void FillStack()
    {
        m_pA = m_cStack.Add(QStringLiteral("A"));
        m_pB = m_cStack.Add(QStringLiteral("B"));
        m_pC = m_cStack.Add(QStringLiteral("C"));
        m_pD = m_cStack.NewChild(QStringLiteral("D"));
        m_pE = m_cStack.NewChild(QStringLiteral("E"));
        // B must come from the stack first, because Adopt hands B's container on to D and E.
        m_pB->Adopt({m_pD, m_pE});
    }

    // Reads column 0 of the direct children of pParent, or of the top rows when it is null; deeper
    // rows are left out.
    static QStringList Rows(QTreeWidgetItem *pParent, QTreeWidget &cTree)
    {
        QStringList a;
        const int n = pParent ? pParent->childCount() : cTree.topLevelItemCount();
        for (int i = 0; i < n; ++i)
            a << (pParent ? pParent->child(i) : cTree.topLevelItem(i))->text(0);
        return a;
    }

    /// Presses the menu button; the menu's top entries as shown, then the entry with the text
    /// is chosen (none: the menu is closed).
    QStringList PressMenu(HookList &cList, const QString &sChoice, Qt::MouseButton eButton = Qt::LeftButton)
    {
        QStringList aShown;
        // Queued before the press, because the menu is open only while the press is handled. The
        // lambda fills aShown before the function returns it.
        QTimer::singleShot(0, [&] {
            auto *pMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!pMenu)
                return;
            QAction *pChoice = nullptr;
            for (QAction *pAction : pMenu->actions())
            {
                aShown << (pAction->isSeparator() ? QStringLiteral("-") : pAction->text());
                // An empty choice matches the separator, whose text is empty. A click on it runs
                // no hook, and the menu is then closed below like one with a disabled entry.
                if (pAction->text() == sChoice)
                    pChoice = pAction;
            }
            if (pChoice)
                QTest::mouseClick(pMenu, Qt::LeftButton, {}, pMenu->actionGeometry(pChoice).center());
            if (pMenu->isVisible()) // nothing chosen, or a disabled entry
                pMenu->close();
        });
        QTest::mousePress(cList.MenuButton(), eButton);
        return aShown;
    }

    FakeLayerStack m_cStack;
    FakeLayer *m_pA = nullptr, *m_pB = nullptr, *m_pC = nullptr, *m_pD = nullptr, *m_pE = nullptr;
};

} // namespace

TEST_F(LayerListTest, ConstructionLaysOutThePanelAndJoinsTheChain)
{
    // May be null or a list that already exists; the new list puts itself at the head and must
    // point on to whatever stood there.
    GUI::LayerList *pBefore = GUI::LayerList::s_pFirst;
    HookList cList;
    EXPECT_EQ(GUI::LayerList::s_pFirst, &cList);
    EXPECT_EQ(cList.NextList(), pBefore);
    EXPECT_EQ(cList.m_pContainer.Value(), nullptr);
    EXPECT_EQ(cList.layout()->contentsMargins(), QMargins(5, 5, 5, 5));
    EXPECT_EQ(cList.MenuButton()->size(), QSize(20, 20));
    EXPECT_TRUE(cList.MenuButton()->autoRaise());
    EXPECT_EQ(cList.ControlGrid()->spacing(), 4);
    EXPECT_EQ(cList.OpacityLabel()->text(), QStringLiteral("Opacity"));
    EXPECT_EQ(cList.ControlGrid()->itemAtPosition(0, 1)->widget(), cList.OpacitySlider());
    EXPECT_EQ(cList.OpacitySlider()->width(), 120);
    EXPECT_EQ(cList.OpacitySlider()->Minimum(), 0.0f);
    EXPECT_EQ(cList.OpacitySlider()->Maximum(), 100.0f);
    EXPECT_TRUE(cList.OpacitySlider()->m_bAdjustRange);
    EXPECT_FALSE(cList.OpacitySlider()->isEnabled());
    EXPECT_EQ(cList.Tree()->topLevelItemCount(), 0);
    EXPECT_FALSE(cList.Locked());
    cList.OnSetLock(true);
    EXPECT_TRUE(cList.Locked());
    // Resetting the scene widgets reaches the list through the chain's head, which is cList here.
    GUI::InterfaceWidgets().ResetSceneWidgets();
    EXPECT_FALSE(cList.Locked()) << "a new scene unlocks the first list";
}

TEST_F(LayerListTest, RowsShowTheTopLayerFirstAndSelectTheActiveOne)
{
    FillStack();
    HookList cList;
    // Setting the container is followed by an explicit Rebuild, which makes the rows from the
    // stack.
    cList.m_pContainer.SetValue(&m_cStack, 0);
    cList.Rebuild(false);
    // The stack's index runs from A (0) to C (2) and the rows run the other way. Children are
    // turned round too: D comes before E in B, but E is the upper row.
    EXPECT_EQ(Rows(nullptr, *cList.Tree()), (QStringList{"C", "B", "A"}));
    EXPECT_EQ(Rows(cList.Tree()->topLevelItem(1), *cList.Tree()), (QStringList{"E", "D"}));
    EXPECT_TRUE(cList.Tree()->selectedItems().isEmpty()) << "no active layer";
    auto *pRow = dynamic_cast<GUI::OutlinerItem *>(cList.Tree()->topLevelItem(0));
    ASSERT_TRUE(pRow);
    EXPECT_EQ(pRow->BoundNode(), m_pC);

    // D is a child, so the rebuild has to find the active layer below the top rows as well.
    m_cStack.m_pActive = m_pD;
    cList.Rebuild(false);
    ASSERT_EQ(cList.Tree()->selectedItems().size(), 1);
    EXPECT_EQ(cList.Tree()->selectedItems().first()->text(0), QStringLiteral("D"));
}

// A list on a tray page behind another page of a shown window lists its rows when its page
// comes into view; the rebuild still reaches the older lists of the chain at once.
TEST_F(LayerListTest, AListOutOfSightListsItsRowsWhenShown)
{
    FillStack();
    // Made before pList, so it is the older of the two and pList's rebuild passes on to it. It is
    // never shown and still gets its rows at once: being invisible alone does not put off the
    // rows.
    HookList cOlder(QStringLiteral("Older"));
    cOlder.m_pContainer.SetValue(&m_cStack, 0);
    QTabWidget cWindow;
    cWindow.addTab(new QWidget, QStringLiteral("Front"));
    // The tab widget takes ownership through addTab and deletes the list, before cOlder goes.
    auto *pList = new HookList;
    pList->m_pContainer.SetValue(&m_cStack, 0);
    cWindow.addTab(pList, QStringLiteral("Behind"));
    cWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cWindow));
    ASSERT_FALSE(pList->isVisible());

    pList->Rebuild(false);
    EXPECT_EQ(pList->Tree()->topLevelItemCount(), 0) << "no rows made out of sight";
    EXPECT_EQ(Rows(nullptr, *cOlder.Tree()), (QStringList{"C", "B", "A"})) << "the chain goes on";

    // Changed after the put-off rebuild was asked for. A selection of A therefore proves that the
    // rows are made from the stack as it is when the page is shown.
    m_cStack.m_pActive = m_pA;
    cWindow.setCurrentWidget(pList);
    EXPECT_EQ(Rows(nullptr, *pList->Tree()), (QStringList{"C", "B", "A"}));
    ASSERT_EQ(pList->Tree()->selectedItems().size(), 1);
    EXPECT_EQ(pList->Tree()->selectedItems().first()->text(0), QStringLiteral("A")) << "as the stack is when shown";

    m_cStack.m_pActive = m_pC;
    pList->Rebuild(false);
    EXPECT_EQ(pList->Tree()->selectedItems().first()->text(0), QStringLiteral("C")) << "in sight: at once";
    cWindow.setCurrentIndex(0);
    cWindow.setCurrentWidget(pList);
    EXPECT_EQ(pList->Tree()->selectedItems().first()->text(0), QStringLiteral("C")) << "shown again, nothing to catch up";
}

TEST_F(LayerListTest, SelectionShowsTheOpacityAndTheSliderSetsIt)
{
    FillStack();
    m_cStack.m_pBase = m_pA;
    // Written past the setter, so the set count stays 0. The slider shows 33.3 as 33; if that were
    // written back, the layer would change from 0.333 to 0.33.
    m_pC->m_fTransparency = 0.333f;
    HookList cList;
    cList.m_pContainer.SetValue(&m_cStack, 0);
    cList.Rebuild(false);
    GUI::TextSlider *pSlider = cList.OpacitySlider();

    // Rows run from the top layer down, so row 2 is A and row 0 is C.
    cList.Tree()->topLevelItem(2)->setSelected(true); // A, the base layer
    EXPECT_FALSE(pSlider->isEnabled());
    cList.Tree()->clearSelection();
    cList.Tree()->topLevelItem(0)->setSelected(true); // C
    EXPECT_TRUE(pSlider->isEnabled());
    EXPECT_EQ(pSlider->Value(), 33.0f);
    EXPECT_EQ(m_pC->m_iTransparencySets, 0) << "showing the value leaves a value between two percents alone";

    m_pC->m_fTransparency = 0.5f;
    // 50 percent is the 0.5 the layer already has, so the setter must not be called. The 80 below
    // differs and arrives as 0.8.
    cList.OnSetOpacity(50.0f);
    EXPECT_EQ(m_pC->m_iTransparencySets, 0) << "the value the layer has";
    pSlider->SetValue(80.0f);
    EXPECT_FLOAT_EQ(m_pC->m_fTransparency, 0.8f);

    // A row bound to no node changes nothing; one bound to a node that is no layer shows 0.
    cList.Tree()->clearSelection();
    auto *pLoose = new GUI::OutlinerItem(cList.Tree(), nullptr);
    pLoose->setSelected(true);
    // Still enabled from the selection of C, since a row without a node leaves the slider as it
    // was.
    EXPECT_TRUE(pSlider->isEnabled());
    TreeNode cPlain;
    cList.Tree()->clearSelection();
    auto *pPlain = new GUI::OutlinerItem(cList.Tree(), &cPlain);
    pPlain->setSelected(true);
    EXPECT_FALSE(pSlider->isEnabled());
    EXPECT_EQ(pSlider->Value(), 0.0f);
    // cPlain is destroyed before cList, so the row bound to it must go first or the tree would
    // hold a row that points to a dead node. The loose row has no node and is left to the tree.
    delete pPlain;
}

TEST_F(LayerListTest, EntryCodesRunTheirHooks)
{
    HookList cList;
    const struct
    {
        // From 65535 up, the code less 65535 is the argument of add: 65537 gives 2. Below that,
        // the low byte picks the hook and the next byte is its argument: 261 is 5 + 256, mirror
        // with 1, and 6 + 512 is flip with 2. Add ignores that byte, so 256 gives "add 0". 9 and
        // -1 match no hook.
        int iCode;
        const char *pRan;
    } aCases[] = {{65535, "add 0"}, {65537, "add 2"}, {261, "mirror 1"}, {256, "add 0"}, {0, "add 0"},
                  {1, "delete"},    {2, "duplicate"}, {3, "merge"},      {4, "flatten"}, {6 + 512, "flip 2"},
                  {7, "import"},    {8, "export"},    {9, ""},           {-1, ""}};
    for (const auto &c : aCases)
    {
        // Cleared for each case, so that a code with no hook shows as an empty string and not as
        // what an earlier case left.
        cList.m_aRan.clear();
        cList.RunEntryCode(c.iCode);
        EXPECT_EQ(cList.m_aRan.join(','), QString::fromLatin1(c.pRan)) << c.iCode;
    }
}

TEST_F(LayerListTest, TheMenuButtonOpensTheMenuAndAFailingHookIsReported)
{
    HookList cList;
    cList.show();
    // The right button opens the menu here, the middle and left buttons do so below; the button
    // pressed makes no difference.
    EXPECT_EQ(PressMenu(cList, QStringLiteral("Delete Layer"), Qt::RightButton),
              (QStringList{"New Layer", "Delete Layer", "-", "Columns"}));
    EXPECT_TRUE(cList.m_aRan.isEmpty()) << "Delete Layer is disabled without a container";

    FillStack();
    cList.m_pContainer.SetValue(&m_cStack, 0);
    PressMenu(cList, QStringLiteral("Delete Layer"), Qt::MiddleButton);
    EXPECT_EQ(cList.m_aRan, QStringList{"delete"});
    PressMenu(cList, QString());
    EXPECT_EQ(cList.m_aRan, QStringList{"delete"}) << "closed without a choice";

    cList.m_bThrow = true;
    PressMenu(cList, QStringLiteral("New Layer"));
    // The throwing hook was logged before it failed, and control came back here, so the error does
    // not escape from the press.
    EXPECT_EQ(cList.m_aRan, (QStringList{"delete", "add 0"}));
    cList.m_bThrow = false;
    PressMenu(cList, QStringLiteral("New Layer"));
    EXPECT_EQ(cList.m_aRan.size(), 3) << "the list stays usable after a failing hook";

    QTest::mousePress(cList.Tree()->viewport(), Qt::LeftButton);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a press elsewhere opens no menu";
}

TEST_F(LayerListTest, ColumnsSubmenuTogglesOnlyItsColumn)
{
    HookList cList;
    // The added title becomes column 3, after the fixed columns 0 to 2, and exists only once
    // SetupColumns has run.
    cList.Tree()->m_aExtraColumnTitles << QStringLiteral("Info");
    cList.Tree()->SetupColumns();
    // This action is not taken from the menu and carries nothing but its text, so the column has
    // to be found by its title.
    QAction cInfo(QStringLiteral("Info"));
    cList.OnSetColumn(&cInfo);
    EXPECT_TRUE(cList.Tree()->isColumnHidden(3));
    cList.OnSetColumn(&cInfo);
    EXPECT_FALSE(cList.Tree()->isColumnHidden(3));
    EXPECT_TRUE(cList.m_aRan.isEmpty());
}

TEST_F(LayerListTest, DroppedRowsGoToTheStackAndARefusalRestoresTheRows)
{
    FillStack();
    HookList cList;
    cList.m_pContainer.SetValue(&m_cStack, 0);
    cList.Rebuild(false);
    // These pointers stay good only until the rows are rebuilt. The unchanged rebuild count
    // checked below is also what lets pC and pA be used again for the refused move.
    QTreeWidgetItem *pC = cList.Tree()->topLevelItem(0), *pA = cList.Tree()->topLevelItem(2);
    const int iRebuilds = cList.m_iRebuilds;
    cList.OnMove(pC, pA, true);
    cList.OnReparent(pA, pC, nullptr);
    // The hooks are called directly, without a drop in the tree. The rows must reach the stack as
    // their layers, with the flag unchanged.
    EXPECT_EQ(m_cStack.m_aMoves, (std::vector<FakeLayerStack::Move>{{m_pC, m_pA, true}}));
    EXPECT_EQ(m_cStack.m_aReparents, (std::vector<FakeLayerStack::Move>{{m_pA, m_pC, false}}));
    EXPECT_EQ(cList.m_iRebuilds, iRebuilds) << "the tree already shows the drop";

    GUI::OutlinerItem cLoose(static_cast<QTreeWidget *>(nullptr), nullptr);
    cList.OnMove(&cLoose, pA, false);
    EXPECT_EQ(m_cStack.m_aMoves.size(), 1u) << "a row bound to no layer";

    m_cStack.m_bRefuseMoves = true;
    // takeTopLevelItem hands the row to the caller, so the rebuild does not free it and the test
    // deletes it after OnMove.
    cList.Tree()->takeTopLevelItem(0); // the tree's own drop moved C away
    cList.OnMove(pC, pA, true);
    delete pC;
    // The fake stack never reorders its layers, so rows made from it anew have C on top again.
    EXPECT_EQ(Rows(nullptr, *cList.Tree()), (QStringList{"C", "B", "A"})) << "the refusal rebuilt the rows";
}

TEST_F(LayerListTest, TheChainRebuildsEveryOlderListAndTheServicesReachIt)
{
    auto pOlder = std::make_unique<HookList>(QStringLiteral("Older"));
    auto pNewer = std::make_unique<HookList>(QStringLiteral("Newer"));
    // Making the newer list already rebuilt the older one, so both counts are set to zero before
    // the calls under test.
    pOlder->m_iRebuilds = pNewer->m_iRebuilds = 0;
    pNewer->Refresh();
    EXPECT_EQ(pOlder->m_iRebuilds, 1);
    EXPECT_EQ(pNewer->m_iRebuilds, 1);
    pOlder->Refresh();
    EXPECT_EQ(pNewer->m_iRebuilds, 1) << "a list rebuilds only the older ones";

    // Takes the installed services out and keeps them for the last line, which puts them back.
    // What Current() returns after this reaches the lists through their chain.
    detail::LayerPanelServices *pInstalled = detail::LayerPanelServices::Install(nullptr);
    detail::LayerPanelServices &cServices = detail::LayerPanelServices::Current();
    EXPECT_TRUE(cServices.HasLayerLists());
    cServices.RebuildLayerLists();
    cServices.RefreshLayerLists(false);
    // The older list had 2 after the two Refresh calls and the newer one 1; RebuildLayerLists and
    // RefreshLayerLists add one each to both, giving 4 and 3.
    EXPECT_EQ(pOlder->m_iRebuilds, 4);
    EXPECT_EQ(pNewer->m_iRebuilds, 3);

    {
        // Made, it rebuilds the older lists; gone, it leaves the chain whole.
        auto pMiddle = std::make_unique<HookList>(QStringLiteral("Middle"));
        // Made last, this list stands at the head of the chain, so its end has to hand the head
        // back to pNewer.
        pMiddle.reset();
    }
    pNewer.reset();
    EXPECT_EQ(GUI::LayerList::s_pFirst, pOlder.get());
    cServices.RebuildLayerLists();
    // From 4, making the middle list adds one and RebuildLayerLists another. Destroying the middle
    // and the newer list adds none.
    EXPECT_EQ(pOlder->m_iRebuilds, 6);
    pOlder->aboutToQuit();
    EXPECT_FALSE(pOlder->isEnabled());
    pOlder.reset();
    // Holds only if no list made elsewhere is still alive, as the chain is shared by all lists.
    EXPECT_FALSE(cServices.HasLayerLists());
    detail::LayerPanelServices::Install(pInstalled);
}
