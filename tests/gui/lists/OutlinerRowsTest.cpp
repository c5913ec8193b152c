// Outliner rows over real tree nodes: the pictures of their toggle buttons, how the buttons
// paint, blank names, rows whose node is destroyed, the item helpers and the editors after
// a drop of the tree's own rows.
#include "gui/dialogs/Outliner.h"

#include "TreeNode.h"
#include "objectmodel/LoadTimeObjects.h"
#include "support/ServiceFixture.h"

#include "gui/GuiApplication.h"

#include <QtCore/QDir>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtGui/QDropEvent>
#include <QtGui/QImage>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// The outliner with its drop reachable, taking every drop for its own.
class DroppingOutliner : public GUI::Outliner
{
public:
    // No drag move comes before this drop, so the target row and the zone are set by hand. The
    // handler is called directly and has finished when this returns. The event does not take over
    // pData, which stays the caller's to delete.
    void Drop(QTreeWidgetItem *pTarget, QMimeData *pData)
    {
        dropTarget = pTarget;
        dropZone = ZoneOnto;
        QDropEvent cEvent(QPointF(1, 1), Qt::MoveAction, pData, Qt::MiddleButton, Qt::NoModifier);
        dropEvent(&cEvent);
    }

protected:
    // An event built by hand has no drag behind it and so no source widget to be recognised by.
    bool IsOwnDrag(const QDropEvent *) const override { return true; }
};

/// The icons the rows use, each a 16 × 16 square of its own colour, in a current folder of
/// their own.
class OutlinerRows : public testing::Test
{
protected:
    // The order of the body matters. The application must exist before any widget or pixmap, and
    // the folder must be current and filled before the tree is made, because the icon paths are
    // relative. The tree is held by pointer so that it can wait for all this.
    OutlinerRows()
    {
        GuiApplication();
        m_sPrevious = QDir::currentPath();
        QDir::setCurrent(m_cFolder.path());
        QDir().mkpath(QStringLiteral("Icons"));
        // PNG keeps these full colours exactly, so the tests can compare pixels for equality.
        const std::pair<const char *, QColor> aIcons[] = {
            {"Icons/visibilityOn.png", Qt::green},   {"Icons/visibilityOff.png", Qt::red},
            {"Icons/lockSmall.png", Qt::blue},       {"Icons/eye.png", Qt::yellow},
            {"Icons/object_TreeNode.png", Qt::cyan}, {"Icons/lock.png", Qt::magenta},
        };
        for (const auto &[pName, cColour] : aIcons)
        {
            QImage cImage(16, 16, QImage::Format_ARGB32);
            cImage.fill(cColour);
            cImage.save(QString::fromLatin1(pName));
        }
        m_pTree = std::make_unique<DroppingOutliner>();
        m_pTree->SetupColumns();
        m_cNode.SetName(QStringLiteral("Plane"));
    }
    // Members die in reverse order, which would take the node before the tree, so the tree is
    // dropped here first. Going back to the previous folder before m_cFolder removes itself
    // matters on platforms that refuse to delete the current folder.
    ~OutlinerRows() override
    {
        m_pTree.reset();
        QDir::setCurrent(m_sPrevious);
    }

    // The view returns a persistent editor as the item's widget. The result is null when the cell
    // has no editor or the editor is no tool button.
    QToolButton *Button(QTreeWidgetItem *pRow, int iColumn) const
    {
        return qobject_cast<QToolButton *>(m_pTree->itemWidget(pRow, iColumn));
    }
    /// The colour in the middle of the button's icon; transparent for none.
    static QColor IconColour(const QToolButton *pButton)
    {
        if (!pButton || pButton->icon().isNull())
            return Qt::transparent;
        // The squares are of one colour, so scaling from 16 to 12 pixels leaves the middle pixel
        // (6, 6) unchanged.
        return pButton->icon().pixmap(12, 12).toImage().pixelColor(6, 6);
    }

    QTemporaryDir m_cFolder;
    QString m_sPrevious;
    ServiceFixture m_cServices;
    std::unique_ptr<DroppingOutliner> m_pTree;
    TreeNode m_cNode;
};

} // namespace

TEST_F(OutlinerRows, TheHeaderShowsTheEyeAndTheLockAndTheTreeSelectsWholeRows)
{
    // SetupColumns is not called on this tree, so everything checked below is set up by its
    // constructor.
    DroppingOutliner cTree; // made while the icon folder is current
    QTreeWidgetItem *pHeader = cTree.headerItem();
    EXPECT_EQ(pHeader->icon(1).pixmap(12, 12).toImage().pixelColor(6, 6), QColor(Qt::yellow)) << "Icons/eye.png";
    EXPECT_FALSE(pHeader->icon(2).isNull()) << "Icons/lock.png";
    EXPECT_EQ(cTree.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(cTree.focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(cTree.uniformRowHeights());
    EXPECT_TRUE(cTree.rootIsDecorated());
    EXPECT_FALSE(cTree.showDropIndicator());
}

TEST_F(OutlinerRows, ButtonsShowTheNodesStateByTheirPictures)
{
    auto *pRow = new GUI::OutlinerItem(m_pTree.get(), &m_cNode);
    EXPECT_FALSE(pRow->icon(0).isNull()) << "Icons/object_TreeNode.png";
    struct Case
    {
        bool m_bVisible, m_bLocked;
        QColor m_cEye, m_cLock;
    };
    // Each case changes one flag of the case before it, so a button that follows the wrong flag
    // shows up. An unlocked node has no lock picture at all, which IconColour reports as
    // transparent.
    const Case aCases[] = {
        {true, false, Qt::green, Qt::transparent},
        {false, false, Qt::red, Qt::transparent},
        {false, true, Qt::red, Qt::blue},
        {true, true, Qt::green, Qt::blue},
    };
    for (const Case &c : aCases)
    {
        m_cNode.m_cVisible.SetValue(c.m_bVisible, 0);
        m_cNode.m_cLocked.SetValue(c.m_bLocked, 0);
        // The values are set on the attributes directly, past the row; this announcement is what
        // brings the buttons up to date.
        m_cNode.ContentChanged();
        ASSERT_NE(Button(pRow, 1), nullptr);
        EXPECT_EQ(Button(pRow, 1)->isChecked(), c.m_bVisible);
        EXPECT_EQ(Button(pRow, 2)->isChecked(), c.m_bLocked);
        EXPECT_EQ(IconColour(Button(pRow, 1)), c.m_cEye) << c.m_bVisible << c.m_bLocked;
        EXPECT_EQ(IconColour(Button(pRow, 2)), c.m_cLock) << c.m_bVisible << c.m_bLocked;
    }

    // A press hides the node and shows the shut eye; no camera view needed for that.
    Button(pRow, 1)->click();
    EXPECT_FALSE(m_cNode.Visible());
    EXPECT_EQ(IconColour(Button(pRow, 1)), QColor(Qt::red));

    // A class without an icon file gets a row without an icon.
    struct OtherClassNode : TreeNode
    {
        const ClassDesc *RuntimeClass() const override
        {
            // The row's picture is looked up by class name, as in object_TreeNode.png, and the
            // folder holds none for this name. The descriptor is static because its address is
            // returned.
            static const ClassDesc s_cClass(TreeNode::StaticClass(), nullptr, "TestNoIconNode", "No Icon", nullptr, 0, 0);
            return &s_cClass;
        }
    } cOther;
    // cOther dies at the end of the test while this row stays in the tree until the fixture goes,
    // so the row has to let go of a destroyed node.
    auto *pOther = new GUI::OutlinerItem(m_pTree.get(), &cOther);
    EXPECT_TRUE(pOther->icon(0).isNull());
}

TEST_F(OutlinerRows, ButtonsPaintTheirIconAloneInTheMiddle)
{
    auto *pRow = new GUI::OutlinerItem(m_pTree.get(), &m_cNode);
    m_pTree->show();
    QToolButton *pEye = Button(pRow, 1);
    ASSERT_NE(pEye, nullptr);
    pEye->resize(30, 20);
    const QImage cShot = pEye->grab().toImage();
    const QColor cBackground = cShot.pixelColor(0, 0);
    int iIcon = 0, iOther = 0;
    // The middle of a 30 × 20 button is (15, 10), so the icon covers x 9 to 20 and y 4 to 15. The
    // check below allows one pixel more on each side for smoothing.
    const QRect cMiddle(15 - 6, 10 - 6, 12, 12);
    for (int y = 0; y < cShot.height(); ++y)
        for (int x = 0; x < cShot.width(); ++x)
        {
            const QColor c = cShot.pixelColor(x, y);
            if (c == QColor(Qt::green))
            {
                ++iIcon;
                EXPECT_TRUE(cMiddle.adjusted(-1, -1, 1, 1).contains(x, y)) << x << "," << y;
            }
            else if (c != cBackground)
                ++iOther;
        }
    // A sharp icon gives 12 × 12 = 144 green pixels; the lower bound leaves room for edge pixels
    // blended with the background.
    EXPECT_GE(iIcon, 100) << "the 12 × 12 icon";
    EXPECT_LE(iIcon, 14 * 14);
    // The bound is 56 pixels. The outline of a 14 × 14 square has 52, while a one-pixel frame
    // round the button would have 2 × 30 + 2 × 18 = 96 and fail.
    EXPECT_LE(iOther, 4 * 14) << "no panel or frame, at most the icon's smoothed edge";
}

TEST_F(OutlinerRows, BlankNamesAndDestroyedNodesLeaveTheNodeAndTheRowSound)
{
    // On the heap, because the test destroys the node while its row lives on.
    auto *pNode = new TreeNode();
    pNode->SetName(QStringLiteral("Cube"));
    auto *pRow = new GUI::OutlinerItem(m_pTree.get(), pNode);
    for (const char *pBlank : {"", "   ", "\t"})
    {
        pRow->setData(0, Qt::EditRole, QString::fromLatin1(pBlank));
        EXPECT_EQ(pNode->Name(), QStringLiteral("Cube"));
        EXPECT_EQ(pRow->text(0), QStringLiteral("Cube"));
    }
    pRow->setData(0, Qt::EditRole, QStringLiteral(" Cube 2 "));
    EXPECT_EQ(pNode->Name(), QStringLiteral(" Cube 2 ")) << "a name with text is taken as typed";

    // Destroyed: the row lets go, and clicking, toggling and renaming reach no node.
    QToolButton *pEye = Button(pRow, 1);
    delete pNode;
    EXPECT_EQ(pRow->BoundNode(), nullptr);
    ASSERT_NE(pEye, nullptr);
    // The eye was checked for a visible node, so this click unchecks it, and the row has only its
    // own storage to put the false in.
    pEye->click();
    Button(pRow, 2)->click();
    pRow->setData(0, Qt::EditRole, QStringLiteral("Gone"));
    EXPECT_EQ(pRow->text(0), QStringLiteral("Gone"));
    EXPECT_FALSE(pRow->data(1, Qt::EditRole).toBool()) << "the pressed eye is only stored";
    delete pRow;
}

TEST_F(OutlinerRows, ItemHelpersReadAndWriteThroughTheModel)
{
    auto *pRow = new GUI::OutlinerItem(m_pTree.get(), &m_cNode);
    EXPECT_TRUE(m_pTree->ItemVisible(pRow));
    EXPECT_FALSE(m_pTree->ItemLocked(pRow));
    m_pTree->SetItemVisible(pRow, false);
    m_pTree->SetItemLocked(pRow, true);
    EXPECT_FALSE(m_cNode.Visible());
    EXPECT_TRUE(m_cNode.Locked());
    // A null item reads as not visible, and the write below must simply do nothing.
    EXPECT_FALSE(m_pTree->ItemVisible(nullptr));
    m_pTree->SetItemVisible(nullptr, true);
    auto *pChild = new GUI::OutlinerItem(pRow, nullptr);
    // The child is removed from its parent row and then the row from the tree itself, which covers
    // both places an item can hang. Neither pointer is used after its removal.
    m_pTree->RemoveItem(pChild);
    EXPECT_EQ(pRow->childCount(), 0);
    m_pTree->RemoveItem(pRow);
    EXPECT_EQ(m_pTree->topLevelItemCount(), 0);
}

TEST_F(OutlinerRows, ADropOfOwnRowsReopensTheirEditors)
{
    auto *pTarget = new GUI::OutlinerItem(m_pTree.get(), &m_cNode);
    TreeNode cMoved;
    auto *pMoved = new GUI::OutlinerItem(m_pTree.get(), &cMoved);
    auto *pBelow = new GUI::OutlinerItem(pMoved, nullptr);

    // Other data: the base alone, no editor reopened.
    m_pTree->closePersistentEditor(pMoved, 1);
    auto *pText = new QMimeData;
    pText->setText(QStringLiteral("Plane"));
    m_pTree->Drop(pTarget, pText);
    delete pText;
    EXPECT_FALSE(m_pTree->isPersistentEditorOpen(pMoved, 1));

    // The base class moves the selected rows, so the row must be selected as well as named in the
    // payload.
    m_pTree->setCurrentItem(pMoved);
    pMoved->setSelected(true);
    // The caller owns the payload; the pointer keeps it alive through the drop and deletes it
    // afterwards.
    std::unique_ptr<QMimeData> pRows(m_pTree->DragPayload(pMoved));
    ASSERT_NE(pRows, nullptr);
    ASSERT_TRUE(pRows->hasFormat(kalvex::detail::s_sTreeWidgetItemMimeType));
    m_pTree->Drop(pTarget, pRows.get());
    EXPECT_EQ(pMoved->parent(), pTarget) << "the base moved it";
    // Moving a row takes it out of the model and puts it back, which closes the editors of the row
    // and of everything below it. The child is therefore checked too, in both toggle columns.
    for (QTreeWidgetItem *pRow : {static_cast<QTreeWidgetItem *>(pMoved), static_cast<QTreeWidgetItem *>(pBelow)})
        for (int iColumn : {1, 2})
            EXPECT_TRUE(m_pTree->isPersistentEditorOpen(pRow, iColumn)) << iColumn;
}
