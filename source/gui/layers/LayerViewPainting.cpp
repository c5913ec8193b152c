// The layer view's own painting: the rounded channel blocks behind the paint view's rows, the
// tree lines and expanders of the branch area, and the drop indicator.
#include "gui/layers/LayerItemKind.h"
#include "gui/layers/LayerView.h"

#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>

// The path is in local coordinates: only the width and height of cRect are read, so the caller has
// to translate the painter. It runs along the bottom, up to (w, r) and round both upper corners.
// arcTo counts angles counter-clockwise from three o'clock, so 0 to 90 is the right corner and 90
// to 180 the left.
QPainterPath roundedTopPath(const QRect &cRect, int iRadius)
{
    const int w = cRect.width();
    const int h = cRect.height();
    const int r = iRadius;
    QPainterPath cPath;
    cPath.moveTo(0, h);
    cPath.lineTo(w, h);
    cPath.lineTo(w, r);
    cPath.arcTo(w - 2 * r, 0, 2 * r, 2 * r, 0, 90);
    cPath.lineTo(r, 0);
    cPath.arcTo(0, 0, 2 * r, 2 * r, 90, 90);
    cPath.closeSubpath();
    return cPath;
}

void LayerView::paintEvent(QPaintEvent *pEvent)
{
    // The tree view's own indicator is replaced by ours, so the base painting is not run.
    QPainter cPainter(viewport());
    // drawTree calls drawRow for the rows in the region, and the base drawRow in turn calls
    // drawBranches. The indicator comes last so that no row covers it.
    drawTree(&cPainter, pEvent->region());
    paintDropIndicator(cPainter);
}

void LayerView::paintDropIndicator(QPainter &cPainter)
{
    // The null rectangle stands for "no indicator" (a refused move), not for a line.
    if (!showDropIndicator() || state() != QAbstractItemView::DraggingState || dropIndicatorRect.isNull())
        return;
    cPainter.save();
    cPainter.setPen(QPen(QApplication::palette().color(QPalette::Highlight), 2, Qt::SolidLine, Qt::SquareCap,
                         Qt::BevelJoin));
    const QRect &r = dropIndicatorRect;
    // A QRect with a width but height 0 is empty, not null, so it passes the check above and
    // becomes a line along its top edge.
    if (r.height() == 0)
        cPainter.drawLine(r.left(), r.top(), r.right(), r.top());
    else
    {
        cPainter.fillRect(r, QColor(255, 255, 5, 128));
        cPainter.drawRect(r);
    }
    cPainter.restore();
}

bool LayerView::IsLastChild(const QModelIndex &cIndex) const
{
    return cIndex.row() == model()->rowCount(cIndex.parent()) - 1;
}

void LayerView::drawRow(QPainter *pPainter, const QStyleOptionViewItem &cOption, const QModelIndex &cIndex) const
{
    if (IsPaint())
    {
        const QBrush cBrush(cOption.palette.color(QPalette::Active, QPalette::Window));
        const QModelIndex cName = cIndex.siblingAtColumn(0);
        QRect cRow = visualRect(cName);
        // visualRect begins after the indentation; starting at the section's left edge lets the
        // block cover the branch area too.
        cRow.setLeft(header()->sectionViewportPosition(0));
        const int iKind = cName.data(Qt::UserRole).toInt();
        // The bottom corners go to the last layer while it shows no masks, or to the last mask of
        // the last layer. With layers A and B, and B holding masks M1 and M2, that is M2 while B
        // is expanded and B once it is collapsed.
        const bool bBlockEnd =
            (iKind == KindLayer && IsLastChild(cName) && (!model()->hasChildren(cName) || !isExpanded(cName))) ||
            (iKind == KindMask && IsLastChild(cName) && IsLastChild(cName.parent()));
        if (iKind == KindChannel)
        {
            cRow.setTop(cRow.top() + 3);
            pPainter->save();
            pPainter->setBrush(cBrush);
            pPainter->setPen(Qt::NoPen);
            pPainter->setRenderHint(QPainter::Antialiasing);
            pPainter->translate(cRow.topLeft());
            pPainter->drawPath(roundedTopPath(cRow, 7));
            pPainter->restore();
        }
        else if (bBlockEnd)
        {
            // The same path turned upside down puts the rounded corners at the bottom.
            pPainter->save();
            pPainter->setBrush(cBrush);
            pPainter->setPen(Qt::NoPen);
            pPainter->rotate(180);
            pPainter->setRenderHint(QPainter::Antialiasing);
            // Points are translated first and rotated second, so (x, y) lands at (left + width -
            // x, top + height - y). For left 10, top 40, width 100 and height 20, the path's (0,
            // 0) goes to (110, 60), the lower right corner.
            pPainter->translate(-(cRow.left() + cRow.width()), -(cRow.top() + cRow.height()));
            pPainter->drawPath(roundedTopPath(cRow, 7));
            pPainter->restore();
        }
        else
            pPainter->fillRect(cRow, cBrush);
    }
    QTreeView::drawRow(pPainter, cOption, cIndex);
}

void LayerView::drawBranches(QPainter *pPainter, const QRect &cRect, const QModelIndex &cIndex) const
{
    const QModelIndex cName = cIndex.siblingAtColumn(0);
    const int iKind = cName.data(Qt::UserRole).toInt();
    const int L = cRect.left();
    const int T = cRect.top();
    const int R = cRect.right();
    const int B = cRect.bottom();
    const int cx = (L + R) / 2;
    const int cy = (T + B) / 2;
    switch (iKind)
    {
    case KindChannel:
    {
        const QPixmap cPicture = qvariant_cast<QPixmap>(cName.data(Qt::DecorationRole));
        if (!cPicture.isNull())
            pPainter->drawPixmap(L + (cRect.width() - cPicture.width()) / 2, T + (cRect.height() - cPicture.height()) / 2,
                                 cPicture);
        return;
    }
    case KindLayer:
    case KindGeometry:
    {
        const bool bPaint = IsPaint();
        // With indentation 20 and a branch area from 0 to 39, cx is 19, e is 10 and the vertical
        // line stands at 9. The box then begins at 20, and the line down to the masks is at 26.
        const int e = bPaint ? indentation() / 2 : 0;
        const int x = cx - e;
        pPainter->save();
        pPainter->setPen(QPen(QColor(Qt::gray), 0));
        // The last sibling's line stops at the row's middle to form a corner; the others run on to
        // meet the next row.
        pPainter->drawLine(x, T, x, IsLastChild(cName) ? cy : B);
        if (!bPaint || !model()->hasChildren(cName))
            pPainter->drawLine(x, cy, R, cy);
        else
        {
            // A layer with masks: a box with a minus bar, a plus when collapsed, and a line
            // down to the masks when expanded.
            const int b = e / 2 + 1;
            pPainter->drawLine(x, cy, cx + 1, cy);
            pPainter->drawLine(cx + e + 2, cy, R, cy);
            pPainter->drawRect(cx + 1, cy - b, e, e);
            pPainter->drawLine(cx + 3, cy, cx + e, cy);
            if (!isExpanded(cName))
            {
                const int k = (e + 1) / 2;
                pPainter->drawLine(cx + k + 1, cy - k + 2, cx + k + 1, cy + k - 2);
            }
            else
                pPainter->drawLine(cx + b + 1, cy + b, cx + b + 1, B);
        }
        pPainter->restore();
        return;
    }
    case KindMask:
    {
        // A mask's branch area is one indentation wider than its layer's. With indentation 20 it
        // ends at 59, so cx is 29 and x is 26, right below the line an expanded layer draws down,
        // while cx - indentation gives 9, the layers' own line. The 3 fits that indentation, so
        // the two have to change together.
        const int x = cx - 3;
        pPainter->save();
        pPainter->setPen(QPen(QColor(Qt::gray), 0));
        pPainter->drawLine(x, cy, R, cy);
        pPainter->drawLine(x, T, x, IsLastChild(cName) ? cy : B);
        // The layer level goes on past the masks when more layers follow.
        if (!IsLastChild(cName.parent()))
            pPainter->drawLine(cx - indentation(), T, cx - indentation(), B);
        pPainter->restore();
        return;
    }
    default:
        QTreeView::drawBranches(pPainter, cRect, cIndex);
    }
}
