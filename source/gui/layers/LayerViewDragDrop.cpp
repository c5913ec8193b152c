// Dragging rows of a layer view: the drag of the selected rows with their picture and payload,
// judging each move over the view with the drop indicator, and handing the drop on.
#include "gui/layers/LayerDragPayload.h"
#include "gui/layers/LayerItemKind.h"
#include "gui/layers/LayerModel.h"
#include "gui/layers/LayerView.h"

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QDragMoveEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemDelegate>

#include <algorithm>

// An index is not its own ancestor, and a top-level or invalid index has none. Parents
// conventionally lie in column 0, so a candidate from another column does not match.
bool LayerView::isAncestor(const QModelIndex &cIndex, const QModelIndex &cCandidate)
{
    for (QModelIndex cParent = cIndex.parent(); cParent.isValid(); cParent = cParent.parent())
        if (cParent == cCandidate)
            return true;
    return false;
}

QModelIndex LayerView::lastVisibleRow() const
{
    const QAbstractItemModel *pModel = model();
    if (!pModel || pModel->rowCount() == 0)
        return QModelIndex();
    QModelIndex cRow = pModel->index(pModel->rowCount() - 1, 0);
    // Each turn steps to the last child and stops at a collapsed or childless row. If the last
    // top-level row is open with two collapsed children, the second child is returned.
    while (pModel->hasChildren(cRow) && isExpanded(cRow))
        cRow = pModel->index(pModel->rowCount(cRow) - 1, 0, cRow);
    return cRow;
}

QDrag *LayerView::createDrag()
{
    const QModelIndexList aSelected = selectionModel()->selectedRows(0);
    // A single channel among the selected rows refuses the whole drag.
    for (const QModelIndex &cRow : aSelected)
        if (cRow.data(Qt::UserRole).toInt() == KindChannel)
            return nullptr;
    // A row whose ancestor is dragged too moves with that ancestor.
    QModelIndexList aKept;
    for (const QModelIndex &cRow : aSelected)
        if (std::none_of(aSelected.begin(), aSelected.end(),
                         [&cRow](const QModelIndex &cOther) { return isAncestor(cRow, cOther); }))
            aKept << cRow;
    if (aKept.isEmpty())
        return nullptr;
    // The payload has no owner until `setMimeData` below hands it to the drag, so an early return
    // added in between would leak it.
    QMimeData *pPayload = model()->mimeData(aKept);
    if (!pPayload)
        return nullptr;

    // The union is in viewport coordinates and includes gaps: rows at y 30 to 59 and 120 to 149
    // give a picture 120 pixels high, with the base colour between them.
    QRect cArea;
    for (const QModelIndex &cRow : aKept)
        cArea |= visualRect(cRow);
    QPixmap cPicture(cArea.size());
    cPicture.fill(palette().color(QPalette::Base));
    {
        // The enclosing block ends the painter before the pixmap is read for scaling.
        QPainter cPainter(&cPicture);
        QStyleOptionViewItem cOption;
        initViewItemOption(&cOption);
        for (const QModelIndex &cRow : aKept)
        {
            cOption.rect = visualRect(cRow).translated(-cArea.topLeft());
            itemDelegate()->paint(&cPainter, cOption, cRow);
        }
    }
    const QSize cSmall(qRound(qRound(cArea.width() * 2.0) / 3.0), qRound(qRound(cArea.height() * 2.0) / 3.0));
    auto *pDrag = new QDrag(viewport());
    pDrag->setPixmap(cPicture.scaled(cSmall, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    pDrag->setMimeData(pPayload);
    return pDrag;
}

// The result of `exec` is ignored on purpose of the move: the base class can remove the selected
// rows after a move action, which is the action `dropEvent` sets.
void LayerView::startDrag(Qt::DropActions eSupportedActions)
{
    // The rows move only through the drop handling; the drag frees itself when it ends.
    if (QDrag *pDrag = createDrag())
        pDrag->exec(eSupportedActions);
}

void LayerView::dragEnterEvent(QDragEnterEvent *pEvent)
{
    QTreeView::dragEnterEvent(pEvent);
    if (pEvent->mimeData()->hasFormat(LayerDragPayload::MimeType()))
        pEvent->accept();
    else
        pEvent->ignore();
}

void LayerView::RefuseMove(QDragMoveEvent *pEvent, bool bIgnoreAction)
{
    if (bIgnoreAction)
        pEvent->setDropAction(Qt::IgnoreAction);
    dropIndicatorRect = QRect();
    viewport()->update();
    pEvent->ignore();
}

bool LayerView::AnySelectedHasChildren() const
{
    const QModelIndexList aSelected = selectionModel()->selectedIndexes();
    return std::any_of(aSelected.begin(), aSelected.end(),
                       [this](const QModelIndex &cIndex) { return model()->hasChildren(cIndex); });
}

void LayerView::dragMoveEvent(QDragMoveEvent *pEvent)
{
    QTreeView::dragMoveEvent(pEvent);
    const QPoint cPoint = pEvent->position().toPoint();
    const QModelIndex cTarget = indexAt(cPoint);
    setDropIndicatorShown(cTarget.isValid());
    const QModelIndexList aSelected = selectionModel()->selectedIndexes();
    if (cTarget.isValid() &&
        (cTarget.column() != 0 || !(model()->flags(cTarget) & Qt::ItemIsDropEnabled) ||
         aSelected.contains(cTarget) || !pEvent->mimeData()->hasFormat(LayerDragPayload::MimeType())))
        return RefuseMove(pEvent, false);
    // A row cannot be dropped into its own subtree.
    if (std::any_of(aSelected.begin(), aSelected.end(),
                    [&cTarget](const QModelIndex &cSelected) { return isAncestor(cTarget, cSelected); }))
        return RefuseMove(pEvent, false);

    const QRect cRect = visualRect(cTarget);
    // In a row 30 pixels high with top 0 and bottom 29, y from 19 to 29 means below, 0 to 10
    // above, and 11 to 18 on the item.
    const int y = cPoint.y();
    const int t = cRect.top();
    const int b = cRect.bottom();
    // The bottom band is tested first, so in rows lower than 20 pixels it takes the overlap.
    if (b - 10 <= y && y <= b)
        dropPosition = DropBelow;
    else if (t <= y && y <= t + 10)
        dropPosition = DropAbove;
    else if (t + 10 < y && y <= b - 10)
        dropPosition = DropOnItem;
    else
        dropPosition = DropAtEnd;

    const int iKind = cTarget.isValid() ? cTarget.data(Qt::UserRole).toInt() : 0;
    const bool bPaint = IsPaint();
    // Beside a layer the drop passes; onto it, only in the paint view and while no selected row
    // has children. Masks take nothing onto them, and nothing beside them while a selected row has
    // children. Channels take drops onto and below them, but not above.
    switch (dropPosition)
    {
    case DropOnItem:
        // A layer that has masks cannot become a mask itself.
        if (iKind == KindMask || (iKind == KindLayer && (!bPaint || AnySelectedHasChildren())))
            return RefuseMove(pEvent, true);
        dropIndicatorRect = cRect;
        break;
    case DropAbove:
        if (iKind == KindChannel || (iKind == KindMask && AnySelectedHasChildren()))
            return RefuseMove(pEvent, true);
        // A bottom one less than the top gives height 0, which `paintDropIndicator` draws as a
        // line. For a top of 60 the rectangle runs from 60 to 59.
        dropIndicatorRect = QRect(QPoint(cRect.left(), t), QPoint(cRect.right(), t - 1));
        break;
    case DropBelow:
        if (iKind == KindMask && AnySelectedHasChildren())
            return RefuseMove(pEvent, true);
        dropIndicatorRect = QRect(QPoint(cRect.left(), b), QPoint(cRect.right(), b - 1));
        break;
    default:
    {
        if (bPaint)
            return RefuseMove(pEvent, true);
        // The line takes its left and width from the last top-level row, but its height in the
        // view from the last visible row, so it lies below an expanded subtree.
        const QRect cLast = visualRect(model()->index(model()->rowCount() - 1, 0));
        dropIndicatorRect = QRect(cLast.left(), visualRect(lastVisibleRow()).bottom(), cLast.width(), 0);
        break;
    }
    }
    pEvent->setDropAction(Qt::MoveAction);
    pEvent->accept();
    viewport()->update();
}

void LayerView::dropEvent(QDropEvent *pEvent)
{
    // The base class is not called, so the view itself inserts nothing; moving the rows is left to
    // the listeners of `dropItemEvent`.
    pEvent->setDropAction(Qt::MoveAction);
    pEvent->accept();
    // The drag is over: the indicator is no longer painted, also after a drag from another view.
    setState(NoState);
    // The position is the one judged by the last `dragMoveEvent`, while the index is looked up
    // anew at the drop point.
    emit dropItemEvent(indexAt(pEvent->position().toPoint()), dropPosition);
}
