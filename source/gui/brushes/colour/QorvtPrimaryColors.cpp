/*
 * Paints twelve colour cells and maps a point back to the colour painted there. The paint event
 * computes the cell size, and hit testing and dragging reuse it, so the arithmetic in both
 * directions must stay in step. A left press arms the widget; it then ends either as a drag, once
 * the pointer has moved far enough, or as a pick on release, but not as both.
 */
#include "gui/brushes/colour/QorvtPrimaryColors.h"

#include "gui/brushes/colour/ColourDrag.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <algorithm>

namespace {

const Qt::GlobalColor s_aFirstSix[] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta};

} // namespace

QorvtPrimaryColors::QorvtPrimaryColors(QWidget *pParent) : QWidget(pParent)
{
    // Light to dark, two per split cell: split cell 1 shows entries 0 and 1, split cell 4 entries
    // 6 and 7.
    for (float fGrey : {0.89f, 0.78f, 0.671f, 0.561f, 0.451f, 0.341f, 0.231f, 0.122f})
        m_aGreys.append(QorvtColor(fGrey, fGrey, fGrey, 1.0f));
}

QorvtColor QorvtPrimaryColors::SplitGrey(int iCell, int iColumn, int iX) const
{
    const int iWidth = m_cCell.width();
    // Same midpoint as in paintEvent. With cells 20 wide, column 7 covers 140 to 159, so x up to
    // 149 is the left grey and 150 onwards the right one.
    const bool bLeft = iX <= (2 * iColumn * iWidth + iWidth - 1) / 2;
    return m_aGreys[2 * iCell - (bLeft ? 2 : 1)];
}

QorvtColor QorvtPrimaryColors::colorAt(const QPoint &cAt) const
{
    // The cell is empty until the first paint, and the lower bound of 1 avoids a division by zero.
    const int iColumn = cAt.x() / std::max(m_cCell.width(), 1);
    if (m_bTwoRows)
    {
        // Pixels left over to the right of the last cell count as that cell: magenta here, black
        // in the other row.
        if (cAt.y() < m_cCell.height())
            return iColumn >= 0 && iColumn < 5 ? QorvtColor(s_aFirstSix[iColumn]) : QorvtColor(Qt::magenta);
        if (iColumn == 0)
            return QorvtColor(Qt::white);
        if (iColumn >= 1 && iColumn <= 4)
            return SplitGrey(iColumn, iColumn, cAt.x());
        return QorvtColor(Qt::black);
    }
    if (iColumn >= 0 && iColumn < 6)
        return QorvtColor(s_aFirstSix[iColumn]);
    if (iColumn == 6)
        return QorvtColor(Qt::white);
    if (iColumn >= 7 && iColumn <= 10)
        return SplitGrey(iColumn - 6, iColumn, cAt.x());
    return QorvtColor(Qt::black);
}

void QorvtPrimaryColors::paintEvent(QPaintEvent *)
{
    const QRect cContents = contentsRect();
    // One less than the width, which leaves room for the last cell's right border, since drawRect
    // draws it one pixel outside the rectangle. A width of 241 gives 240 / 12 = 20 per cell.
    const int iSpan = cContents.right() - cContents.left();
    const int iHeight = cContents.bottom() - cContents.top();
    m_cCell = QRect(QPoint(0, 0), QPoint(std::max(1, iSpan / (m_bTwoRows ? 6 : 12)) - 1,
                                         std::max(2, m_bTwoRows ? iHeight / 2 : iHeight) - 1));
    QPainter cPainter(this);
    cPainter.setPen(Qt::black);
    QPoint cOrigin(0, 0);
    auto Next = [&] { cOrigin.rx() += m_cCell.width(); };
    for (Qt::GlobalColor eColour : s_aFirstSix)
    {
        const QRect cCell = m_cCell.translated(cOrigin);
        cPainter.fillRect(cCell, eColour);
        cPainter.drawRect(cCell);
        Next();
    }
    // In the single-row layout the origin simply carries on after magenta.
    if (m_bTwoRows)
        cOrigin = QPoint(0, m_cCell.height());
    for (int iCell = 6; iCell < 12; ++iCell)
    {
        const QRect cCell = m_cCell.translated(cOrigin);
        if (iCell == 6 || iCell == 11)
            cPainter.fillRect(cCell, iCell == 6 ? Qt::white : Qt::black);
        else
        {
            const int iK = iCell - 6;
            const int iMiddle = (cCell.left() + cCell.right()) / 2;
            cPainter.fillRect(QRect(cCell.topLeft(), QPoint(iMiddle, cCell.bottom())), m_aGreys[2 * iK - 2].toQColor());
            cPainter.fillRect(QRect(QPoint(iMiddle + 1, cCell.top()), cCell.bottomRight()), m_aGreys[2 * iK - 1].toQColor());
        }
        cPainter.drawRect(cCell);
        if (iCell != 6 && iCell != 11)
        {
            const int iMiddle = (cCell.left() + cCell.right()) / 2;
            cPainter.drawLine(iMiddle, cCell.top(), iMiddle, cCell.bottom());
        }
        Next();
    }
}

void QorvtPrimaryColors::mousePressEvent(QMouseEvent *pEvent)
{
    m_bDragArmed = m_bPickingEnabled && pEvent->button() == Qt::LeftButton;
    m_cPressPosition = pEvent->position().toPoint();
}

void QorvtPrimaryColors::mouseMoveEvent(QMouseEvent *pEvent)
{
    if (!m_bDragArmed ||
        (pEvent->position().toPoint() - m_cPressPosition).manhattanLength() <= QApplication::startDragDistance())
        return;
    // Disarmed before the drag starts, so that neither a later move starts another drag nor a
    // release picks a colour. The dragged colour is the one under the press, not under the pointer
    // now.
    m_bDragArmed = false;
    kalvex::colour::StartColourDrag(this, colorAt(m_cPressPosition).toQColor(), m_cCell.size());
}

void QorvtPrimaryColors::mouseReleaseEvent(QMouseEvent *pEvent)
{
    const QPoint cAt = pEvent->position().toPoint();
    if (m_bDragArmed && contentsRect().contains(cAt))
        emit colorChanged(colorAt(cAt));
    m_bDragArmed = false;
}
