// Menus with option boxes: every add and insert operation, the items' geometry and painting,
// the option box, triggering by press and release, and submenus opened by hovering.
#include "gui/GuiApplication.h"
#include "gui/QKvMenuItemOf.h"
#include "gui/widgets/QKvAction.h"
#include "gui/widgets/QKvMenu.h"
#include "gui/widgets/QKvMenuItem.h"
#include "gui/widgets/QKvMenuReference.h"

#include <QtCore/QTimer>
#include <QtGui/QEnterEvent>
#include <QtGui/QImage>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLayout>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using kalvex::test::ItemOf;

/// The actions of the items in the layout's order.
QList<QAction *> ItemLayoutOrder(const QKvMenu &cMenu)
{
    // Layout entries that hold no menu item, or no widget at all, fail the cast and are skipped.
    QList<QAction *> aOrder;
    for (int i = 0; i < cMenu.layout()->count(); ++i)
        if (auto *pItem = qobject_cast<QKvMenuItem *>(cMenu.layout()->itemAt(i)->widget()))
            aOrder << pItem->action();
    return aOrder;
}

void ShowMenuWithItems(QKvMenu &cMenu)
{
    // popup() returns at once, unlike exec(), so the test can go on with the menu open.
    cMenu.popup(QPoint(20, 20));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&cMenu));
    // Handling one event can post another, such as a layout followed by a paint, so the queue is
    // worked off several times before geometry or pixels are read.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

struct QKvMenuOptionBox : testing::Test
{
    // Declared first because members are constructed in this order, and the menu is a widget that
    // needs an existing application.
    QApplication &m_cApplication = kalvex::test::GuiApplication();
    QKvMenu m_cMenu;
    QAction m_cSink{QStringLiteral("sink")};
};

} // namespace

TEST_F(QKvMenuOptionBox, EachAddOperationMakesAnItemAndAReferenceAction)
{
    // A checkable action makes a call to its toggle() slot visible as a changed check state.
    m_cSink.setCheckable(true);
    const QIcon cIcon(QPixmap(16, 16));
    // The parent is the sink and not the menu, so adding the action must leave its ownership as it
    // is.
    auto *pGiven = new QKvAction(QStringLiteral("Given"), true, &m_cSink);
    pGiven->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    // One way of adding an entry and what must hold afterwards. Ownership is read from the
    // action's parent, and m_bRunsReceiver tells whether triggering the new action flips the sink.
    struct Case
    {
        const char *m_pWhat;
        std::function<QKvAction *(QKvMenu &)> m_fAdd;
        bool m_bOptionBox;
        const char *m_pShortcut;
        bool m_bOwnedByMenu;
        bool m_bIcon;
        bool m_bRunsReceiver;
    };
    const Case aCases[] = {
        {"an existing action", [&](QKvMenu &m) { m.addAction(pGiven); return pGiven; }, true, "Ctrl+G", false, false, false},
        {"text, no shortcut", [](QKvMenu &m) { return m.addAction(QStringLiteral("Plain"), false); }, false, "", true, false, false},
        {"text with a shortcut", [](QKvMenu &m) { return m.addAction(QStringLiteral("Boxed"), true, QKeySequence(QStringLiteral("Ctrl+B"))); },
         true, "Ctrl+B", true, false, false},
        {"icon and text",
         [&](QKvMenu &m) { return m.addAction(cIcon, QStringLiteral("Icon"), true, QKeySequence(QStringLiteral("Ctrl+I"))); }, true,
         "Ctrl+I", true, true, false},
        {"text and receiver",
         [&](QKvMenu &m) { return m.addAction(QStringLiteral("Run"), &m_cSink, SLOT(toggle()), false, QKeySequence(QStringLiteral("Ctrl+R"))); },
         false, "Ctrl+R", true, false, true},
        {"icon, text and receiver",
         [&](QKvMenu &m) { return m.addAction(cIcon, QStringLiteral("Run icon"), &m_cSink, SLOT(toggle()), true, QKeySequence(QStringLiteral("F5"))); },
         true, "F5", true, true, true},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        QKvAction *pAction = c.m_fAdd(m_cMenu);
        ASSERT_NE(pAction, nullptr);
        // The new entry must come last in three places: the menu's own action list, the reference
        // menu's list and the layout of item widgets.
        EXPECT_EQ(m_cMenu.actions().last(), pAction);
        EXPECT_EQ(m_cMenu.reference()->actions().last(), pAction);
        EXPECT_EQ(ItemLayoutOrder(m_cMenu).last(), pAction);
        EXPECT_EQ(pAction->hasOptionBox(), c.m_bOptionBox);
        EXPECT_EQ(pAction->shortcut(), QKeySequence(QString::fromLatin1(c.m_pShortcut)));
        EXPECT_EQ(pAction->parent() == &m_cMenu, c.m_bOwnedByMenu);
        EXPECT_EQ(!pAction->icon().isNull(), c.m_bIcon);
        QKvMenuItem *pItem = ItemOf(m_cMenu, pAction);
        ASSERT_NE(pItem, nullptr);
        EXPECT_EQ(pItem->parent(), &m_cMenu);
        EXPECT_EQ(pItem->optionBox() != nullptr, c.m_bOptionBox);
        // Earlier cases may have left the sink in either state, so only the change counts. A
        // receiver connected twice would flip it back and fail the check too.
        const bool bWasChecked = m_cSink.isChecked();
        pAction->trigger();
        EXPECT_EQ(m_cSink.isChecked() != bWasChecked, c.m_bRunsReceiver);
    }
    EXPECT_EQ(ItemLayoutOrder(m_cMenu), m_cMenu.actions()) << "one order for items and reference";
    // Adding an action that is already an entry must not make a second one.
    m_cMenu.addAction(pGiven);
    EXPECT_EQ(m_cMenu.actions().count(pGiven), 1) << "an action is one entry";
}

TEST_F(QKvMenuOptionBox, SeparatorsAndSubmenusAreEntriesToo)
{
    QKvAction *pFirst = m_cMenu.addAction(QStringLiteral("First"), true);
    QKvAction *pSeparator = m_cMenu.addSeparator();
    // Inserted ahead of "First" although it is made after the other separator, which gives the
    // order pBetween, pFirst, pSeparator, and then the submenu's entry.
    QKvAction *pBetween = m_cMenu.insertSeparator(pFirst);
    QKvMenu *pSub = m_cMenu.addMenu(QStringLiteral("Sub"));
    ASSERT_EQ(m_cMenu.actions().size(), 4);
    // addMenu() returns the submenu and not its entry, so the entry is taken from the list. The
    // cast checks that it is a QKvAction like the others.
    auto *pSubEntry = qobject_cast<QKvAction *>(m_cMenu.actions()[3]);
    ASSERT_NE(pSubEntry, nullptr);
    EXPECT_EQ(m_cMenu.actions(), QList<QAction *>({pBetween, pFirst, pSeparator, pSubEntry}));
    EXPECT_EQ(ItemLayoutOrder(m_cMenu), m_cMenu.actions());
    for (QKvAction *pAction : {pSeparator, pBetween})
    {
        EXPECT_TRUE(pAction->isSeparator());
        EXPECT_FALSE(pAction->hasOptionBox());
        EXPECT_EQ(pAction->parent(), &m_cMenu);
        EXPECT_EQ(ItemOf(m_cMenu, pAction)->optionBox(), nullptr);
    }
    EXPECT_EQ(pSub->parent(), &m_cMenu);
    EXPECT_EQ(pSub->title(), "Sub");
    EXPECT_EQ(pSubEntry->text(), "Sub");
    EXPECT_EQ(pSubEntry->menu(), pSub);
    EXPECT_FALSE(pSubEntry->hasOptionBox());

    QKvAction cAction(QStringLiteral("Late"), false, nullptr);
    QSignalSpy cCreated(&cAction, &QKvAction::submenuCreated);
    QKvMenu cLate;
    // The action belongs to no menu here; setting a submenu must still announce it, and just once.
    cAction.setMenu(&cLate);
    EXPECT_EQ(cCreated.size(), 1);
    EXPECT_EQ(cAction.menu(), &cLate);
}

// The item goes right before the item of `before` itself, whatever the texts.
TEST_F(QKvMenuOptionBox, InsertingPlacesTheItemRightBeforeItsAction)
{
    QKvAction *pA = m_cMenu.addAction(QStringLiteral("A"));
    QKvAction *pSame1 = m_cMenu.addAction(QStringLiteral("Same"));
    QKvAction *pSame2 = m_cMenu.addAction(QStringLiteral("Same"));
    // Two entries share the text "Same" and the second is the target. A search by text would stop
    // at the first and put X one place too early.
    QKvAction *pX = m_cMenu.insertAction(pSame2, QStringLiteral("X"), true, QKeySequence(QStringLiteral("Ctrl+X")));
    EXPECT_EQ(m_cMenu.actions(), QList<QAction *>({pA, pSame1, pX, pSame2}));
    EXPECT_EQ(ItemLayoutOrder(m_cMenu), m_cMenu.actions()) << "equal texts";
    EXPECT_TRUE(pX->hasOptionBox());
    EXPECT_EQ(pX->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
    // Without the optional arguments the entry has no shortcut.
    EXPECT_TRUE(m_cMenu.insertAction(pA, QStringLiteral("No key"))->shortcut().isEmpty());

    // Has the text of an existing entry but was never added, so it must not count as a match.
    QAction cNowhere(QStringLiteral("A"));
    auto *pGiven = new QKvAction(QStringLiteral("Given"), false, &m_cMenu);
    pGiven->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    m_cMenu.insertAction(&cNowhere, pGiven);
    EXPECT_EQ(m_cMenu.actions().last(), pGiven) << "no entry to go before: at the end";
    EXPECT_EQ(ItemLayoutOrder(m_cMenu), m_cMenu.actions()) << "an unmatched before, even with a text of the menu";
    // Inserting a ready-made action leaves the shortcut it came with.
    EXPECT_EQ(pGiven->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
}

TEST_F(QKvMenuOptionBox, ItemsAreSizedByTheReferenceAndKeepTheirStrip)
{
    QKvAction *pPlain = m_cMenu.addAction(QStringLiteral("Step Level Up"));
    QKvAction *pBoxed = m_cMenu.addAction(QStringLiteral("Add New Subdivision Level"), true);
    ShowMenuWithItems(m_cMenu);
    for (QKvAction *pAction : {pPlain, pBoxed})
    {
        SCOPED_TRACE(pAction->text().toStdString());
        QKvMenuItem *pItem = ItemOf(m_cMenu, pAction);
        const QRect cGeometry = m_cMenu.reference()->actionGeometry(pAction);
        // The reference menu measures the entry, and the item adds 20 pixels of width for the
        // strip on the right: an entry of 150 by 22 gives a hint of 170 by 22. Items with and
        // without an option box follow the same rule.
        EXPECT_EQ(pItem->sizeHint(), QSize(cGeometry.width() + 20, cGeometry.height()));
        EXPECT_EQ(pItem->minimumSizeHint(), pItem->sizeHint());
        // The layout may stretch an item beyond its hint, to the width of the widest entry. The
        // test stops here if the item is narrower, because the pixel loops below rely on a width
        // of at least 20.
        ASSERT_GE(pItem->width(), pItem->sizeHint().width());

        const QImage cPicture = pItem->grab().toImage();
        const QColor cWindow = pItem->palette().color(QPalette::Window);
        const int iWidth = pItem->width();
        bool bStripIsWindow = true;
        for (int y = 0; y < pItem->height(); ++y)
            for (int x = iWidth - 20; x < iWidth; ++x)
            {
                // grab() also paints child widgets, so pixels under the option box belong to the
                // button and are left out of the comparison.
                const bool bUnderBox = pItem->optionBox() && pItem->optionBox()->geometry().contains(x, y);
                if (!bUnderBox && cPicture.pixelColor(x, y) != cWindow)
                    bStripIsWindow = false;
            }
        EXPECT_TRUE(bStripIsWindow) << "the right 20 pixels are filled with the Window colour";
        // The corner pixel serves as the background; a single differing pixel left of the strip is
        // enough to show that something was drawn.
        bool bEntryDrawn = false;
        for (int y = 0; y < pItem->height(); ++y)
            for (int x = 0; x < iWidth - 20; ++x)
                bEntryDrawn |= cPicture.pixelColor(x, y) != cPicture.pixelColor(0, 0);
        EXPECT_TRUE(bEntryDrawn) << "the style drew the entry's text";
    }
    EXPECT_EQ(ItemOf(m_cMenu, pPlain)->optionBox(), nullptr);
    QKvMenuItem *pItem = ItemOf(m_cMenu, pBoxed);
    QToolButton *pBox = pItem->optionBox();
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->size(), QSize(20, 18));
    // The box starts one pixel inside the strip: in an item 170 wide the strip begins at 150 and
    // the box at 151. Its height is placed by whole-number division, so an item 22 high puts it at
    // y = 1.
    EXPECT_EQ(pBox->pos(), QPoint(pItem->width() - 19, (pItem->height() - 20) / 2));
    EXPECT_EQ(pBox->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(pBox->autoRaise());
    EXPECT_TRUE(pBox->isVisible());
}

TEST_F(QKvMenuOptionBox, TheOptionBoxReportsAndTriggersNothing)
{
    QKvAction *pBoxed = m_cMenu.addAction(QStringLiteral("Subdivide"), true);
    ShowMenuWithItems(m_cMenu);
    // The action and the menu are both watched for both signals, as the click must reach
    // optionBoxActivated on each and triggered on neither.
    QSignalSpy cActionOptions(pBoxed, &QKvAction::optionBoxActivated);
    QSignalSpy cMenuOptions(&m_cMenu, &QKvMenu::optionBoxActivated);
    QSignalSpy cTriggered(pBoxed, &QAction::triggered);
    QSignalSpy cMenuTriggered(&m_cMenu, &QMenu::triggered);
    QTest::mouseClick(ItemOf(m_cMenu, pBoxed)->optionBox(), Qt::LeftButton);
    EXPECT_EQ(cActionOptions.size(), 1);
    ASSERT_EQ(cMenuOptions.size(), 1);
    // The menu's signal carries the action whose box was clicked, so one connection to the menu
    // can serve all its entries.
    EXPECT_EQ(cMenuOptions[0][0].value<QAction *>(), pBoxed);
    EXPECT_EQ(cTriggered.size(), 0);
    EXPECT_EQ(cMenuTriggered.size(), 0);
    EXPECT_FALSE(m_cMenu.isVisible()) << "the menu makes way for the options";
}

TEST_F(QKvMenuOptionBox, PressAndReleaseTriggerTheEntryAndHideTheMenu)
{
    QKvAction *pPlain = m_cMenu.addAction(QStringLiteral("Step Level Up"));
    QKvAction *pOther = m_cMenu.addAction(QStringLiteral("Other"), true);
    ShowMenuWithItems(m_cMenu);
    ASSERT_TRUE(m_cMenu.isVisible());
    QSignalSpy cTriggered(pPlain, &QAction::triggered);
    QSignalSpy cMenuTriggered(&m_cMenu, &QMenu::triggered);
    QKvMenuItem *pItem = ItemOf(m_cMenu, pPlain);
    // The point lies near the left edge, away from the strip with the option box. The press alone
    // only sets the pressed state; the action runs on release.
    QTest::mousePress(pItem, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    EXPECT_TRUE(pItem->state() & QKvMenuItem::s_iPressed);
    EXPECT_EQ(cTriggered.size(), 0);
    QTest::mouseRelease(pItem, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    EXPECT_EQ(cTriggered.size(), 1);
    EXPECT_FALSE(pItem->state() & QKvMenuItem::s_iPressed);
    EXPECT_FALSE(m_cMenu.isVisible());
    // The reference menu announces it through the menu.
    ASSERT_EQ(cMenuTriggered.size(), 1);
    EXPECT_EQ(cMenuTriggered[0][0].value<QAction *>(), pPlain);
    // Triggering without the mouse, while the menu is already hidden, must reach the menu's signal
    // as well.
    pOther->trigger();
    ASSERT_EQ(cMenuTriggered.size(), 2);
    EXPECT_EQ(cMenuTriggered[1][0].value<QAction *>(), pOther);
}

TEST_F(QKvMenuOptionBox, AChangedActionUpdatesItsItem)
{
    QKvAction *pAction = m_cMenu.addAction(QStringLiteral("Recreate Level UVs"));
    QKvMenuItem *pItem = ItemOf(m_cMenu, pAction);
    EXPECT_TRUE(pItem->isEnabled());
    // The item is never told directly; it has to follow the change of its action, in both
    // directions.
    pAction->setEnabled(false);
    EXPECT_FALSE(pItem->isEnabled());
    pAction->setEnabled(true);
    EXPECT_TRUE(pItem->isEnabled());
    auto *pLate = new QKvAction(QStringLiteral("Off"), false, &m_cMenu);
    // Disabled before the action joins the menu, so no later change would tell the item. It has to
    // take over the state when it is made.
    pLate->setEnabled(false);
    m_cMenu.addAction(pLate);
    EXPECT_FALSE(ItemOf(m_cMenu, pLate)->isEnabled()) << "an action disabled before it joined";
}

TEST_F(QKvMenuOptionBox, HoveringAnEntryWithASubmenuOpensItAfterTheStylesDelay)
{
    QKvAction *pPlain = m_cMenu.addAction(QStringLiteral("Plain"));
    QKvMenu *pSub = m_cMenu.addMenu(QStringLiteral("Sub"));
    pSub->addAction(QStringLiteral("Inner"));
    ShowMenuWithItems(m_cMenu);
    QKvMenuItem *pSubItem = ItemOf(m_cMenu, m_cMenu.actions()[1]);
    QKvMenuItem *pPlainItem = ItemOf(m_cMenu, pPlain);
    // The delay is asked of the style for this menu, so the waits below hold whatever style runs
    // the test.
    const int iDelay = m_cMenu.style()->styleHint(QStyle::SH_Menu_SubMenuPopupDelay, nullptr, &m_cMenu);

    // Enter and leave events are sent by hand, so hovering doesn't depend on where the real
    // pointer is.
    auto Enter = [](QWidget *pWidget) {
        QEnterEvent cEnter(QPointF(5, 5), pWidget->mapToGlobal(QPointF(5, 5)), pWidget->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(pWidget, &cEnter);
    };
    auto Leave = [](QWidget *pWidget) {
        QEvent cLeave(QEvent::Leave);
        QCoreApplication::sendEvent(pWidget, &cLeave);
    };
    Enter(pPlainItem);
    EXPECT_TRUE(pPlainItem->state() & QKvMenuItem::s_iHovered);
    // The timer runs only for entries with a submenu, although the hovered state is set for plain
    // ones too.
    EXPECT_FALSE(pPlainItem->hoverTimer()->isActive()) << "no submenu to open";
    Leave(pPlainItem);
    EXPECT_FALSE(pPlainItem->state() & QKvMenuItem::s_iHovered);

    // Left again before the delay: nothing opens.
    Enter(pSubItem);
    EXPECT_TRUE(pSubItem->hoverTimer()->isActive());
    EXPECT_EQ(pSubItem->hoverTimer()->interval(), iDelay);
    Leave(pSubItem);
    EXPECT_FALSE(pSubItem->hoverTimer()->isActive());
    // Waits a little past the delay, so that a timer left running would have opened the submenu by
    // now.
    QTest::qWait(iDelay + 50);
    EXPECT_FALSE(pSub->isVisible());

    Enter(pSubItem);
    // Returns as soon as the submenu shows; the two extra seconds are only the limit for a slow
    // machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pSub->isVisible(); }, iDelay + 2000));
    // Only the horizontal place is checked: the submenu must not begin left of its entry's left
    // edge.
    EXPECT_EQ(pSub->geometry().topLeft().x() >= pSubItem->mapToGlobal(QPoint(0, 0)).x(), true) << "beside the entry";
    // Closes the submenu, so that no pop-up is still open when the fixture destroys the menus.
    pSub->hide();
}
