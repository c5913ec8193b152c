// The reorderable tree widget on the X server: a real middle-button drag, made with xdotool
// (the drag's own event loop reads the server's events, not synthetic ones), and the
// one-depth selection with the mouse. The pictures stay in the build folder.
#include "gui/widgets/QKvTreeWidget.h"

#include "GuiApplication.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace kalvex::test;

// Builds a small tree with two children under Beta, drags Beta 2 out to the top level and then
// checks the selection rule on the changed tree. All pointer positions are worked out before the
// drag and handed to one xdotool process, which runs while the test's event loop serves the drag.
// A timer takes pictures in the meantime, and two spies record the two forms of the itemMoved
// signal. The selection part uses QTest clicks, as no drag loop is involved there.
TEST(TreeWidgetOnScreen, MiddleButtonDragMovesAChildBelowTheFirstRow)
{
    GuiApplication();
    const QString sXdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (sXdotool.isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    const QString sFolder = QStringLiteral(KALVEX_TEST_OUTPUT);
    QDir().mkpath(sFolder);

    QKvTreeWidget cTree;
    cTree.setSelectionMode(QAbstractItemView::ExtendedSelection);
    cTree.setHeaderLabels({QStringLiteral("Layers")});
    auto *pAlpha = new QTreeWidgetItem(&cTree, {QStringLiteral("Alpha")});
    auto *pBeta = new QTreeWidgetItem(&cTree, {QStringLiteral("Beta")});
    auto *pBeta1 = new QTreeWidgetItem(pBeta, {QStringLiteral("Beta 1")});
    auto *pBeta2 = new QTreeWidgetItem(pBeta, {QStringLiteral("Beta 2")});
    auto *pGamma = new QTreeWidgetItem(&cTree, {QStringLiteral("Gamma")});
    // A fixed row height of 24 pixels is what makes the vertical offsets 12 and 21 used below
    // meaningful.
    for (QTreeWidgetItem *pItem : {pAlpha, pBeta, pBeta1, pBeta2, pGamma})
        pItem->setSizeHint(0, QSize(80, 24));
    // The children need visible rows before the drag, because visualItemRect gives an empty
    // rectangle for an item under a collapsed parent.
    cTree.expandAll();
    cTree.setGeometry(120, 120, 320, 260);
    cTree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cTree));
    QTest::qWait(200);

    // itemMoved has two overloads, so qOverload picks the one meant; this one carries the item and
    // its new index, the next one the item, its neighbour and a flag.
    QSignalSpy cMovedAt(&cTree, qOverload<QTreeWidgetItem *, int>(&QKvTreeWidget::itemMoved));
    QSignalSpy cMovedNext(&cTree, qOverload<QTreeWidgetItem *, QTreeWidgetItem *, bool>(&QKvTreeWidget::itemMoved));
    // Beta 1 is selected but the drag starts on Beta 2. The checks below expect Beta 2 alone to
    // move, so the pressed row counts and not the selection.
    pBeta1->setSelected(true);

    // Grabs while the drag runs; the last one before the drop shows the line.
    QImage cDuring;
    QTimer cGrabber;
    QObject::connect(&cGrabber, &QTimer::timeout, [&] { cDuring = cTree.grab().toImage(); });
    // Stopping at the move keeps the last picture taken before it; a later tick would overwrite
    // cDuring with the finished tree.
    QObject::connect(&cTree, qOverload<QTreeWidgetItem *, int>(&QKvTreeWidget::itemMoved), [&] { cGrabber.stop(); });
    cGrabber.start(100);

    const auto Global = [&](const QTreeWidgetItem *pItem, int iDown) {
        const QRect cRow = cTree.visualItemRect(pItem);
        return cTree.viewport()->mapToGlobal(QPoint(cRow.left() + 30, cRow.top() + iDown));
    };
    const QPoint cFrom = Global(pBeta2, 12);
    const QPoint cOver = Global(pAlpha, 12);
    const QPoint cBelow = Global(pAlpha, 21); // lower quarter of a 24-pixel row: (t + 18, t + 24]
    const auto At = [](const QPoint &p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
    QStringList aArguments;
    // Press on Beta 2, a short pull upwards, then the middle of Alpha and last its lower quarter.
    // The moves of one pixel give the drag further events at nearly the same place, and the sleeps
    // give it time to handle them before the release.
    aArguments << QStringLiteral("mousemove") << At(cFrom) << QStringLiteral("sleep") << QStringLiteral("0.3")
               << QStringLiteral("mousedown") << QStringLiteral("2") << QStringLiteral("sleep") << QStringLiteral("0.3")
               << QStringLiteral("mousemove") << At(cFrom + QPoint(0, -4)) << QStringLiteral("sleep")
               << QStringLiteral("0.2") << QStringLiteral("mousemove") << At(cOver) << QStringLiteral("sleep")
               << QStringLiteral("0.3") << QStringLiteral("mousemove") << At(cOver + QPoint(0, 1))
               << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mousemove") << At(cBelow)
               << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mousemove")
               << At(cBelow + QPoint(1, 0)) << QStringLiteral("sleep") << QStringLiteral("0.3")
               << QStringLiteral("mousemove") << At(cBelow + QPoint(2, 0)) << QStringLiteral("sleep") << QStringLiteral("0.5")
               << QStringLiteral("mouseup") << QStringLiteral("2");
    QProcess cMouse;
    // The process must not block this thread, or the tree could not handle the events that xdotool
    // causes.
    cMouse.start(sXdotool, aArguments);
    ASSERT_TRUE(cMouse.waitForStarted());
    // Both conditions matter: the move has been reported, and xdotool has finished, so no more of
    // its events are being sent when the clicks below begin.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cMouse.state() == QProcess::NotRunning && cMovedNext.count() > 0; }, 15000));
    // Needed when the wait ran out without a move, as the slot above has then not stopped the
    // timer.
    cGrabber.stop();
    if (!cDuring.isNull())
        cDuring.save(sFolder + QStringLiteral("/tree-during-drag.png"));

    ASSERT_EQ(cMovedAt.count(), 1);
    EXPECT_EQ(cMovedAt[0][0].value<QTreeWidgetItem *>(), pBeta2);
    // Alpha has index 0, so a drop below it puts the item at top-level index 1.
    EXPECT_EQ(cMovedAt[0][1].toInt(), 1);
    ASSERT_EQ(cMovedNext.count(), 1);
    EXPECT_EQ(cMovedNext[0][1].value<QTreeWidgetItem *>(), pAlpha);
    EXPECT_TRUE(cMovedNext[0][2].toBool());
    EXPECT_EQ(cTree.topLevelItem(1), pBeta2);
    EXPECT_EQ(pBeta->childCount(), 1);
    QTest::qWait(50);
    EXPECT_TRUE(cTree.grab().save(sFolder + QStringLiteral("/tree-after-drag.png")));

    // A top-level row, then Ctrl and a child: the child stays unselected.
    QTest::mouseClick(cTree.viewport(), Qt::LeftButton, {}, cTree.visualItemRect(pGamma).center());
    QTest::mouseClick(cTree.viewport(), Qt::LeftButton, Qt::ControlModifier, cTree.visualItemRect(pBeta1).center());
    EXPECT_EQ(cTree.selectedItems(), QList<QTreeWidgetItem *>{pGamma});
}
