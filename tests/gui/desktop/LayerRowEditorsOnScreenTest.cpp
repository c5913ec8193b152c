// The layer rows' delegate in a tree view on the X server, driven as a user would: renaming a
// layer by double click and typing, and dragging its strength with the pop-up slider. The
// picture of the rows stays in the build folder for a person to look at.
#include "gui/layers/LayerItemKind.h"
#include "gui/layers/LayerModel.h"
#include "gui/layers/LayerViewDelegate.h"
#include "gui/layers/OpacityEditor.h"
#include "gui/layers/PushButtonSlider.h"

#include "GuiApplication.h"
#include "LayerRows.h"
#include "support/ServiceFixture.h"

#include <QtCore/QDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

using namespace kalvex::test;

namespace {

/// A row whose layers and masks are at 60 % strength.
QModelIndex AddRow(LayerModel &cModel, const QModelIndex &cParent, LayerItemKind eKind,
                               const QString &sName, const QString &sIcon, int iVisibility = 1)
{
    const QModelIndex cRow = AppendRow(cModel, cParent, eKind, sName, sIcon);
    cModel.setData(cRow.siblingAtColumn(2), iVisibility);
    if (eKind != KindChannel)
        cModel.setData(cRow.siblingAtColumn(3), 60.0);
    return cRow;
}

} // namespace

TEST(LayerRowEditorsOnScreen, RenamingByTypingAndDraggingTheStrength)
{
    GuiApplication();
    const QString sPrevious = QDir::currentPath();
    QDir::setCurrent(QStringLiteral(KALVEX_ICON_HOME)); // the program's "Icons" folder
    ServiceFixture cServices;

    LayerModel cPaint(LayerModel::SystemPaint);
    const QModelIndex cChannel =
        AddRow(cPaint, QModelIndex(), KindChannel, QStringLiteral("Diffuse"), QStringLiteral("Icons/triOpen.png"));
    const QModelIndex cLayer = AddRow(cPaint, cChannel, KindLayer, QStringLiteral("Paint Layer 1"),
                                         QStringLiteral("Icons/object_paintLayer.png"));
    AddRow(cPaint, cLayer, KindMask, QStringLiteral("Mask"), QStringLiteral("Icons/object_paintLayerMask.png"));
    AddRow(cPaint, cChannel, KindLayer, QStringLiteral("Hidden layer with a long name"),
              QStringLiteral("Icons/object_paintLayer.png"), 0);
    const QModelIndex cSelected = AddRow(cPaint, cChannel, KindLayer, QStringLiteral("Selected"),
                                            QStringLiteral("Icons/object_paintLayer.png"));
    cPaint.setData(cSelected.siblingAtColumn(1), true);

    QTreeView cView;
    auto *pDelegate = new LayerViewDelegate(&cView);
    cView.setItemDelegate(pDelegate);
    cView.setModel(&cPaint);
    QObject::connect(pDelegate, &LayerViewDelegate::updateItemName,
                     [](const QModelIndex &, const QString &, bool &bAccepted) { bAccepted = true; });
    QSignalSpy cOpacity(pDelegate, &LayerViewDelegate::opacityChanged);
    cView.expandAll();
    cView.header()->resizeSection(0, 230);
    cView.header()->resizeSection(1, 30);
    cView.header()->resizeSection(2, 30);
    cView.header()->resizeSection(3, 70);
    cView.resize(560, 260);
    cView.show();
    cView.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cView));

    // Rename: a double click on the name, new text typed over the old, Return. (A click to
    // make the row current comes first, far enough ahead not to count as half of the double
    // click.)
    const QRect cName = cView.visualRect(cLayer);
    QTest::mouseClick(cView.viewport(), Qt::LeftButton, {}, cName.center());
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseDClick(cView.viewport(), Qt::LeftButton, {}, cName.center());
    auto *pEdit = cView.viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(pEdit) << "no name editor";
    pEdit->selectAll();
    QTest::keyClicks(pEdit, QStringLiteral("  Dirt  "));
    QTest::keyClick(pEdit, Qt::Key_Return);
    QTest::qWait(50); // the view commits the editor's text after the key
    EXPECT_EQ(cLayer.data().toString(), QStringLiteral("Dirt"));

    // Strength: the editor stands in the cell; press its slider button, drag up, release.
    const QModelIndex cStrength = cLayer.siblingAtColumn(3);
    cView.openPersistentEditor(cStrength);
    auto *pEditor = qobject_cast<OpacityEditor *>(cView.indexWidget(cStrength));
    ASSERT_TRUE(pEditor);
    EXPECT_EQ(pEditor->value(), 60.0);
    auto *pButton = pEditor->findChild<PushButtonSlider *>();
    ASSERT_TRUE(pButton);
    const QPoint cOnButton = pButton->rect().center();
    QTest::mousePress(pButton, Qt::LeftButton, {}, cOnButton);
    for (int iStep = 1; iStep <= 6; ++iStep)
    {
        QTest::mouseMove(pButton, cOnButton - QPoint(0, 5 * iStep));
        QTest::qWait(20);
    }
    QTest::mouseRelease(pButton, Qt::LeftButton, {}, cOnButton - QPoint(0, 30));
    EXPECT_GT(pEditor->value(), 60.0);
    EXPECT_EQ(cView.selectionModel()->selectedRows(), QModelIndexList{cLayer}) << "the drag selected rows";
    ASSERT_FALSE(cOpacity.isEmpty());
    EXPECT_EQ(cOpacity.last()[0].toDouble(), pEditor->value());

    cView.selectionModel()->select(cSelected, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::qWait(50);
    const QString sFolder = QStringLiteral(KALVEX_TEST_OUTPUT);
    QDir().mkpath(sFolder);
    EXPECT_TRUE(cView.grab().save(sFolder + QStringLiteral("/layer-rows.png")));
    QDir::setCurrent(sPrevious);
}
