// Menus whose entries are rows with an optional option box.
#include "gui/GuiApplication.h"
#include "gui/widgets/QKvAction.h"
#include "gui/widgets/QKvMenu.h"
#include "gui/widgets/QKvMenuItem.h"

#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

TEST(QKvMenu, RowsTriggerTheirActionsAndReportTheirOptionBoxes)
{
    kalvex::test::GuiApplication();
    QKvMenu cMenu;
    QKvAction *pWithBox = cMenu.AddAction(QStringLiteral("Subdivide"), true, QKeySequence(QStringLiteral("Ctrl+D")));
    QKvAction *pPlain = cMenu.AddAction(QStringLiteral("Step Up"), false);
    QKvAction *pFirst = cMenu.InsertAction(pWithBox, QStringLiteral("First"), false);
    EXPECT_EQ(cMenu.Actions(), QList<QKvAction *>({pFirst, pWithBox, pPlain}));
    EXPECT_EQ(pWithBox->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    EXPECT_TRUE(pPlain->shortcut().isEmpty());

    QKvMenuItem *pRow = pWithBox->RowIn(&cMenu);
    ASSERT_NE(pRow, nullptr);
    ASSERT_NE(pRow->OptionBox(), nullptr);
    EXPECT_EQ(pRow->OptionBox()->size(), QSize(20, 18));
    EXPECT_TRUE(pRow->OptionBox()->autoRaise());
    ASSERT_NE(pPlain->RowIn(&cMenu), nullptr);
    EXPECT_EQ(pPlain->RowIn(&cMenu)->OptionBox(), nullptr);

    QList<QAction *> aTriggered;
    QList<QAction *> aOptions;
    QObject::connect(&cMenu, &QMenu::triggered, [&](QAction *pAction) { aTriggered << pAction; });
    QObject::connect(&cMenu, &QKvMenu::optionBoxActivated, [&](QAction *pAction) { aOptions << pAction; });
    pRow->OptionBox()->click();
    EXPECT_EQ(aOptions, QList<QAction *>({pWithBox}));
    EXPECT_TRUE(aTriggered.isEmpty()) << "the option box does not run the entry";
    emit pRow->triggered();
    EXPECT_EQ(aTriggered, QList<QAction *>({pWithBox}));
}
