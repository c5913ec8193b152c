// The layer panel's frame with two filled pages, driven as a user would on the X server:
// switching pages with the tabs and hiding a column through the header's menu. The pictures
// stay in the build folder for a person to look at.
#include "gui/layers/HeaderView.h"
#include "gui/layers/LayerDialog.h"
#include "gui/layers/LayerItemKind.h"
#include "gui/layers/LayerModel.h"

#include "GuiApplication.h"
#include "LayerRows.h"
#include "support/ServiceFixture.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace kalvex::test;

namespace {

/// A page as the panel makes it: a tree view named "view" with the layer header.
QWidget *Page(LayerModel &cModel)
{
    auto *pPage = new QWidget;
    auto *pView = new QTreeView(pPage);
    // The test finds the tree through this name after the page has gone into the dialog.
    pView->setObjectName(QStringLiteral("view"));
    pView->setHeader(new HeaderView(Qt::Horizontal));
    pView->setModel(&cModel);
    // Only rows already in the model are expanded, so the model must be filled before the page is
    // built.
    pView->expandAll();
    // The sections exist only once the model is set, so the resizing has to follow setModel.
    // Columns 1 and 2 hold just a flag and the eye.
    pView->header()->resizeSection(1, pView->header()->minimumSectionSize());
    pView->header()->resizeSection(2, pView->header()->minimumSectionSize());
    (new QVBoxLayout(pPage))->addWidget(pView);
    return pPage;
}

// The folder is created on demand, and one that already exists is fine. A picture that can't be
// written fails the test by name but lets it run on.
void Save(QWidget &cWidget, const QString &sName)
{
    const QString sFolder = QStringLiteral(KALVEX_TEST_OUTPUT);
    QDir().mkpath(sFolder);
    EXPECT_TRUE(cWidget.grab().save(sFolder + QLatin1Char('/') + sName)) << sName.toStdString();
}

} // namespace

TEST(LayerPanelsOnScreen, TabsSwitchPagesAndTheHeaderMenuHidesAColumn)
{
    GuiApplication();
    // The working directory belongs to the whole process, so it is kept here and put back at the
    // end for the tests that follow.
    const QString sPrevious = QDir::currentPath();
    QDir::setCurrent(QStringLiteral(KALVEX_ICON_HOME)); // the program's "Icons" folder
    ServiceFixture cServices;

    LayerModel cSculpt(LayerModel::SystemSculpt);
    for (const char *pName : {"Wrinkles", "Pores", "Base shape"})
    {
        const QModelIndex cRow = AppendRow(cSculpt, QModelIndex(), KindLayer, QLatin1String(pName),
                                           QStringLiteral("Icons/object_sculptLayer.png"));
        cSculpt.setData(cRow.siblingAtColumn(3), 75.0);
    }
    // Rows stand in the order of the loop, so row 1 is "Pores".
    cSculpt.setData(cSculpt.index(1, 1), true);
    cSculpt.setData(cSculpt.index(1, 4), 2);
    AppendRow(cSculpt, QModelIndex(), KindGeometry, QStringLiteral("Head"), QStringLiteral("Icons/object_XGeometry.png"));

    LayerModel cPaint(LayerModel::SystemPaint);
    for (const char *pChannel : {"Diffuse", "Specular"})
    {
        const QModelIndex cChannel =
            AppendRow(cPaint, QModelIndex(), KindChannel, QLatin1String(pChannel), QStringLiteral("Icons/triOpen.png"));
        for (const char *pLayer : {"Dirt", "Paint Layer 1"})
        {
            const QModelIndex cLayer = AppendRow(cPaint, cChannel, KindLayer, QLatin1String(pLayer),
                                                 QStringLiteral("Icons/object_paintLayer.png"));
            cPaint.setData(cLayer.siblingAtColumn(3), 37.5);
            cPaint.setData(cLayer.siblingAtColumn(4), QStringLiteral("Multiply"), Qt::EditRole);
            cPaint.setData(cLayer.siblingAtColumn(6), QStringLiteral("2048"));
            cPaint.setData(cLayer.siblingAtColumn(9), QStringLiteral("tif"));
        }
        // Row 0 under the channel is "Dirt", so each channel gets one layer with a mask below it
        // and one without.
        AppendRow(cPaint, cPaint.index(0, 0, cChannel), KindMask, QStringLiteral("Mask"),
                  QStringLiteral("Icons/object_paintLayerMask.png"));
    }
    // The second layer of "Diffuse", "Paint Layer 1", goes from the shown state 1 that AppendRow
    // gave it to 2, solo.
    cPaint.setData(cPaint.index(1, 2, cPaint.index(0, 0)), 2);

    // Declared after both models, so it is destroyed before them, together with the pages it
    // holds.
    LayerDialog cDialog;
    QWidget *pSculptPage = Page(cSculpt);
    QWidget *pPaintPage = Page(cPaint);
    cDialog.addSystem(QStringLiteral("Sculpt"), 0, pSculptPage);
    cDialog.addSystem(QStringLiteral("Paint"), 1, pPaintPage);
    cDialog.resize(560, 360);
    cDialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cDialog));
    Save(cDialog, QStringLiteral("layer-dialog-sculpt.png"));

    auto *pTabs = cDialog.findChild<QTabBar *>();
    auto *pStack = cDialog.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    // The spy starts after the pages are added and the dialog is shown, so it counts only what the
    // tab click causes.
    QSignalSpy cChanged(&cDialog, &LayerDialog::systemChanged);
    QTest::mouseClick(pTabs, Qt::LeftButton, {}, pTabs->tabRect(1).center());
    ASSERT_EQ(cChanged.count(), 1);
    EXPECT_EQ(cChanged[0][0], QVariant(1));
    EXPECT_EQ(pStack->currentWidget(), pPaintPage);

    auto *pView = pPaintPage->findChild<QTreeView *>(QStringLiteral("view"));
    QHeaderView *pHeader = pView->header();
    QStringList aOffered;
    // Queued before the right click because the menu holds up that click in its own event loop:
    // the checks below read aOffered without waiting. The steps therefore run while the menu is
    // open.
    QTimer::singleShot(300, [&] {
        auto *pMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(pMenu) << "no column menu";
        Save(*pMenu, QStringLiteral("layer-header-menu.png"));
        for (QAction *pAction : pMenu->actions())
            aOffered << pAction->text();
        const QList<QAction *> aActions = pMenu->actions();
        // A missing entry gives index -1, for which value() returns a null pointer, so the next
        // check reports it instead of a crash.
        QAction *pStrength = aActions.value(int(aOffered.indexOf(QStringLiteral("Strength"))));
        ASSERT_TRUE(pStrength);
        // Choosing the entry also closes the menu, which lets the held-up right click return.
        QTest::mouseClick(pMenu, Qt::LeftButton, {}, pMenu->actionGeometry(pStrength).center());
    });
    // Ten pixels into the first section at half height; the viewport position takes any sideways
    // scrolling into account.
    const QPoint cOnHeader(pHeader->sectionViewportPosition(0) + 10, pHeader->height() / 2);
    QTest::mousePress(pHeader->viewport(), Qt::RightButton, {}, cOnHeader);
    QTest::mouseRelease(pHeader->viewport(), Qt::RightButton, {}, cOnHeader);
    EXPECT_EQ(aOffered.size(), 10);
    // Section 3 is the strength column, filled with 37.5 above.
    EXPECT_TRUE(pHeader->isSectionHidden(3));
    QTest::qWait(50);
    Save(cDialog, QStringLiteral("layer-dialog-paint.png"));

    QDir::setCurrent(sPrevious);
}
