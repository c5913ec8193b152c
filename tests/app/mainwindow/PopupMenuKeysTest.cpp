// The menus whose entries carry option boxes, worked with the real keyboard as any menu: the
// Mesh menu of the menu bar (arrows, Home, Return, Escape, Left and Right to the neighbouring
// menus) and a pop-up menu with a submenu (Right and Left into and out of it, an entry's
// letter). What the X server shows of the current entry is read back.
#include "PanelsOnScreen.h"

#include "Geometry.h"
#include "Kernel.h"
#include "Scene.h"
#include "gui/widgets/QKvAction.h"
#include "gui/widgets/QKvMenu.h"
#include "gui/widgets/QKvMenuItem.h"

#include <QtGui/QAction>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

using PopupMenuKeys = PanelsOnScreen;

/// The entry's text of the menu's current item, or empty.
QString Current(const QKvMenu &cMenu)
{
    return cMenu.currentItem() ? cMenu.currentItem()->action()->text() : QString();
}

/// How the X server shows the item: the mean grey of its pixels.
int Shade(const QKvMenuItem &cItem)
{
    const QImage cPicture = ScreenPicture(cItem);
    qint64 iSum = 0;
    for (int y = 0; y < cPicture.height(); ++y)
        for (int x = 0; x < cPicture.width(); ++x)
            iSum += qGray(cPicture.pixel(x, y));
    return int(iSum / std::max<qint64>(1, qint64(cPicture.width()) * cPicture.height()));
}

QKvMenuItem *ItemOf(const QKvMenu &cMenu, const QString &sText)
{
    for (QKvMenuItem *pItem : cMenu.findChildren<QKvMenuItem *>(Qt::FindDirectChildrenOnly))
        if (pItem->action()->text() == sText)
            return pItem;
    return nullptr;
}

} // namespace

TEST_F(PopupMenuKeys, TheMeshMenuOfTheMenuBarAnswersTheKeys)
{
    QString sReason;
    if (!OpenOnScreen(sReason))
        GTEST_SKIP() << qPrintable(sReason);
    ASSERT_TRUE(ImportThroughMenu("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n"));
    Geometry *pGeometry = Kernel()->Scene()->Geometry(0);
    ASSERT_NE(pGeometry, nullptr);
    const unsigned iLevelsBefore = pGeometry->LevelCount();
    Settle(300);

    auto *pMesh = qobject_cast<QKvMenu *>(OpenTopMenu(QStringLiteral("Mesh")));
    ASSERT_NE(pMesh, nullptr);
    const QList<QAction *> aEntries = pMesh->actions();
    QStringList aReachable;
    for (QAction *pEntry : aEntries)
        if (!pEntry->isSeparator() && pEntry->isVisible() && pEntry->isEnabled())
            aReachable << pEntry->text();
    ASSERT_GE(aReachable.size(), 3);
    const QString sFirst = aReachable.first();
    QKvMenuItem *pFirstItem = ItemOf(*pMesh, sFirst);
    ASSERT_NE(pFirstItem, nullptr);
    const int iPlain = Shade(*pFirstItem);

    const struct
    {
        QStringList m_aKeys;
        QString m_sCurrent;
    } aSteps[] = {
        {{QStringLiteral("Down")}, sFirst},
        {{QStringLiteral("Down"), QStringLiteral("Down")}, aReachable[2]},
        {{QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Up")}, aReachable.last()}, // round past the first
        {{QStringLiteral("Home")}, sFirst},
    };
    for (const auto &cStep : aSteps)
    {
        SCOPED_TRACE(cStep.m_aKeys.join(QLatin1Char(' ')).toStdString());
        Keys(cStep.m_aKeys);
        EXPECT_EQ(Current(*pMesh), cStep.m_sCurrent);
    }
    EXPECT_GT(std::abs(Shade(*pFirstItem) - iPlain), 8) << "the current entry is drawn as chosen";

    // Return chooses it: a level is added and the menu closes.
    Keys({QStringLiteral("Return")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pMesh->isVisible(); }, 2000));
    EXPECT_EQ(pGeometry->LevelCount(), iLevelsBefore + 1) << "\"" << qPrintable(sFirst) << "\" ran";

    // Right and Left walk the menu bar; Escape closes the menu.
    ASSERT_NE(OpenTopMenu(QStringLiteral("Mesh")), nullptr);
    QMenu *pCurves = TopMenu(QStringLiteral("Curves"));
    Keys({QStringLiteral("Right")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return pCurves->isVisible() && !pMesh->isVisible(); }, 2000));
    Keys({QStringLiteral("Left")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return pMesh->isVisible() && !pCurves->isVisible(); }, 2000));
    Keys({QStringLiteral("Escape")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pMesh->isVisible(); }, 2000));
    EXPECT_EQ(pGeometry->LevelCount(), iLevelsBefore + 1) << "walking and closing ran nothing";
}

TEST_F(PopupMenuKeys, APopupMenuGoesIntoAndOutOfItsSubmenuAndTakesAnEntrysLetter)
{
    QString sReason;
    if (!OpenOnScreen(sReason))
        GTEST_SKIP() << qPrintable(sReason);
    QKvMenu cMenu(m_pWindow.get());
    QKvAction *pOne = cMenu.addAction(QStringLiteral("One"), true);
    QKvAction *pTwo = cMenu.addAction(QStringLiteral("&Two"));
    cMenu.addSeparator();
    cMenu.addAction(QStringLiteral("Three"))->setEnabled(false);
    QKvMenu *pMore = cMenu.addMenu(QStringLiteral("More"));
    pMore->addAction(QStringLiteral("Inner A"));
    QKvAction *pInnerB = pMore->addAction(QStringLiteral("Inner B"));
    QSignalSpy cOne(pOne, &QAction::triggered), cTwo(pTwo, &QAction::triggered), cInnerB(pInnerB, &QAction::triggered);

    const auto PopUp = [&] {
        cMenu.popup(m_pWindow->mapToGlobal(QPoint(300, 200)));
        return QTest::qWaitForWindowExposed(&cMenu);
    };
    ASSERT_TRUE(PopUp());
    Settle(300);
    // Up from no entry goes to the last one, over the disabled entry and the separator.
    Keys({QStringLiteral("Up")});
    EXPECT_EQ(Current(cMenu), QStringLiteral("More"));
    Keys({QStringLiteral("Right")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return pMore->isVisible(); }, 2000)) << "Right opens the submenu";
    EXPECT_EQ(Current(*pMore), QStringLiteral("Inner A"));
    Keys({QStringLiteral("Down")});
    EXPECT_EQ(Current(*pMore), QStringLiteral("Inner B"));
    Keys({QStringLiteral("Left")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pMore->isVisible(); }, 2000)) << "Left closes the submenu";
    EXPECT_TRUE(cMenu.isVisible()) << "and only it";
    Keys({QStringLiteral("Return"), QStringLiteral("Down"), QStringLiteral("Return")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !cMenu.isVisible(); }, 2000)) << "a choice closes both menus";
    EXPECT_EQ(cInnerB.count(), 1);

    ASSERT_TRUE(PopUp());
    Settle(300);
    Keys({QStringLiteral("t")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !cMenu.isVisible(); }, 2000));
    EXPECT_EQ(cTwo.count(), 1) << "the & letter chose its entry";

    ASSERT_TRUE(PopUp());
    Settle(300);
    Keys({QStringLiteral("Down"), QStringLiteral("Escape")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !cMenu.isVisible(); }, 2000));
    EXPECT_EQ(cOne.count(), 0) << "Escape chooses nothing";
}
