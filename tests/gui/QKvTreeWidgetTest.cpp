// The reorderable tree widget: the middle-button drag payload, drop zones, drops and their
// signals, the drop line, the one-depth selection and the relayout after a header resize.
#include "gui/widgets/QKvTreeWidget.h"

#include "GuiApplication.h"

#include <QtCore/QDataStream>
#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kalvex::test;

namespace {

// The format under which a drag stores its payload: a 32-bit count, then one 64-bit address per
// row. TreePayload and ReadPayload both depend on this layout, and DragPayload is expected to
// offer no other format.
const QString s_sMime = QStringLiteral("application/x-treewidgetitem");
// Twenty makes a quarter of a row exactly 5 pixels, so the zone limits fall on whole pixels. The
// offsets 5, 6, 15 and 16 in the tests below rest on this height.
constexpr int s_iRowHeight = 20;

/// Opens the protected state and handlers, and decides itself whether a drag is its own
/// (synthetic events have no drag source).
class TreeProbe : public QKvTreeWidget
{
public:
    using QKvTreeWidget::anchorDepth;
    using QKvTreeWidget::anchorItem;
    using QKvTreeWidget::dragLeaveEvent;
    using QKvTreeWidget::dragMoveEvent;
    using QKvTreeWidget::dropEvent;
    using QKvTreeWidget::dropTarget;
    using QKvTreeWidget::dropZone;
    using QKvTreeWidget::indexFromItem;
    using QKvTreeWidget::indicatorWidth;

    // Answer given by IsOwnDrag. Set to false, it makes a test's drop count as coming from
    // somewhere else, which the tree must refuse.
    bool m_bOwnDrags = true;

protected:
    bool IsOwnDrag(const QDropEvent *) const override { return m_bOwnDrags; }
};

// Goes through quintptr so that the pointer becomes an integer of its own size first and is then
// widened. The payload entry is 64 bits wide whatever the pointer size.
quint64 ItemAddress(const QTreeWidgetItem *pItem)
{
    return quint64(quintptr(pItem));
}

/// A payload of the count and the addresses, as a drag writes it.
std::unique_ptr<QMimeData> TreePayload(const QList<quint64> &aAddresses, int iCount = -1)
{
    QByteArray aBytes;
    QDataStream cStream(&aBytes, QIODevice::WriteOnly);
    // A negative iCount stands for the real number of addresses. Any other value is written as
    // given, so a test can announce 9 rows and supply 4, or announce none. The fixed-width qint32
    // keeps the count at four bytes in the stream.
    cStream << qint32(iCount < 0 ? aAddresses.size() : iCount);
    for (quint64 iAddress : aAddresses)
        cStream << iAddress;
    auto pData = std::make_unique<QMimeData>();
    pData->setData(s_sMime, aBytes);
    return pData;
}

/// The count and the addresses of a payload.
QList<quint64> ReadPayload(const QMimeData &cData)
{
    QDataStream cStream(cData.data(s_sMime));
    qint32 iCount = 0;
    cStream >> iCount;
    // The count becomes the first element, so one comparison covers the whole payload: {2, A, C}
    // means a count of two followed by two addresses.
    QList<quint64> aRead{quint64(iCount)};
    // Reads to the end of the data and not up to the count, so an address too many or too few
    // shows up in the comparison.
    for (quint64 iAddress = 0; !cStream.atEnd();)
    {
        cStream >> iAddress;
        aRead << iAddress;
    }
    return aRead;
}

/// Top-level rows A, B (children B1, B2) and C, 20 pixels high, shown; every signal of a
/// move is recorded as text.
/// Makes the application before the tree.
struct TreeApplicationFirst
{
    TreeApplicationFirst() { GuiApplication(); }
};

// The application maker is a base class because bases are constructed before members. m_cTree is a
// widget and needs an existing QApplication when its constructor runs; a call in the fixture's own
// constructor body would come too late.
struct TreeFixture : private TreeApplicationFirst
{
    TreeFixture()
    {
        m_cTree.setUniformRowHeights(true);
        m_pA = Row(nullptr, QStringLiteral("A"));
        m_pB = Row(nullptr, QStringLiteral("B"));
        m_pB1 = Row(m_pB, QStringLiteral("B1"));
        m_pB2 = Row(m_pB, QStringLiteral("B2"));
        m_pC = Row(nullptr, QStringLiteral("C"));
        // Children need to be expanded to have a rectangle on screen. The five visible rows are
        // then A, B, B1, B2 and C, together 100 pixels high, which leaves free space under C in
        // the viewport.
        m_cTree.expandAll();
        m_cTree.resize(240, 200);
        m_cTree.show();
        // Lets the pending show and layout events run before a test asks for row rectangles or
        // sends mouse positions.
        QCoreApplication::processEvents();

        // A null item gets a name of its own, since a drop onto a row reports no neighbouring row.
        // The signal handlers below hold a copy of this helper, so they can still use it after the
        // constructor has returned.
        const auto Name = [](const QTreeWidgetItem *pItem) { return pItem ? pItem->text(0) : QStringLiteral("null"); };
        // Both itemMoved and itemReparented have two overloads, one with the new index and one
        // with the neighbouring row, so qOverload has to pick each. A move emits the two forms of
        // one signal, index form first, and the recorded texts keep that order.
        QObject::connect(&m_cTree, qOverload<QTreeWidgetItem *, int>(&QKvTreeWidget::itemMoved),
                         [=, this](QTreeWidgetItem *pItem, int i) { m_aSignals << QStringLiteral("moved %1 %2").arg(Name(pItem)).arg(i); });
        QObject::connect(&m_cTree, qOverload<QTreeWidgetItem *, QTreeWidgetItem *, bool>(&QKvTreeWidget::itemMoved),
                         [=, this](QTreeWidgetItem *pItem, QTreeWidgetItem *pAbove, bool bBefore) {
                             // The bool is printed as 0 or 1. A drop in the lower quarter of A
                             // gives "moved B2 A 1", and a drop in the upper quarter of C gives
                             // "moved A C 0".
                             m_aSignals << QStringLiteral("moved %1 %2 %3").arg(Name(pItem), Name(pAbove)).arg(bBefore);
                         });
        QObject::connect(&m_cTree, qOverload<QTreeWidgetItem *, QTreeWidgetItem *, int>(&QKvTreeWidget::itemReparented),
                         [=, this](QTreeWidgetItem *pItem, QTreeWidgetItem *pParent, int i) {
                             m_aSignals << QStringLiteral("reparented %1 %2 %3").arg(Name(pItem), Name(pParent)).arg(i);
                         });
        QObject::connect(&m_cTree,
                         qOverload<QTreeWidgetItem *, QTreeWidgetItem *, QTreeWidgetItem *>(&QKvTreeWidget::itemReparented),
                         [=, this](QTreeWidgetItem *pItem, QTreeWidgetItem *pParent, QTreeWidgetItem *pAbove) {
                             // The third name is the row the drop was aimed at. It is "null" when
                             // the item was dropped onto its new parent, because then no sibling
                             // was the target.
                             m_aSignals << QStringLiteral("reparented %1 %2 %3").arg(Name(pItem), Name(pParent), Name(pAbove));
                         });
    }

    // Constructing the item with a parent or with the tree appends it there and hands over
    // ownership, so the order of the calls in the constructor is the order of the rows.
    QTreeWidgetItem *Row(QTreeWidgetItem *pParent, const QString &sText)
    {
        auto *pItem = pParent ? new QTreeWidgetItem(pParent, {sText}) : new QTreeWidgetItem(&m_cTree, {sText});
        pItem->setSizeHint(0, QSize(60, s_iRowHeight));
        return pItem;
    }

    /// A drag move to the viewport height y, with the payload; whether the event was
    /// accepted afterwards, given that it started as bAccepted.
    bool MoveTo(int y, const QMimeData &cData, bool bAccepted = true)
    {
        // The handler is called directly with a made-up event, so no real drag has to run. The x
        // of 30 lies inside the rows used here, and the height alone decides which row is hit.
        QDragMoveEvent cEvent(QPoint(30, y), Qt::MoveAction, &cData, Qt::MiddleButton, Qt::NoModifier);
        cEvent.setAccepted(bAccepted);
        m_cTree.dragMoveEvent(&cEvent);
        return cEvent.isAccepted();
    }
    /// The top of the row in viewport coordinates.
    int Top(const QTreeWidgetItem *pItem) const { return m_cTree.visualItemRect(pItem).top(); }
    /// Points the drop at the row's zone: two moves at the height inside the row.
    void Target(const QTreeWidgetItem *pRow, int iOffset, const QMimeData &cData)
    {
        // The zone is worked out against the target already recorded. The first move makes the row
        // the target and the second finds the zone inside it: from a tree without a target, offset
        // 18 gives ZoneNone first and ZoneBelow after the second move.
        MoveTo(Top(pRow) + iOffset, cData);
        MoveTo(Top(pRow) + iOffset, cData);
    }
    /// Drops the payload; whether the drop was accepted.
    bool Drop(const QMimeData &cData)
    {
        // The position is fixed near the top of the viewport, over the first row, whatever the
        // target is. Where the items land therefore comes from the target and zone recorded by the
        // moves before, which have to be sent first.
        QDropEvent cEvent(QPointF(30, 1), Qt::MoveAction, &cData, Qt::MiddleButton, Qt::NoModifier);
        // Starts refused, so a result of true can come only from the handler.
        cEvent.setAccepted(false);
        m_cTree.dropEvent(&cEvent);
        return cEvent.isAccepted();
    }
    /// The tree as text: "A B(B1 B2) C".
    QString Shape() const
    {
        // A std::function, because the lambda has to call itself for the children and so needs a
        // named type. A row without children gives its bare text; B with two children gives "B(B1
        // B2)".
        std::function<QString(const QTreeWidgetItem *)> Describe = [&](const QTreeWidgetItem *pItem) {
            QStringList aChildren;
            for (int i = 0; i < pItem->childCount(); ++i)
                aChildren << Describe(pItem->child(i));
            return pItem->text(0) + (aChildren.isEmpty() ? QString() : QStringLiteral("(%1)").arg(aChildren.join(' ')));
        };
        QStringList aRows;
        for (int i = 0; i < m_cTree.topLevelItemCount(); ++i)
            aRows << Describe(m_cTree.topLevelItem(i));
        return aRows.join(' ');
    }
    // Keeps the order in which selectedItems() lists the rows, and the tests compare that order
    // too.
    QStringList Selected() const
    {
        QStringList aNames;
        for (const QTreeWidgetItem *pItem : m_cTree.selectedItems())
            aNames << pItem->text(0);
        return aNames;
    }

    // Owns the rows. The pointers below are plain observers: once a test deletes a row, its
    // pointer and those of the row's children must not be used again.
    TreeProbe m_cTree;
    QTreeWidgetItem *m_pA, *m_pB, *m_pB1, *m_pB2, *m_pC;
    QStringList m_aSignals;
};

// The fixture is a class apart from the test base, so a test can also build further trees of its
// own, as the drop table does for its cases.
class TreeWidgetTest : public testing::Test, public TreeFixture
{
};

} // namespace

TEST_F(TreeWidgetTest, StartsWithoutTargetAcceptingDropsOfWholeRows)
{
    EXPECT_EQ(m_cTree.dropTarget, nullptr);
    EXPECT_EQ(m_cTree.dropZone, int(QKvTreeWidget::ZoneNone));
    EXPECT_EQ(m_cTree.anchorItem, nullptr);
    // A depth of -1 goes together with a null anchor, as depth 0 is already taken by the top-level
    // rows.
    EXPECT_EQ(m_cTree.anchorDepth, -1);
    EXPECT_EQ(m_cTree.indicatorWidth, 2);
    EXPECT_TRUE(m_cTree.acceptDrops());
    EXPECT_EQ(m_cTree.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(m_cTree.selectionMode(), QAbstractItemView::SingleSelection) << "the owner's choice";
    EXPECT_EQ(QKvTreeWidget::itemDepth(m_pC), 0);
    EXPECT_EQ(QKvTreeWidget::itemDepth(m_pB2), 1);
    EXPECT_TRUE(QKvTreeWidget::containsItem(m_pB, m_pB2));
    // Containment is strict: B contains its child B2 but not itself, and B2 does not contain its
    // parent.
    EXPECT_FALSE(QKvTreeWidget::containsItem(m_pB, m_pB));
    EXPECT_FALSE(QKvTreeWidget::containsItem(m_pB2, m_pB));
}

TEST_F(TreeWidgetTest, MiddlePressPayloadNamesTheRowUnderTheCursorOrTheSelection)
{
    // An empty selection gives no payload even with a row under the cursor, and the next check
    // shows the reverse: a selection gives none without a row.
    EXPECT_EQ(m_cTree.DragPayload(m_pC), nullptr) << "empty selection";
    m_pA->setSelected(true);
    EXPECT_EQ(m_cTree.DragPayload(nullptr), nullptr) << "no row";
    // The caller owns the returned data, hence the unique_ptr. A is selected but C is under the
    // cursor, and the payload names C.
    const std::unique_ptr<QMimeData> pOne(m_cTree.DragPayload(m_pC));
    ASSERT_TRUE(pOne);
    EXPECT_EQ(pOne->formats(), QStringList{s_sMime});
    EXPECT_EQ(ReadPayload(*pOne), (QList<quint64>{1, ItemAddress(m_pC)})) << "one selected: the row under the cursor";

    m_cTree.setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pC->setSelected(true);
    // With two rows selected the roles change: B is under the cursor but not part of the payload,
    // which carries the selected A and C.
    const std::unique_ptr<QMimeData> pTwo(m_cTree.DragPayload(m_pB));
    EXPECT_EQ(ReadPayload(*pTwo), (QList<quint64>{2, ItemAddress(m_pA), ItemAddress(m_pC)}));

    const QPixmap cPixmap = m_cTree.DragPixmap(m_pB2);
    EXPECT_EQ(cPixmap.height(), s_iRowHeight);
    // The picture is as wide as the row's text and not as the column, and as high as the row.
    EXPECT_EQ(cPixmap.width(), m_cTree.fontMetrics().horizontalAdvance(QStringLiteral("B2")));
}

TEST_F(TreeWidgetTest, MiddlePressWithoutSelectionStartsNothingOtherButtonsSelect)
{
    const QPoint cOnC(30, Top(m_pC) + 10);
    QMouseEvent cMiddle(QEvent::MouseButtonPress, cOnC, m_cTree.viewport()->mapToGlobal(cOnC), Qt::MiddleButton,
                        Qt::MiddleButton, Qt::NoModifier);
    // The event starts refused, and nothing is selected, so DragPayload would have nothing to give
    // even over C. The press must still be taken, without changing the selection.
    cMiddle.setAccepted(false);
    QCoreApplication::sendEvent(m_cTree.viewport(), &cMiddle);
    EXPECT_TRUE(cMiddle.isAccepted()) << "the press is consumed";
    EXPECT_TRUE(m_cTree.selectedItems().isEmpty());
    QTest::mouseClick(m_cTree.viewport(), Qt::LeftButton, {}, cOnC);
    EXPECT_EQ(Selected(), QStringList{QStringLiteral("C")});
}

TEST_F(TreeWidgetTest, ZonesAreQuartersOfTheTargetRow)
{
    const std::unique_ptr<QMimeData> pData = TreePayload({ItemAddress(m_pA)});
    const int t = Top(m_pB1);
    ASSERT_EQ(m_cTree.visualItemRect(m_pB1).height(), s_iRowHeight);
    // The first move over a row only records it.
    MoveTo(t + 10, *pData);
    EXPECT_EQ(m_cTree.dropTarget, m_pB1);
    EXPECT_EQ(m_cTree.dropZone, int(QKvTreeWidget::ZoneNone));

    // Offsets are pixels below the top of the row. With 20 pixels, 1 to 5 are above, 6 to 15 onto
    // and 16 to 19 below. The cases run in this order against one unchanged target: offset 0 keeps
    // the zone of the case before it, so it is Below after 19 and Above after 3.
    const struct
    {
        int m_iOffset;
        QKvTreeWidget::DropZone m_eZone;
    } aCases[] = {
        {1, QKvTreeWidget::ZoneAbove},  {5, QKvTreeWidget::ZoneAbove},  {6, QKvTreeWidget::ZoneOnto},
        {15, QKvTreeWidget::ZoneOnto},  {16, QKvTreeWidget::ZoneBelow}, {19, QKvTreeWidget::ZoneBelow},
        {0, QKvTreeWidget::ZoneBelow}, // the row's top pixel keeps the zone
        {3, QKvTreeWidget::ZoneAbove},  {0, QKvTreeWidget::ZoneAbove},
    };
    for (const auto &c : aCases)
    {
        MoveTo(t + c.m_iOffset, *pData);
        EXPECT_EQ(m_cTree.dropZone, int(c.m_eZone)) << "offset " << c.m_iOffset;
        EXPECT_EQ(m_cTree.dropTarget, m_pB1);
    }
}

TEST_F(TreeWidgetTest, CrossingIntoAnotherRowSwapsAboveAndBelow)
{
    const std::unique_ptr<QMimeData> pData = TreePayload({ItemAddress(m_pA)});
    Target(m_pB1, 18, *pData);
    ASSERT_EQ(m_cTree.dropZone, int(QKvTreeWidget::ZoneBelow));
    MoveTo(Top(m_pB2) + 1, *pData); // computed against B1 (outside: kept), then the swap
    EXPECT_EQ(m_cTree.dropTarget, m_pB2);
    // The gap below B1 is the gap above B2. Swapping the zone when the target changes keeps the
    // drop at the same place in the tree while the cursor crosses the border.
    EXPECT_EQ(m_cTree.dropZone, int(QKvTreeWidget::ZoneAbove));
    MoveTo(Top(m_pB2) + 2, *pData);
    MoveTo(Top(m_pB1) + 10, *pData); // above B2's rectangle: kept Above, then swapped
    EXPECT_EQ(m_cTree.dropTarget, m_pB1);
    EXPECT_EQ(m_cTree.dropZone, int(QKvTreeWidget::ZoneBelow));
    // The first move arrives from B1 with Below and swaps it to Above; the second lies in the
    // middle of C and makes it Onto.
    Target(m_pC, 10, *pData);
    MoveTo(Top(m_pA) + 10, *pData);
    EXPECT_EQ(m_cTree.dropZone, int(QKvTreeWidget::ZoneOnto)) << "onto stays onto";

    // A count of 0, or no row under the cursor, changes nothing; the handler leaves the
    // event's acceptance alone.
    const std::unique_ptr<QMimeData> pEmpty = TreePayload({}, 0);
    EXPECT_FALSE(MoveTo(Top(m_pC) + 2, *pEmpty, false));
    EXPECT_TRUE(MoveTo(Top(m_pC) + 2, *pEmpty, true));
    // Height 150 is under the last row, as the five rows end at 100.
    EXPECT_TRUE(MoveTo(150, *pData, true));
    // The target is still A with Onto, so this move keeps Onto and makes C the target. Had the two
    // moves with the empty payload counted, C would already be the target and offset 2 would give
    // Above, which the last check of this test would catch.
    EXPECT_FALSE(MoveTo(Top(m_pC) + 2, *pData, false));
    EXPECT_EQ(m_cTree.dropTarget, m_pC);

    // Leaving forgets the target but keeps the zone.
    QDragLeaveEvent cLeave;
    m_cTree.dragLeaveEvent(&cLeave);
    EXPECT_EQ(m_cTree.dropTarget, nullptr);
    EXPECT_EQ(m_cTree.dropZone, int(QKvTreeWidget::ZoneOnto));
}

TEST_F(TreeWidgetTest, DropsMoveTheItemAndReportItWithOnePairOfSignals)
{
    struct Case
    {
        const char *m_pWhat;
        const char *m_pDragged;
        const char *m_pTarget;
        int m_iOffset; ///< into the target row; -1 for the first move only (ZoneNone)
        QString m_sShape;
        QStringList m_aSignals;
    };
    // An index is the item's final place among its new siblings. Dragging A to the upper quarter
    // of C first leaves B and C, then inserts at 1, so it reports 1 and not 2. A row that ends at
    // top level is reported as moved even if it was a child before; the rows placed under B or C
    // are reported as reparented.
    const Case aCases[] = {
        {"upper quarter of a child row", "C", "B2", 2, "A B(B1 C B2)", {"reparented C B 1", "reparented C B B2"}},
        {"lower quarter of a top-level row", "B2", "A", 18, "A B2 B(B1) C", {"moved B2 1", "moved B2 A 1"}},
        {"upper quarter, index after removal", "A", "C", 2, "B(B1 B2) A C", {"moved A 1", "moved A C 0"}},
        {"lower quarter, index after removal", "A", "C", 18, "B(B1 B2) C A", {"moved A 2", "moved A C 1"}},
        {"onto a row", "A", "C", 10, "B(B1 B2) C(A)", {"reparented A C 0", "reparented A C null"}},
        {"no zone yet: onto", "C", "B", -1, "A B(B1 B2 C)", {"reparented C B 2", "reparented C B null"}},
        {"children move along", "B", "C", 18, "A C B(B1 B2)", {"moved B 2", "moved B C 1"}},
        {"onto itself", "B", "B", 10, "A B(B1 B2) C", {}},
        {"into its own subtree", "B", "B2", 2, "A B(B1 B2) C", {}},
    };
    for (const Case &c : aCases)
    {
        TreeFixture cFresh; // each case on a fresh tree
        const auto Item = [&](const char *pName) {
            return cFresh.m_cTree.findItems(QLatin1String(pName), Qt::MatchExactly | Qt::MatchRecursive).value(0);
        };
        // The address has to come from the fresh tree. A row of the test's own tree has the same
        // name but is foreign to cFresh, and its address would be ignored.
        const std::unique_ptr<QMimeData> pData = TreePayload({ItemAddress(Item(c.m_pDragged))});
        // A single move records the target without a zone. Such a drop counts as onto the row, so
        // C becomes the last child of B.
        if (c.m_iOffset < 0)
            cFresh.MoveTo(cFresh.Top(Item(c.m_pTarget)) + 10, *pData);
        else
            cFresh.Target(Item(c.m_pTarget), c.m_iOffset, *pData);
        // The two cases that move nothing, onto itself and into its own subtree, are accepted as
        // well and also clear target and zone. They differ from real moves in leaving shape and
        // signals untouched.
        EXPECT_TRUE(cFresh.Drop(*pData)) << c.m_pWhat;
        EXPECT_EQ(cFresh.Shape(), c.m_sShape) << c.m_pWhat;
        EXPECT_EQ(cFresh.m_aSignals, c.m_aSignals) << c.m_pWhat;
        EXPECT_EQ(cFresh.m_cTree.dropTarget, nullptr) << c.m_pWhat;
        EXPECT_EQ(cFresh.m_cTree.dropZone, int(QKvTreeWidget::ZoneNone)) << c.m_pWhat;
    }
}

TEST_F(TreeWidgetTest, DropKeepsTheSelectionOnTheFirstMovedItemOnly)
{
    m_cTree.setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pA->setSelected(true);
    m_pC->setSelected(true);
    ASSERT_EQ(Selected(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    const std::unique_ptr<QMimeData> pBoth = TreePayload({ItemAddress(m_pA), ItemAddress(m_pC)});
    Target(m_pB2, 18, *pBoth);
    EXPECT_TRUE(Drop(*pBoth));
    // Both rows are placed directly below B2, one after the other. A goes first and gives B1 B2 A;
    // C then goes between B2 and A, so the dragged order ends up reversed.
    EXPECT_EQ(Shape(), QStringLiteral("B(B1 B2 C A)"));
    EXPECT_EQ(Selected(), QStringList{QStringLiteral("A")});

    // One selected item dropped: it stays selected, every other row loses its selection.
    m_cTree.clearSelection();
    m_pB1->setSelected(true);
    m_pB2->setSelected(true);
    const std::unique_ptr<QMimeData> pOne = TreePayload({ItemAddress(m_pB1)});
    // A is by now the last child of B, so its lower quarter means the end of B's children and no
    // longer a place at top level.
    Target(m_pA, 18, *pOne);
    EXPECT_TRUE(Drop(*pOne));
    EXPECT_EQ(Shape(), QStringLiteral("B(B2 C A B1)"));
    EXPECT_EQ(Selected(), QStringList{QStringLiteral("B1")});
}

TEST_F(TreeWidgetTest, AddressesOfOtherTreesAndFreedRowsAreNeverUsed)
{
    QKvTreeWidget cOther;
    auto *pForeign = new QTreeWidgetItem(&cOther, {QStringLiteral("X")});
    // Taken while the row still exists. After the delete it serves only as a number that matches
    // no row of the tree.
    const quint64 iStale = ItemAddress(m_pB1);
    delete m_pB1;
    // Four addresses under a count of 9: a freed row, a row of another tree, null and finally A.
    // The first three must be skipped without being followed, A must still move, and reading has
    // to stop where the data ends.
    const std::unique_ptr<QMimeData> pData = TreePayload({iStale, ItemAddress(pForeign), 0, ItemAddress(m_pA)}, 9);
    Target(m_pC, 18, *pData);
    EXPECT_TRUE(Drop(*pData));
    EXPECT_EQ(Shape(), QStringLiteral("B(B2) C A"));
    EXPECT_EQ(m_aSignals, (QStringList{QStringLiteral("moved A 2"), QStringLiteral("moved A C 1")}));
    EXPECT_EQ(cOther.topLevelItemCount(), 1);

    // A drag that is not the tree's own is refused and changes nothing.
    m_cTree.m_bOwnDrags = false;
    const std::unique_ptr<QMimeData> pRefused = TreePayload({ItemAddress(m_pB2)});
    Target(m_pC, 10, *pRefused);
    EXPECT_FALSE(Drop(*pRefused));
    EXPECT_EQ(Shape(), QStringLiteral("B(B2) C A"));

    // A target row freed while the drag runs is forgotten.
    m_cTree.m_bOwnDrags = true;
    // The same payload that was refused above now only serves to make B2 the target.
    Target(m_pB2, 10, *pRefused);
    ASSERT_EQ(m_cTree.dropTarget, m_pB2);
    // Deleting B frees its child B2 with it, so the target has to be forgotten although that row
    // was not deleted directly.
    delete m_pB;
    EXPECT_EQ(m_cTree.dropTarget, nullptr);
    // Painting with the zone still set but the target gone must not reach the freed row.
    m_cTree.viewport()->grab();
}

TEST_F(TreeWidgetTest, DropLineMarksTheZone)
{
    const std::unique_ptr<QMimeData> pData = TreePayload({ItemAddress(m_pA)});
    const QColor cLine(131, 163, 176);
    // Close to the right edge, away from the row's text, so the sampled pixel shows either the
    // line or the background.
    const int x = m_cTree.viewport()->width() - 4;
    const QRect cRow = m_cTree.visualItemRect(m_pB1);
    // The line is two pixels wide and lies on the border between two rows, so the pixel at the
    // border or the one just above it may carry the colour.
    const auto LineAt = [&](const QImage &cImage, int y) {
        return cImage.pixelColor(x, y) == cLine || cImage.pixelColor(x, y - 1) == cLine;
    };
    // Without a zone there is no line, Above marks the top edge, Below the bottom edge, and Onto
    // marks both.
    const struct
    {
        int m_iOffset;
        bool m_bTop;
        bool m_bBottom;
    } aCases[] = {{-1, false, false}, {2, true, false}, {18, false, true}, {10, true, true}};
    for (const auto &c : aCases)
    {
        // Resets the state by hand. Otherwise the first move of a case would carry on from the
        // zone of the case before, and the one without a zone could not be reached.
        m_cTree.dropTarget = nullptr;
        m_cTree.dropZone = QKvTreeWidget::ZoneNone;
        if (c.m_iOffset < 0)
            MoveTo(cRow.top() + 10, *pData);
        else
            Target(m_pB1, c.m_iOffset, *pData);
        const QImage cImage = m_cTree.viewport()->grab().toImage();
        EXPECT_EQ(LineAt(cImage, cRow.top()), c.m_bTop) << c.m_iOffset;
        // QRect::bottom() is the last pixel inside the row, so the border to the next row is one
        // further down.
        EXPECT_EQ(LineAt(cImage, cRow.bottom() + 1), c.m_bBottom) << c.m_iOffset;
        EXPECT_EQ(cImage.pixelColor(x, cRow.top() + 10) == cLine, false) << c.m_iOffset;
    }
}

TEST_F(TreeWidgetTest, MultipleSelectionKeepsToTheAnchorsDepth)
{
    m_cTree.setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The first row selected becomes the anchor, and its depth decides which rows may join: B2 at
    // depth 1 may, A at depth 0 may not.
    m_pB1->setSelected(true);
    EXPECT_EQ(m_cTree.anchorItem, m_pB1);
    EXPECT_EQ(m_cTree.anchorDepth, 1);
    m_pA->setSelected(true);
    EXPECT_EQ(Selected(), QStringList{QStringLiteral("B1")}) << "another depth is dropped at once";
    m_pB2->setSelected(true);
    EXPECT_EQ(Selected(), (QStringList{QStringLiteral("B1"), QStringLiteral("B2")}));
    EXPECT_EQ(m_cTree.anchorItem, m_pB1);

    // Emptying the selection releases the anchor, so the next selection may start at another
    // depth.
    m_cTree.clearSelection();
    EXPECT_EQ(m_cTree.anchorItem, nullptr);
    EXPECT_EQ(m_cTree.anchorDepth, -1);
    // The range covers A, B and C in a single change. They share one depth, so the depth rule
    // alone would keep all three; going from nothing to several rows leaves just one.
    m_cTree.selectionModel()->select(QItemSelection(m_cTree.indexFromItem(m_pA), m_cTree.indexFromItem(m_pC)),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(Selected(), QStringList{QStringLiteral("A")}) << "grown from nothing: the first listed stays";
    EXPECT_EQ(m_cTree.anchorItem, m_pA);
    EXPECT_EQ(m_cTree.anchorDepth, 0);

    // With the mouse: a top-level row, then Ctrl and a child.
    QTest::mouseClick(m_cTree.viewport(), Qt::LeftButton, {}, QPoint(30, Top(m_pC) + 10));
    // The plain click before this replaced the selection and made C the anchor. Ctrl would add B2,
    // but its depth is 1 and not 0.
    QTest::mouseClick(m_cTree.viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(30, Top(m_pB2) + 10));
    EXPECT_EQ(Selected(), QStringList{QStringLiteral("C")});
}

TEST_F(TreeWidgetTest, HeaderResizeLaysTheRowsOutAgain)
{
    struct ResizeWatch : QObject
    {
        bool eventFilter(QObject *, QEvent *pEvent) override
        {
            // A resize of the widget itself never keeps its old size.
            const auto *pResize = static_cast<QResizeEvent *>(pEvent);
            // Equal old and new sizes mark a resize event sent just to have the rows laid out
            // again.
            if (pEvent->type() == QEvent::Resize && pResize->size() == pResize->oldSize())
                m_aSizes << pResize->size();
            // The event is only watched and goes on to the viewport.
            return false;
        }
        QList<QSize> m_aSizes;
    } cWatch;
    m_cTree.viewport()->installEventFilter(&cWatch);
    // The last section of a tree's header stretches to fill the width, so a second column is
    // needed before the first can be given a width of its own.
    m_cTree.setColumnCount(2);
    m_cTree.header()->resizeSection(0, 90);
    QCoreApplication::processEvents();
    const QSize cSize = m_cTree.viewport()->size();
    // One event with the current viewport size is expected, so a relayout that is repeated fails
    // just like one that is missing.
    EXPECT_EQ(cWatch.m_aSizes, QList<QSize>{cSize});
}
