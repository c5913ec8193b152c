/*
 * Reads and writes colours straight in the owner's array and turns mouse and drag events into
 * edits of it. A press inside the grid records its button, position and the selection;
 * mouseMoveEvent may then start a drag or cancel the press, and mouseReleaseEvent acts only on a
 * press that is still recorded. Drops take a separate path that ends, like the right click, in
 * setCellColor.
 */
#include "gui/brushes/colour/QorvtColorWell.h"

#include "gui/brushes/colour/ColourDrag.h"

#include <QtGui/QDropEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

QorvtColorWell::QorvtColorWell(QWidget *pParent, int iRows, int iColumns, QorvtColor *pValues)
    : QorvtWellArray(iRows, iColumns, pParent), m_pValues(pValues)
{
    setAcceptDrops(true);
}

void QorvtColorWell::setValues(QorvtColor *pValues)
{
    m_pValues = pValues;
    update();
}

QorvtColor QorvtColorWell::cellColor(int iRow, int iColumn) const
{
    // With 12 columns, row 2 and column 3 read index 27. Outside the grid the answer is opaque
    // black and the array is not touched.
    return isCell(iRow, iColumn) ? m_pValues[iRow * numCols() + iColumn] : QorvtColor(0.f, 0.f, 0.f, 1.f);
}

void QorvtColorWell::setCellColor(int iRow, int iColumn, const QorvtColor &c)
{
    if (!isCell(iRow, iColumn))
        return;
    m_pValues[iRow * numCols() + iColumn] = c;
    update(cellRect(iRow, iColumn));
}

void QorvtColorWell::paintCellContents(QPainter *pPainter, int iRow, int iColumn, const QRect &cRect)
{
    pPainter->fillRect(cRect, cellColor(iRow, iColumn).toQColor());
    pPainter->drawRect(cRect);
}

void QorvtColorWell::mousePressEvent(QMouseEvent *pEvent)
{
    const QPoint cAt = pEvent->position().toPoint();
    // This test comes before the base call and the flags, so a press beside the cells starts
    // neither a selection nor a drag.
    if (!isCell(rowAt(cAt.y()), columnAt(cAt.x())))
        return;
    QorvtWellArray::mousePressEvent(pEvent);
    m_bLeftPressed = pEvent->button() == Qt::LeftButton;
    m_bMiddlePressed = pEvent->button() == Qt::MiddleButton;
    m_bRightPressed = pEvent->button() == Qt::RightButton;
    m_cPressPosition = cAt;
    m_iPreviousSelectedRow = selectedRow();
    m_iPreviousSelectedColumn = selectedColumn();
}

void QorvtColorWell::mouseMoveEvent(QMouseEvent *pEvent)
{
    if (!m_bLeftPressed && !m_bMiddlePressed && !m_bRightPressed)
        return;
    QWidget::mouseMoveEvent(pEvent);
    // The threshold is strict and sums both axes: with a start distance of 10, moving 6 across and
    // 4 down is still a click, 6 and 5 is a drag.
    const bool bMoved =
        (pEvent->position().toPoint() - m_cPressPosition).manhattanLength() > QApplication::startDragDistance();
    if (!bMoved)
        return;
    // Only a left press becomes a drag; a middle or right press that travels this far is
    // cancelled, so its release stores nothing.
    if (m_bLeftPressed)
    {
        // Cleared before the drag so that a later release does not select. The current cell goes
        // back to the remembered selection, while the colour comes from the pressed position.
        m_bLeftPressed = false;
        setCurrent(m_iPreviousSelectedRow, m_iPreviousSelectedColumn);
        const QorvtColor cColour = cellColor(rowAt(m_cPressPosition.y()), columnAt(m_cPressPosition.x()));
        kalvex::colour::StartColourDrag(this, cColour.toQColor(), cellSize());
    }
    else
        m_bMiddlePressed = m_bRightPressed = false;
}

void QorvtColorWell::mouseReleaseEvent(QMouseEvent *pEvent)
{
    if (!m_bLeftPressed && !m_bMiddlePressed && !m_bRightPressed)
        return;
    if (pEvent->button() == Qt::LeftButton && m_bLeftPressed)
        setSelected(currentRow(), currentColumn());
    else if (pEvent->button() == Qt::RightButton && m_bRightPressed)
        setCellColor(currentRow(), currentColumn(), assignColor);
    clearPress();
}

void QorvtColorWell::dragEnterEvent(QDragEnterEvent *pEvent)
{
    if (kalvex::colour::DroppedColour(pEvent->mimeData()))
        pEvent->accept();
    else
        pEvent->ignore();
}

void QorvtColorWell::dragMoveEvent(QDragMoveEvent *pEvent)
{
    if (!kalvex::colour::DroppedColour(pEvent->mimeData()))
    {
        pEvent->ignore();
        return;
    }
    const QPoint cAt = pEvent->position().toPoint();
    if (isCell(rowAt(cAt.y()), columnAt(cAt.x())))
        setCurrent(rowAt(cAt.y()), columnAt(cAt.x()));
    // Positions beside the cells are accepted as well; dropEvent makes the grid test again before
    // it stores.
    pEvent->accept();
}

void QorvtColorWell::dragLeaveEvent(QDragLeaveEvent *)
{
    if (hasFocus() && parentWidget())
        parentWidget()->setFocus(Qt::OtherFocusReason);
}

void QorvtColorWell::dropEvent(QDropEvent *pEvent)
{
    const std::optional<QColor> cColour = kalvex::colour::DroppedColour(pEvent->mimeData());
    const QPoint cAt = pEvent->position().toPoint();
    const int iRow = rowAt(cAt.y()), iColumn = columnAt(cAt.x());
    if (!cColour || !isCell(iRow, iColumn))
    {
        pEvent->ignore();
        return;
    }
    float r, g, b, a;
    cColour->getRgbF(&r, &g, &b, &a);
    setCellColor(iRow, iColumn, QorvtColor(r, g, b, a));
    pEvent->accept();
}
