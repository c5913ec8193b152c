/*
 * Lets the user move rows of the tree with the middle mouse button and keeps a multiple selection
 * on one depth. A press packs the addresses of the rows to move into a payload and runs the drag
 * in a nested event loop. The move events set dropTarget and dropZone, paintEvent draws them as a
 * line, and dropEvent turns each address back into a live item and moves it there. dropTarget is a
 * bare pointer shared by these steps, so it is cleared when its row is removed or the model is
 * reset. The selection slot works apart from the drag, on anchorItem and anchorDepth.
 */
#include "QKvTreeWidget.h"

#include "objectmodel/LoadTimeObjects.h"

#include <QtCore/QDataStream>
#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>

using kalvex::detail::s_cTreeWidgetColor;
using kalvex::detail::s_sTreeWidgetItemMimeType;

namespace {

/// The count at the head of a payload; 0 for a payload too short to hold one.
qint32 PayloadCount(const QMimeData &cData)
{
    QDataStream cStream(cData.data(s_sTreeWidgetItemMimeType));
    qint32 iCount = 0;
    cStream >> iCount;
    return cStream.status() == QDataStream::Ok ? iCount : 0;
}

} // namespace

QKvTreeWidget::QKvTreeWidget(QWidget *pParent)
    : QTreeWidget(pParent)
{
    setAcceptDrops(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(header(), &QHeaderView::sectionResized, this, &QKvTreeWidget::slotHeaderSectionResized);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &QKvTreeWidget::slotItemSelectionChanged);
    // A drag runs in a nested event loop, where other code can remove rows or clear the tree
    // before the drop. Both signals come before the items go, so dropTarget never outlives its
    // row.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, &QKvTreeWidget::ForgetRemovedTarget);
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { dropTarget = nullptr; });
}

QKvTreeWidget::~QKvTreeWidget()
{
    // The base clears its model after this part is gone: the model's signals must no longer
    // reach the members of this part.
    disconnect(model(), nullptr, this, nullptr);
}

int QKvTreeWidget::itemDepth(const QTreeWidgetItem *pItem)
{
    int iDepth = 0;
    for (const QTreeWidgetItem *pAbove = pItem ? pItem->parent() : nullptr; pAbove; pAbove = pAbove->parent())
        ++iDepth;
    return iDepth;
}

// Searches the subtree depth first. An item does not contain itself, so callers that also care
// about the item itself compare the pointers first.
bool QKvTreeWidget::containsItem(const QTreeWidgetItem *pItem, const QTreeWidgetItem *pOther)
{
    if (!pItem)
        return false;
    for (int i = 0; i < pItem->childCount(); ++i)
    {
        const QTreeWidgetItem *pChild = pItem->child(i);
        if (pChild == pOther || containsItem(pChild, pOther))
            return true;
    }
    return false;
}

QMimeData *QKvTreeWidget::DragPayload(QTreeWidgetItem *pRow) const
{
    const QList<QTreeWidgetItem *> aSelected = selectedItems();
    if (!pRow || aSelected.isEmpty())
        return nullptr;
    QByteArray aBytes;
    QDataStream cStream(&aBytes, QIODevice::WriteOnly);
    // The count takes 4 bytes and each address 8, so three selected rows make 28 bytes.
    // PayloadCount and PayloadAddresses read the same layout and must change with it.
    cStream << qint32(aSelected.size());
    // One selected item: the row under the cursor moves, whichever row is selected.
    if (aSelected.size() == 1)
        cStream << quint64(quintptr(pRow));
    else
        for (const QTreeWidgetItem *pItem : aSelected)
            cStream << quint64(quintptr(pItem));
    auto *pData = new QMimeData;
    pData->setData(s_sTreeWidgetItemMimeType, aBytes);
    return pData;
}

QPixmap QKvTreeWidget::DragPixmap(QTreeWidgetItem *pRow) const
{
    const QString sText = pRow->text(0);
    QLabel cLabel(sText);
    cLabel.setFont(font());
    // An empty text or a row without a visible rectangle would give a size of 0 and nothing to
    // grab, hence the minimum of 1 each way.
    cLabel.resize(qMax(1, fontMetrics().horizontalAdvance(sText)), qMax(1, visualItemRect(pRow).height()));
    return cLabel.grab();
}

void QKvTreeWidget::mousePressEvent(QMouseEvent *pEvent)
{
    if (pEvent->button() != Qt::MiddleButton)
    {
        QTreeWidget::mousePressEvent(pEvent);
        return;
    }
    // The middle button never reaches the base class, so starting a drag does not change the
    // selection.
    pEvent->accept();
    QTreeWidgetItem *pRow = itemAt(pEvent->position().toPoint());
    QMimeData *pData = DragPayload(pRow);
    if (!pData)
        return;
    auto *pDrag = new QDrag(this);
    pDrag->setMimeData(pData);
    pDrag->setPixmap(DragPixmap(pRow));
    // Blocks until the drag ends; dropEvent runs inside this call and has moved the items by the
    // time it returns. The base class's own drag start is bypassed, so no view code removes the
    // source rows after a move.
    pDrag->exec(Qt::MoveAction);
}

bool QKvTreeWidget::IsOwnDrag(const QDropEvent *pEvent) const
{
    return pEvent->source() == this;
}

void QKvTreeWidget::dragEnterEvent(QDragEnterEvent *pEvent)
{
    if (pEvent->mimeData()->hasFormat(s_sTreeWidgetItemMimeType) && IsOwnDrag(pEvent))
    {
        pEvent->setDropAction(pEvent->proposedAction());
        pEvent->accept();
        return;
    }
    QTreeWidget::dragEnterEvent(pEvent);
}

void QKvTreeWidget::dragMoveEvent(QDragMoveEvent *pEvent)
{
    if (!pEvent->mimeData()->hasFormat(s_sTreeWidgetItemMimeType))
    {
        QTreeWidget::dragMoveEvent(pEvent);
        return;
    }
    const QPoint cPosition = pEvent->position().toPoint();
    QTreeWidgetItem *pRow = itemAt(cPosition);
    // Over empty space the former target and zone stay, and a drop that arrives there uses them.
    if (PayloadCount(*pEvent->mimeData()) == 0 || !pRow)
        return;
    // The zone is measured on the target of the previous move, before a new row takes over below.
    // Without a target there is nothing to measure, and this move only sets one.
    if (dropTarget)
    {
        // Quarters of the target row: upper above, lower below, the middle half onto it.
        const QRect cRect = visualItemRect(dropTarget);
        const int t = cRect.top();
        const int b = cRect.bottom();
        // A row with top 100 and bottom 119 gives q = 5: y from 101 to 105 is above, 106 to 115
        // onto, 116 to 120 below. 120 is already the first pixel of the next row, where the swap
        // below turns it into above that row. y = 100 fits no case and keeps the zone as it was.
        const int q = (b - t + 1) / 4;
        const int y = cPosition.y();
        if (y > t && y <= t + q)
            dropZone = ZoneAbove;
        else if (y > t + q && y <= t + 3 * q)
            dropZone = ZoneOnto;
        else if (y > t + 3 * q && y <= b + 1)
            dropZone = ZoneBelow;
    }
    if (pRow != dropTarget)
    {
        // Crossing from a row's lower quarter into the next row is a drop above that row,
        // and from its upper quarter into the row before a drop below that one.
        dropTarget = pRow;
        if (dropZone == ZoneAbove)
            dropZone = ZoneBelow;
        else if (dropZone == ZoneBelow)
            dropZone = ZoneAbove;
    }
    viewport()->update();
}

void QKvTreeWidget::dragLeaveEvent(QDragLeaveEvent *pEvent)
{
    dropTarget = nullptr;
    QTreeWidget::dragLeaveEvent(pEvent);
}

QList<quint64> QKvTreeWidget::PayloadAddresses(const QMimeData &cData)
{
    QList<quint64> aAddresses;
    QDataStream cStream(cData.data(s_sTreeWidgetItemMimeType));
    qint32 iCount = 0;
    cStream >> iCount;
    // The count is not relied on: a negative one reads nothing, and one larger than the data stops
    // at the first failed read with the addresses found so far.
    for (qint32 i = 0; i < iCount; ++i)
    {
        quint64 iAddress = 0;
        cStream >> iAddress;
        if (cStream.status() != QDataStream::Ok)
            break;
        aAddresses.append(iAddress);
    }
    return aAddresses;
}

// Walks the whole tree and compares addresses as numbers, so an address whose item is gone is
// never dereferenced.
QTreeWidgetItem *QKvTreeWidget::LiveItem(quint64 iAddress) const
{
    QList<QTreeWidgetItem *> aPending;
    for (int i = 0; i < topLevelItemCount(); ++i)
        aPending.append(topLevelItem(i));
    while (!aPending.isEmpty())
    {
        QTreeWidgetItem *pItem = aPending.takeLast();
        if (quint64(quintptr(pItem)) == iAddress)
            return pItem;
        for (int i = 0; i < pItem->childCount(); ++i)
            aPending.append(pItem->child(i));
    }
    return nullptr;
}

// Needs a dropTarget that is neither pItem nor below it; otherwise taking pItem out would take the
// target along. dropEvent checks this before each call.
void QKvTreeWidget::MoveToTarget(QTreeWidgetItem *pItem)
{
    // Read before the item leaves the tree, because the selection belongs to the view and does not
    // travel with the item.
    const bool bSelected = pItem->isSelected();
    if (QTreeWidgetItem *pParent = pItem->parent())
        pParent->removeChild(pItem);
    else
        takeTopLevelItem(indexOfTopLevelItem(pItem));
    if (bSelected)
        clearSelection();
    // The children are put back only after the signals, so a handler sees the moved item with a
    // childCount() of 0.
    const QList<QTreeWidgetItem *> aChildren = pItem->takeChildren();

    // A local copy, since a signal handler that removes rows can clear the member.
    QTreeWidgetItem *pTarget = dropTarget;
    if (dropZone == ZoneAbove || dropZone == ZoneBelow)
    {
        // The target's index is taken after the item has left. With siblings A, B, C and A dropped
        // below C, C is then at 1 and A goes in at 2, giving B, C, A.
        const int iShift = dropZone == ZoneBelow ? 1 : 0;
        if (QTreeWidgetItem *pParent = pTarget->parent())
        {
            const int iPosition = pParent->indexOfChild(pTarget) + iShift;
            pParent->insertChild(iPosition, pItem);
            emit itemReparented(pItem, pParent, iPosition);
            emit itemReparented(pItem, pParent, pTarget);
        }
        else
        {
            const int iPosition = indexOfTopLevelItem(pTarget) + iShift;
            insertTopLevelItem(iPosition, pItem);
            emit itemMoved(pItem, iPosition);
            emit itemMoved(pItem, pTarget, dropZone == ZoneBelow);
        }
    }
    else
    {
        pTarget->addChild(pItem);
        emit itemReparented(pItem, pTarget, pTarget->childCount() - 1);
        emit itemReparented(pItem, pTarget, static_cast<QTreeWidgetItem *>(nullptr));
    }
    if (bSelected)
        pItem->setSelected(true);
    pItem->addChildren(aChildren);
}

void QKvTreeWidget::dropEvent(QDropEvent *pEvent)
{
    if (!pEvent->mimeData()->hasFormat(s_sTreeWidgetItemMimeType))
    {
        QTreeWidget::dropEvent(pEvent);
        return;
    }
    // Addresses from another widget, or of rows freed while the drag ran, are never used.
    if (!IsOwnDrag(pEvent))
    {
        pEvent->ignore();
        return;
    }
    for (quint64 iAddress : PayloadAddresses(*pEvent->mimeData()))
    {
        // Looked up again for every item: a handler of the signals may change the tree.
        QTreeWidgetItem *pItem = LiveItem(iAddress);
        // Skips rows that are gone, and a row dropped on itself or into its own subtree. The
        // target is tested for each item because a handler may have removed it during the previous
        // move.
        if (!pItem || !dropTarget || pItem == dropTarget || containsItem(pItem, dropTarget))
            continue;
        MoveToTarget(pItem);
    }
    dropTarget = nullptr;
    dropZone = ZoneNone;
    pEvent->setDropAction(pEvent->proposedAction());
    pEvent->accept();
    viewport()->update();
}

// The rows are still in the model here, so their items can be looked up. A removed row counts as
// well when the target lies anywhere below it.
void QKvTreeWidget::ForgetRemovedTarget(const QModelIndex &cParent, int iFirst, int iLast)
{
    if (!dropTarget)
        return;
    for (int iRow = iFirst; iRow <= iLast; ++iRow)
    {
        const QTreeWidgetItem *pRemoved = itemFromIndex(model()->index(iRow, 0, cParent));
        if (pRemoved == dropTarget || containsItem(pRemoved, dropTarget))
        {
            dropTarget = nullptr;
            return;
        }
    }
}

void QKvTreeWidget::paintEvent(QPaintEvent *pEvent)
{
    QTreeWidget::paintEvent(pEvent);
    if (!dropTarget || dropZone == ZoneNone)
        return;
    const QRect cRect = visualItemRect(dropTarget);
    QPainter cPainter(viewport());
    cPainter.setPen(QPen(s_cTreeWidgetColor, indicatorWidth, Qt::SolidLine));
    const int iLeft = viewport()->x();
    const int iRight = viewport()->width();
    if (dropZone == ZoneAbove || dropZone == ZoneOnto)
        cPainter.drawLine(iLeft, cRect.top(), iRight, cRect.top());
    // QRect::bottom() is the last pixel inside: a row with top 40 and height 20 ends at 59, and
    // the line is drawn at 60, the same place as the line above the next row. ZoneOnto draws both
    // lines and so frames the row.
    if (dropZone == ZoneBelow || dropZone == ZoneOnto)
        cPainter.drawLine(iLeft, cRect.bottom() + 1, iRight, cRect.bottom() + 1);
}

void QKvTreeWidget::slotHeaderSectionResized(int, int, int)
{
    // A resize event with equal old and new size makes the view lay itself out again without
    // changing size. It is allocated on the heap because the event queue owns and deletes posted
    // events.
    QApplication::postEvent(viewport(), new QResizeEvent(viewport()->size(), viewport()->size()));
    viewport()->update();
}

// With several rows selected, the loop starts at the second, so at least one row stays. If no row
// was selected alone before, anchorDepth is -1 and matches no depth; the rows after the first are
// deselected until the first is alone, and the nested call then makes it the anchor.
void QKvTreeWidget::slotItemSelectionChanged()
{
    const QList<QTreeWidgetItem *> aSelected = selectedItems();
    if (aSelected.isEmpty())
    {
        anchorItem = nullptr;
        anchorDepth = -1;
        return;
    }
    if (aSelected.size() == 1)
    {
        anchorItem = aSelected.first();
        anchorDepth = itemDepth(anchorItem);
        return;
    }
    // Deselecting calls this again with the smaller selection.
    for (int i = 1; i < aSelected.size(); ++i)
        if (itemDepth(aSelected[i]) != anchorDepth)
            aSelected[i]->setSelected(false);
}
