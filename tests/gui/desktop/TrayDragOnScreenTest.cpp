// A stamp tray on the X server as a user drives it with xdotool: the tool tip a second after
// the pointer rested on a button, and a middle-button drag that reorders the stamps through
// the window system's own drag loop.
#include "gui/widgets/MTray.h"
#include "gui/widgets/QTrayItem.h"
#include "gui/widgets/StampItem.h"
#include "gui/widgets/TrayItemList.h"
#include "support/ServiceFixture.h"

#include "GuiApplication.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QToolTip>

#include <gtest/gtest.h>

using namespace kalvex;

// Fills a tray with four stamps, OFF and three coloured pictures, and checks it in two phases that
// share one pointer. The first phase leaves the pointer resting on the blue stamp and the second
// presses the button right there, so their order matters. Widget positions are turned into screen
// coordinates for xdotool. The new order is read back twice, from the tray's items and from the
// buttons shown for them. Without xdotool the test is skipped before a window is made.
TEST(TrayDragDropOnScreen, ToolTipAfterASecondAndAMiddleDragReorders)
{
    test::GuiApplication();
    const QString sXdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (sXdotool.isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    const QString sFolder = QStringLiteral(KALVEX_TEST_OUTPUT);
    QDir().mkpath(sFolder);
    test::ServiceFixture cServices;
    QTemporaryDir cPictures;
    GUI::MTray cTray(nullptr, QStringLiteral("Unsaved on-screen stamps"), QStringLiteral("Stamp"));
    cTray.AddItem(new GUI::StampItem(QStringLiteral("OFF"), QString()));
    for (const char *pColour : {"blue", "green", "red"})
    {
        QImage cPicture(32, 32, QImage::Format_RGB32);
        cPicture.fill(QColor(QLatin1String(pColour)));
        const QString sFile = cPictures.filePath(QStringLiteral("%1.png").arg(QLatin1String(pColour)));
        // Names() later reduces this path to its base name, so blue.png reads as "blue", while OFF
        // has no folder or suffix to lose.
        ASSERT_TRUE(cPicture.save(sFile));
        cTray.AddItem(new GUI::StampItem(sFile, sFile));
    }
    cTray.move(60, 60);
    cTray.resize(360, 70);
    cTray.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cTray));
    QTest::qWait(300);
    const auto Names = [&] {
        QStringList aNames;
        for (const GUI::TrayItem *pItem : cTray.Items())
            aNames << QFileInfo(pItem->Name()).baseName();
        return aNames.join(QLatin1Char(' '));
    };
    ASSERT_EQ(Names(), "OFF blue green red");
    const QList<GUI::QTrayItem *> aButtons = cTray.ItemList()->Buttons();
    // xdotool takes absolute screen positions, hence mapToGlobal. iRight shifts the point sideways
    // from the middle: on a button 40 pixels wide, -6 gives x = 14.
    const auto Centre = [](const GUI::QTrayItem *pButton, int iRight = 0) {
        const QPoint cAt = pButton->mapToGlobal(QPoint(pButton->width() / 2 + iRight, pButton->height() / 2));
        return QStringList{QString::number(cAt.x()), QString::number(cAt.y())};
    };

    // Resting on the first stamp: nothing at once, its path after a second.
    QProcess::execute(sXdotool, QStringList{QStringLiteral("mousemove")} + Centre(aButtons[1], -6));
    QTest::qWait(300);
    // A move of one pixel inside the same button. The tip must still be hidden 400 ms later and
    // then appear within another 1500 ms.
    QProcess::execute(sXdotool, QStringList{QStringLiteral("mousemove")} + Centre(aButtons[1], -5));
    QTest::qWait(400);
    EXPECT_FALSE(QToolTip::isVisible());
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 1500));
    EXPECT_EQ(QFileInfo(QToolTip::text()).fileName(), "blue.png");
    // The whole screen is grabbed because a tool tip is a window of its own, which a grab of the
    // tray would miss.
    cTray.screen()->grabWindow(0).save(sFolder + QStringLiteral("/tray-tooltip.png"));

    // The middle button carries the first stamp to the right half of the third.
    QStringList aDrag;
    aDrag << QStringLiteral("mousedown") << QStringLiteral("2") << QStringLiteral("sleep") << QStringLiteral("0.3");
    // The offsets from the third stamp's centre run -63, -38, -13 and 12, so the pointer comes in
    // from the left and ends in the right half.
    for (int iStep = 1; iStep <= 4; ++iStep)
        aDrag << QStringLiteral("mousemove") << Centre(aButtons[3], 12 - (4 - iStep) * 25) << QStringLiteral("sleep")
              << QStringLiteral("0.2");
    aDrag << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mouseup") << QStringLiteral("2");
    QProcess cMouse;
    // Started without blocking, unlike the moves above: the drag needs this thread's event loop,
    // which qWaitFor below keeps running while xdotool works.
    cMouse.start(sXdotool, aDrag);
    ASSERT_TRUE(cMouse.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return cMouse.state() == QProcess::NotRunning && Names() == "OFF green red blue"; },
                                15000))
        << Names().toStdString();
    QTest::qWait(300);
    QStringList aShown;
    // The buttons are asked for again, since aButtons is a copy of the list from before the drag.
    for (const GUI::QTrayItem *pButton : cTray.ItemList()->Buttons())
        aShown << QFileInfo(pButton->objectName()).baseName();
    EXPECT_EQ(aShown.join(QLatin1Char(' ')), "OFF green red blue") << "the buttons follow the order";
    cTray.screen()->grabWindow(0).save(sFolder + QStringLiteral("/tray-after-drag.png"));
}
