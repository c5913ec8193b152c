// Menus whose entries are rows with an optional option box.
#include "gui/GuiApplication.h"
#include "gui/QKvMenuItemOf.h"
#include "gui/widgets/QKvAction.h"
#include "gui/widgets/QKvMenu.h"
#include "gui/widgets/QKvMenuItem.h"

#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using kalvex::test::ItemOf;
TEST(QKvMenu, RowsTriggerTheirActionsAndReportTheirOptionBoxes)
{
    // The application must exist before the menu, which is a widget.
    kalvex::test::GuiApplication();
    QKvMenu cMenu;
    QKvAction *pWithBox = cMenu.addAction(QStringLiteral("Subdivide"), true, QKeySequence(QStringLiteral("Ctrl+D")));
    QKvAction *pPlain = cMenu.addAction(QStringLiteral("Step Up"), false);
    // Inserted before the first entry, so it leads the list although it was made last.
    QKvAction *pFirst = cMenu.insertAction(pWithBox, QStringLiteral("First"), false);
    EXPECT_EQ(cMenu.actions(), QList<QAction *>({pFirst, pWithBox, pPlain}));
    EXPECT_EQ(pWithBox->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    // An entry added without a key sequence must have an empty shortcut.
    EXPECT_TRUE(pPlain->shortcut().isEmpty());

    // The menu is never shown in this test, so items and option boxes must exist as soon as their
    // entries are added.
    QKvMenuItem *pRow = ItemOf(cMenu, pWithBox);
    ASSERT_NE(pRow, nullptr);
    ASSERT_NE(pRow->optionBox(), nullptr);
    EXPECT_EQ(pRow->optionBox()->size(), QSize(20, 18));
    EXPECT_TRUE(pRow->optionBox()->autoRaise());
    ASSERT_NE(ItemOf(cMenu, pPlain), nullptr);
    EXPECT_EQ(ItemOf(cMenu, pPlain)->optionBox(), nullptr);

    QList<QAction *> aTriggered;
    QList<QAction *> aOptions;
    QObject::connect(&cMenu, &QMenu::triggered, [&](QAction *pAction) { aTriggered << pAction; });
    QObject::connect(&cMenu, &QKvMenu::optionBoxActivated, [&](QAction *pAction) { aOptions << pAction; });
    // click() runs the button's own signal without mouse events or a visible menu.
    pRow->optionBox()->click();
    EXPECT_EQ(aOptions, QList<QAction *>({pWithBox}));
    EXPECT_TRUE(aTriggered.isEmpty()) << "the option box does not run the entry";
    pWithBox->trigger();
    // Still a single entry: the list holds just the direct trigger, with nothing from the earlier
    // click on the box.
    EXPECT_EQ(aTriggered, QList<QAction *>({pWithBox}));
}
