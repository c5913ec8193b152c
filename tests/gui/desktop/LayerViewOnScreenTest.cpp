// The paint layer view on the X server, driven as a user would: the eye of a layer clicked
// off and shift-clicked to solo, the context menu opened on a mask's name and a plug-in entry
// chosen with the keyboard. Pictures of the view and of the open menu stay in the build
// folder for a person to look at.
#include "gui/layers/LayerView.h"

#include "GuiApplication.h"
#include "LayerRows.h"
#include "support/ServiceFixture.h"

#include "Kernel.h"
#include "Interface.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

int s_iRuns = 0;
void CountRun()
{
    ++s_iRuns;
}

bool EnabledEntry(const QMenu &cMenu, const QString &sText)
{
    for (const QAction *pAction : cMenu.actions())
        if (pAction->text() == sText)
            return pAction->isEnabled();
    ADD_FAILURE() << "no entry " << sText.toStdString();
    return false;
}

} // namespace

TEST(LayerViewOnScreen, EyeClicksAndAPluginEntryChosenFromTheMasksMenu)
{
    GuiApplication();
    const QString sPrevious = QDir::currentPath();
    QDir::setCurrent(QStringLiteral(KALVEX_ICON_HOME)); // the program's "Icons" folder
    ServiceFixture cServices;
    Kernel()->AddLayerCallbackMenuItem(Interface::lsPaint, QStringLiteral("Test Entry"), &CountRun);

    LayerModel cPaint(LayerModel::SystemPaint);
    const QModelIndex cDiffuse = AppendRow(cPaint, QModelIndex(), KindChannel, QStringLiteral("Diffuse"),
                                           QStringLiteral("Icons/triOpen.png"));
    const QModelIndex cLayer = AppendRow(cPaint, cDiffuse, KindLayer, QStringLiteral("Paint Layer 1"), QString());
    const QModelIndex cMask = AppendRow(cPaint, cLayer, KindMask, QStringLiteral("Mask"), QString());
    const QModelIndex cBump = AppendRow(cPaint, QModelIndex(), KindChannel, QStringLiteral("Bump"),
                                        QStringLiteral("Icons/triOpen.png"));
    AppendRow(cPaint, cBump, KindLayer, QStringLiteral("Dents"), QString());

    LayerView cView;
    cView.setModel(&cPaint);
    cView.expandAll();
    cView.resize(460, 220);
    cView.move(40, 40);
    cView.show();
    cView.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cView));
    const QString sFolder = QStringLiteral(KALVEX_TEST_OUTPUT);
    QDir().mkpath(sFolder);

    // The eye: a click turns the layer off, a shift-click makes it solo; the icon follows.
    const QModelIndex cEye = cLayer.siblingAtColumn(2);
    const QRect cEyeRect = cView.visualRect(cEye);
    const QImage cOn = cView.viewport()->grab(cEyeRect).toImage();
    QTest::mouseClick(cView.viewport(), Qt::LeftButton, {}, cEyeRect.center());
    QTest::qWait(50);
    EXPECT_EQ(cEye.data().toInt(), 0);
    const QImage cOff = cView.viewport()->grab(cEyeRect).toImage();
    EXPECT_NE(cOn, cOff) << "the eye did not change";
    QTest::mouseClick(cView.viewport(), Qt::LeftButton, Qt::ShiftModifier, cEyeRect.center());
    QTest::qWait(50);
    EXPECT_EQ(cEye.data().toInt(), 2);
    EXPECT_NE(cView.viewport()->grab(cEyeRect).toImage(), cOff) << "no solo icon";
    EXPECT_TRUE(cView.grab().save(sFolder + QStringLiteral("/layer-view.png")));

    // A right click on the mask's name: the menu opens beside the cursor; the plug-in entry
    // is chosen with the arrow keys and Return.
    const QPoint cOnMask = cView.visualRect(cMask).center();
    const QPoint cGlobal = cView.viewport()->mapToGlobal(cOnMask);
    QPoint cMenuAt;
    bool bMergeIntoParent = false, bSoloAsDiffuse = false, bSoloSelected = true;
    QTimer::singleShot(200, [&] {
        auto *pMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!pMenu)
            return;
        cMenuAt = pMenu->pos();
        bMergeIntoParent = EnabledEntry(*pMenu, QStringLiteral("Merge into Parent"));
        bSoloAsDiffuse = EnabledEntry(*pMenu, QStringLiteral("Solo As Diffuse"));
        bSoloSelected = EnabledEntry(*pMenu, QStringLiteral("Solo Selected"));
        pMenu->grab().save(sFolder + QStringLiteral("/layer-view-menu.png"));
        // Up from the top wraps to the last entry, the plug-in's.
        QTest::keyClick(pMenu, Qt::Key_Up);
        QTest::keyClick(pMenu, Qt::Key_Return);
    });
    QTest::mouseClick(cView.viewport(), Qt::RightButton, {}, cOnMask);
    EXPECT_EQ(cView.currentIndex(), cMask);
    EXPECT_EQ(cMenuAt, cGlobal + QPoint(8, 8));
    EXPECT_TRUE(bMergeIntoParent);
    EXPECT_TRUE(bSoloAsDiffuse);
    EXPECT_FALSE(bSoloSelected);
    EXPECT_EQ(s_iRuns, 1);
    QDir::setCurrent(sPrevious);
}
