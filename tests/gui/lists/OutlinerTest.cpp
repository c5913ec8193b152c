// The least outliner: its columns, rows live over their tree nodes, the toggle buttons of
// its delegate, and the What's This texts a dialog gives its named widgets.
#include "gui/dialogs/Outliner.h"

#include "TreeNode.h"
#include "gui/dialogs/Dialog.h"
#include "support/ServiceFixture.h"

#include "gui/GuiApplication.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPixmap>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Makes the application before the fixture's tree.
struct OutlinerApplicationFirst
{
    OutlinerApplicationFirst() { GuiApplication(); }
};

// The tree is a member by value, so it is built before the constructor's body runs. Base classes
// are built before members, which is why the application is made by a base.
class OutlinerTest : public testing::Test, private OutlinerApplicationFirst
{
protected:
    OutlinerTest() { m_cNode.SetName(QStringLiteral("Plane")); }

    QToolButton *Button(QTreeWidgetItem *pRow, int iColumn)
    {
        return qobject_cast<QToolButton *>(m_cTree.itemWidget(pRow, iColumn));
    }

    // Destruction runs upwards: the node goes first, then the tree with any rows still bound to
    // it, and the services last.
    ServiceFixture m_cServices;
    GUI::Outliner m_cTree;
    TreeNode m_cNode;
};

} // namespace

TEST_F(OutlinerTest, ColumnsPutTheTogglesFirstAndHideExtraColumnsByTheirFlags)
{
    // The titles must be in place before SetupColumns, which makes one column for each after the
    // name and the two toggles: 3 + 1 = 4.
    m_cTree.m_aExtraColumnTitles << QStringLiteral("Info");
    m_cTree.SetupColumns();
    QTreeWidgetItem *pHeader = m_cTree.headerItem();
    EXPECT_EQ(m_cTree.columnCount(), 4);
    EXPECT_EQ((QStringList{pHeader->text(0), pHeader->text(1), pHeader->text(2), pHeader->text(3)}),
              (QStringList{"Name", "", "", "Info"}));
    QHeaderView *pSections = m_cTree.header();
    // logicalIndex maps a place on screen to a column number. The toggles stand leftmost, yet the
    // name keeps number 0, so code that addresses cells goes on using 0 for the name and 1 and 2
    // for the toggles.
    EXPECT_EQ((QList<int>{pSections->logicalIndex(0), pSections->logicalIndex(1), pSections->logicalIndex(2),
                          pSections->logicalIndex(3)}),
              (QList<int>{1, 2, 0, 3}));
    // One and a half times the icon's width, cut to a whole number: 16 pixels would give 24, and
    // 17 would give 25.
    const int iWidth = int(QPixmap(QStringLiteral("Icons/eye.png")).width() * 1.5);
    EXPECT_EQ(pSections->sectionSize(1), iWidth);
    EXPECT_EQ(pSections->sectionSize(2), iWidth);
    EXPECT_EQ(m_cTree.m_aExtraColumnShown, QList<bool>{true});
    // Flag 0 belongs to column 3, since the extra columns follow the three fixed ones.
    // ApplyColumnVisibility carries the changed flag over to the view.
    m_cTree.m_aExtraColumnShown[0] = false;
    m_cTree.ApplyColumnVisibility();
    EXPECT_TRUE(m_cTree.isColumnHidden(3));
    EXPECT_EQ(m_cTree.indentation(), 12);
    EXPECT_EQ(m_cTree.selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(m_cTree.palette().color(QPalette::Active, QPalette::Highlight), QColor(131, 163, 175));
}

TEST_F(OutlinerTest, ARowShowsRenamesAndSwitchesItsNode)
{
    m_cTree.SetupColumns();
    auto *pRow = new GUI::OutlinerItem(&m_cTree, &m_cNode);
    // A null node makes a row that is bound to nothing, used at the end of the test.
    auto *pChild = new GUI::OutlinerItem(pRow, nullptr);
    EXPECT_EQ(pRow->child(pRow->childCount() - 1), pChild) << "the last child";
    EXPECT_EQ(pRow->text(0), QStringLiteral("Plane"));
    EXPECT_EQ(pRow->text(1), QString()) << "no text over the toggles";
    EXPECT_TRUE(pRow->data(1, Qt::EditRole).toBool());
    EXPECT_FALSE(pRow->data(2, Qt::EditRole).toBool());
    EXPECT_TRUE(m_cTree.isPersistentEditorOpen(pRow, 1));
    EXPECT_TRUE(m_cTree.isPersistentEditorOpen(pRow, 2));
    ASSERT_TRUE(Button(pRow, 1));
    EXPECT_TRUE(Button(pRow, 1)->isChecked());
    EXPECT_FALSE(Button(pRow, 2)->isChecked());

    pRow->setData(0, Qt::EditRole, QStringLiteral("Ground"));
    EXPECT_EQ(m_cNode.Name(), QStringLiteral("Ground"));
    // Counted before the two switches below, locking and hiding, each of which must ask for at
    // least one redraw.
    const size_t iRedraws = m_cServices.m_cScene.m_aRedrawModes.size();
    Button(pRow, 2)->click();
    EXPECT_TRUE(m_cNode.Locked()) << "the lock button writes through the row";
    pRow->setData(1, Qt::EditRole, false);
    EXPECT_FALSE(m_cNode.Visible());
    EXPECT_GE(m_cServices.m_cScene.m_aRedrawModes.size(), iRedraws + 2);
    // The node is hidden at this point, so a true taken for the visibility in spite of its role
    // would show it again.
    pRow->setData(1, Qt::ToolTipRole, true);
    EXPECT_FALSE(m_cNode.Visible()) << "other roles are only stored";

    // A change the node announces reaches the buttons.
    m_cNode.m_cVisible.SetValue(true, 0);
    m_cNode.ContentChanged();
    EXPECT_TRUE(pRow->data(1, Qt::EditRole).toBool());
    ASSERT_TRUE(Button(pRow, 1));
    EXPECT_TRUE(Button(pRow, 1)->isChecked());

    // A row bound to no node keeps what it is given.
    pChild->setData(0, Qt::EditRole, QStringLiteral("Loose"));
    EXPECT_EQ(pChild->text(0), QStringLiteral("Loose"));
    EXPECT_EQ(m_cNode.Name(), QStringLiteral("Ground"));
}

TEST_F(OutlinerTest, WhatsThisTextsComeFromTheDialogsHelpPages)
{
    QTemporaryDir cFolder;
    const QString sPrevious = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cFolder.path()));
    QDir().mkpath(QStringLiteral("help/whatsthis"));
    // The page is found by the dialog's name, a dot and the widget's name without its "_label"
    // ending: size_label in Brush leads to Brush.size.html.
    QFile cPage(QStringLiteral("help/whatsthis/Brush.size.html"));
    ASSERT_TRUE(cPage.open(QIODevice::WriteOnly));
    cPage.write("The size of the brush.");
    // Closing writes out the buffered text, so the page is complete when the dialog reads it.
    cPage.close();
    // Opening for writing creates the file, and the temporary object closes it at once, leaving an
    // empty page.
    QFile(QStringLiteral("help/whatsthis/Brush.empty.html")).open(QIODevice::WriteOnly);

    GUI::Dialog cDialog(nullptr, QStringLiteral("Brush"));
    // The box has no object name and so no page of its own; the search must still go on to its
    // children.
    auto *pBox = new QWidget(&cDialog);
    auto *pSize = new QLabel(pBox);
    pSize->setObjectName(QStringLiteral("size_label"));
    auto *pEmpty = new QLabel(&cDialog);
    pEmpty->setObjectName(QStringLiteral("empty"));
    auto *pMissing = new QLabel(&cDialog);
    pMissing->setObjectName(QStringLiteral("strength"));
    // The dialog is passed twice, and the widgets below it get their texts at any depth. An empty
    // page and a missing one both leave the text empty.
    GUI::Dialog::AssignWhatsThis(&cDialog, &cDialog);
    EXPECT_EQ(pSize->whatsThis(), QStringLiteral("The size of the brush.")) << "found below a nameless box";
    EXPECT_EQ(pEmpty->whatsThis(), QString());
    EXPECT_EQ(pMissing->whatsThis(), QString());
    // The test's folder is removed when cFolder goes out of scope, so the previous one is made
    // current before that.
    QDir::setCurrent(sPrevious);
}
