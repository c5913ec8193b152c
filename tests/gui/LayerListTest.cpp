// The layer list: its columns, the row editors every new row opens, and row indices.
#include "gui/layers/QKvLayerList.h"
#include "gui/layers/QKvLayerListItem.h"
#include "gui/layers/QLayerListDelegate.h"
#include "gui/widgets/TextSlider.h"

#include "GuiApplication.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex::test;

namespace {

/// Makes the application before any widget member of a fixture.
struct LayerListApplicationFirst
{
    LayerListApplicationFirst() { GuiApplication(); }
};

class LayerListTest : public testing::Test, private LayerListApplicationFirst
{
protected:

    template <typename TEditor>
    QList<TEditor *> Editors() const
    {
        // Open editors are children of the list's viewport. Taking direct children only keeps a
        // widget inside an editor from being counted as another editor.
        return m_cList.viewport()->findChildren<TEditor *>(QString(), Qt::FindDirectChildrenOnly);
    }

    QKvLayerList m_cList;
};

TEST_F(LayerListTest, ListShowsButtonsFirstAndSelectsSingleRows)
{
    const QStringList aHeadings = {QStringLiteral("Name"), QStringLiteral("Transparency"), QString(), QString(),
                                   QStringLiteral("Lvl")};
    ASSERT_EQ(m_cList.columnCount(), 5);
    // Indexed by place on the screen: place 0 shows column 2, and the name, column 0, comes
    // fourth. The loop below uses its counter as a column for the texts and as a place for this
    // order.
    const int aShown[] = {2, 3, 4, 0, 1};
    for (int iColumn = 0; iColumn < 5; ++iColumn)
    {
        EXPECT_EQ(m_cList.headerItem()->text(iColumn), aHeadings[iColumn]);
        EXPECT_EQ(m_cList.header()->logicalIndex(iColumn), aShown[iColumn]);
    }
    EXPECT_EQ(m_cList.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(m_cList.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(m_cList.itemDelegate(), m_cList.Delegate());
    // The list is the delegate's parent, so the delegate is deleted with the list.
    EXPECT_EQ(m_cList.Delegate()->parent(), &m_cList);
    EXPECT_GT(m_cList.columnWidth(2), 0);
    EXPECT_EQ(m_cList.columnWidth(3), m_cList.columnWidth(2));
    EXPECT_EQ(m_cList.columnWidth(4), m_cList.columnWidth(2));
}

TEST_F(LayerListTest, NewRowOpensItsEditorsAtOnceButNotTheName)
{
    // Passing the list as parent inserts the row, and that alone must open the editors; the test
    // makes no further call.
    auto *pRow = new QKvLayerListItem(&m_cList, nullptr, nullptr, true);
    EXPECT_FALSE(m_cList.isPersistentEditorOpen(pRow, 0));
    for (int iColumn = 1; iColumn <= 4; ++iColumn)
        EXPECT_TRUE(m_cList.isPersistentEditorOpen(pRow, iColumn)) << iColumn;
    EXPECT_TRUE(pRow->Undoable());
    EXPECT_FALSE(pRow->Busy());
    // The starting value lies outside the slider's range of 0 to 100, so it cannot be mistaken for
    // a value set there.
    EXPECT_EQ(pRow->PendingTransparency(), -99999.0f);
    EXPECT_EQ(pRow->type(), 0);

    const QList<GUI::TextSlider *> aSliders = Editors<GUI::TextSlider>();
    ASSERT_EQ(aSliders.size(), 1);
    EXPECT_EQ(aSliders[0]->Minimum(), 0.0f);
    EXPECT_EQ(aSliders[0]->Maximum(), 100.0f);
    const QList<QToolButton *> aButtons = Editors<QToolButton>();
    ASSERT_EQ(aButtons.size(), 2);
    for (QToolButton *pButton : aButtons)
    {
        EXPECT_TRUE(pButton->isCheckable());
        EXPECT_FALSE(pButton->isChecked());
        EXPECT_EQ(pButton->focusPolicy(), Qt::NoFocus);
    }
    const QList<QLabel *> aLabels = Editors<QLabel>();
    ASSERT_EQ(aLabels.size(), 1);
    EXPECT_EQ(aLabels[0]->frameStyle(), 22);
    EXPECT_EQ(int(aLabels[0]->alignment()), 132);
    EXPECT_TRUE(Editors<QLineEdit>().isEmpty());

    // A child row opens its own editors too.
    auto *pChild = new QKvLayerListItem(pRow, nullptr, nullptr, false);
    EXPECT_TRUE(m_cList.isPersistentEditorOpen(pChild, 1));
    EXPECT_FALSE(pChild->Undoable());
    EXPECT_EQ(Editors<GUI::TextSlider>().size(), 2);

    // Tree items are not editable by default, and editItem opens nothing without this flag. The
    // name editor thus appears on request only.
    pRow->setFlags(pRow->flags() | Qt::ItemIsEditable);
    m_cList.editItem(pRow, 0);
    EXPECT_EQ(Editors<QLineEdit>().size(), 1);
}

TEST_F(LayerListTest, RowUnderARowOutsideAnyListHasNoEditorsYet)
{
    // The detached item belongs to no list, so the constructor has no list to open editors in. It
    // owns the new row and deletes it when it goes out of scope.
    QTreeWidgetItem cDetached;
    auto *pRow = new QKvLayerListItem(&cDetached, nullptr, nullptr, true);
    EXPECT_EQ(pRow->treeWidget(), nullptr);
    EXPECT_EQ(pRow->PendingTransparency(), -99999.0f);
}

TEST_F(LayerListTest, EditorsCommitAsSoonAsTheyChange)
{
    auto *pRow = new QKvLayerListItem(&m_cList, nullptr, nullptr, true);
    QList<QWidget *> aCommitted;
    QObject::connect(m_cList.Delegate(), &QAbstractItemDelegate::commitData,
                     [&aCommitted](QWidget *pEditor) { aCommitted << pEditor; });
    GUI::TextSlider *pSlider = Editors<GUI::TextSlider>().value(0);
    ASSERT_NE(pSlider, nullptr);
    // Each change must raise commitData at once, without waiting for the editor to lose focus. One
    // slider and two buttons give three commits, in the order of the changes.
    pSlider->SetValue(40.0f);
    for (QToolButton *pButton : Editors<QToolButton>())
        pButton->setChecked(true);
    ASSERT_EQ(aCommitted.size(), 3);
    EXPECT_EQ(aCommitted[0], pSlider);
    EXPECT_TRUE(qobject_cast<QToolButton *>(aCommitted[1]));
    EXPECT_TRUE(qobject_cast<QToolButton *>(aCommitted[2]));

    // The name's editor is a line edit as high as a row; past the level column there is none.
    QStyleOptionViewItem cOption;
    const QModelIndex cName = m_cList.indexFromItem(pRow, 0);
    // Called directly, createEditor leaves the widget to the caller, so the pointer frees it at
    // the end of the test, before the list and its viewport go.
    std::unique_ptr<QWidget> pName(m_cList.Delegate()->createEditor(m_cList.viewport(), cOption, cName));
    ASSERT_TRUE(qobject_cast<QLineEdit *>(pName.get()));
    EXPECT_EQ(pName->height(), m_cList.Delegate()->sizeHint(cOption, cName).height());
    // An invalid index has column -1, for which the delegate has no editor.
    EXPECT_EQ(m_cList.Delegate()->createEditor(m_cList.viewport(), cOption, QModelIndex()), nullptr);
}

TEST_F(LayerListTest, ItemRowCountsAmongSiblingsAndRefusesOtherLists)
{
    auto *pFirst = new QKvLayerListItem(&m_cList, nullptr, nullptr, true);
    auto *pSecond = new QKvLayerListItem(&m_cList, nullptr, nullptr, true);
    auto *pChildA = new QKvLayerListItem(pSecond, nullptr, nullptr, true);
    auto *pChildB = new QKvLayerListItem(pSecond, nullptr, nullptr, true);
    EXPECT_EQ(m_cList.ItemRow(pFirst), 0);
    EXPECT_EQ(m_cList.ItemRow(pSecond), 1);
    EXPECT_EQ(m_cList.ItemRow(pChildA), 0);
    EXPECT_EQ(m_cList.ItemRow(pChildB), 1);

    QKvLayerList cOther;
    auto *pOtherTop = new QKvLayerListItem(&cOther, nullptr, nullptr, true);
    auto *pOtherChild = new QKvLayerListItem(pOtherTop, nullptr, nullptr, true);
    // Rows of another list, top or nested, and a null item all give -1, so a caller must test for
    // it before using the result as a row.
    EXPECT_EQ(m_cList.ItemRow(pOtherTop), -1);
    EXPECT_EQ(m_cList.ItemRow(pOtherChild), -1);
    EXPECT_EQ(m_cList.ItemRow(nullptr), -1);
}

} // namespace
