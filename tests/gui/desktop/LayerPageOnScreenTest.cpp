// The paint layer page on the X server, used as a user would: a layer dragged with the real
// mouse (xdotool; the drag's own event loop reads the server's events, not synthetic ones)
// onto the middle of another layer, and "Multiply" picked in the blend-mode box with the
// keyboard. Pictures of the page, of the drop indicator during the drag and of the page
// afterwards stay in the build folder for a person to look at.
#include "gui/layers/LayerView.h"
#include "gui/layers/LayerWidget.h"

#include "FakeBlendModes.h"
#include "GuiApplication.h"
#include "LayerRows.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

TEST(LayerPageOnScreen, ALayerDraggedOntoAnotherAndAModePickedWithTheKeyboard)
{
    GuiApplication();
    const QString sXdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (sXdotool.isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    const QString sPrevious = QDir::currentPath();
    QDir::setCurrent(QStringLiteral(KALVEX_ICON_HOME)); // the program's "Icons" folder
    const QString sFolder = QStringLiteral(KALVEX_TEST_OUTPUT);
    QDir().mkpath(sFolder);
    const PoolClass cPools;

    LayerModel cPaint(LayerModel::SystemPaint);
    const QModelIndex cDiffuse = AppendRow(cPaint, QModelIndex(), KindChannel, QStringLiteral("Diffuse"),
                                           QStringLiteral("Icons/triOpen.png"));
    const QModelIndex cLayer = AppendRow(cPaint, cDiffuse, KindLayer, QStringLiteral("Paint Layer 1"), QString());
    AppendRow(cPaint, cLayer, KindMask, QStringLiteral("Mask 1"), QString());
    AppendRow(cPaint, cLayer, KindMask, QStringLiteral("Mask 2"), QString());
    const QModelIndex cPlain = AppendRow(cPaint, cDiffuse, KindLayer, QStringLiteral("Paint Layer 2"), QString());
    const QModelIndex cBump = AppendRow(cPaint, QModelIndex(), KindChannel, QStringLiteral("Bump"),
                                        QStringLiteral("Icons/triOpen.png"));
    const QModelIndex cDents = AppendRow(cPaint, cBump, KindLayer, QStringLiteral("Dents"), QString());

    LayerWidget cPage(&cPaint);
    LayerView &cView = *cPage.form().view;
    cView.expandAll();
    cPage.resize(420, 330);
    cPage.move(60, 60);
    cPage.show();
    cPage.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cPage));
    QTest::qWait(200);
    EXPECT_TRUE(cPage.grab().save(sFolder + QStringLiteral("/layer-page.png")));

    cView.selectIndex(cPlain);

    // The real drag: press on the selected layer's name, move onto the middle of another layer.
    QSignalSpy cDrops(&cView, &LayerView::dropItemEvent);
    // Grabs while the drag runs; the last one before the drop shows the indicator.
    QImage cDuring;
    QTimer cGrabber;
    QObject::connect(&cGrabber, &QTimer::timeout, [&] { cDuring = cView.grab().toImage(); });
    QObject::connect(&cView, &LayerView::dropItemEvent, [&] { cGrabber.stop(); });
    cGrabber.start(100);
    const auto Global = [&](const QModelIndex &cRow, int iDown) {
        const QRect cRect = cView.visualRect(cRow);
        return cView.viewport()->mapToGlobal(QPoint(cRect.left() + 40, cRect.top() + iDown));
    };
    const QPoint cFrom = Global(cPlain, 22);
    const QPoint cOnto = Global(cDents, 15);
    const auto At = [](const QPoint &p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
    QStringList aArguments;
    aArguments << QStringLiteral("mousemove") << At(cFrom) << QStringLiteral("sleep") << QStringLiteral("0.3")
               << QStringLiteral("mousedown") << QStringLiteral("1") << QStringLiteral("sleep") << QStringLiteral("0.3")
               // Two moves over the pressed row: the view only takes moves over selected rows, the
               // first readies the drag and the second, past the drag distance, starts it.
               << QStringLiteral("mousemove") << At(cFrom + QPoint(0, -4)) << QStringLiteral("sleep")
               << QStringLiteral("0.3") << QStringLiteral("mousemove") << At(cFrom + QPoint(0, -20))
               << QStringLiteral("sleep") << QStringLiteral("0.3");
    for (int iStep = 1; iStep <= 6; ++iStep)
        aArguments << QStringLiteral("mousemove") << At(cFrom + (cOnto - cFrom) * iStep / 6) << QStringLiteral("sleep")
                   << QStringLiteral("0.2");
    aArguments << QStringLiteral("mousemove") << At(cOnto + QPoint(1, 0)) << QStringLiteral("sleep")
               << QStringLiteral("0.4") << QStringLiteral("mouseup") << QStringLiteral("1");
    QProcess cMouse;
    cMouse.start(sXdotool, aArguments);
    ASSERT_TRUE(cMouse.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return cMouse.state() == QProcess::NotRunning && cDrops.count() > 0; }, 15000));
    cGrabber.stop();
    if (!cDuring.isNull())
        cDuring.save(sFolder + QStringLiteral("/layer-page-during-drag.png"));
    ASSERT_EQ(cDrops.count(), 1);
    EXPECT_EQ(cDrops[0][0].toModelIndex(), cDents);
    EXPECT_EQ(cDrops[0][1].toInt(), int(LayerView::DropOnItem));

    // "Multiply" by the keyboard: two steps down from "Normal", past the separator.
    QSignalSpy cModes(&cPage, qOverload<const QString &>(&LayerWidget::modeChanged));
    QComboBox &cBox = *cPage.form().modeBox;
    cView.selectIndex(cDents);
    cBox.setFocus();
    QTest::keyClick(&cBox, Qt::Key_Down);
    QTest::keyClick(&cBox, Qt::Key_Down);
    EXPECT_EQ(cBox.currentData().toString(), QStringLiteral("Multiply"));
    ASSERT_FALSE(cModes.isEmpty());
    EXPECT_EQ(cModes.last()[0].toString(), QStringLiteral("Multiply"));
    EXPECT_EQ(cDents.siblingAtColumn(4).data().toString(), QStringLiteral("Multiply"));
    EXPECT_TRUE(cPage.grab().save(sFolder + QStringLiteral("/layer-page-after.png")));
    QDir::setCurrent(sPrevious);
}
