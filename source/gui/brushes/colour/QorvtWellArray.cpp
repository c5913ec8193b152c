/*
 * Turns mouse positions and keys into two cell indices, the current and the selected one, and
 * paints from them. Input goes through the virtual `setCurrent` and `setSelected`, which store the
 * cell and ask for a repaint but draw nothing themselves. `paintEvent` then works out the cell
 * size that `rowAt`, `columnAt` and `cellRect` share, so a click is mapped with the cells as last
 * painted. The pair (-1, -1) stands for no cell; `isCell` filters it out before a frame is
 * painted.
 */
#include "gui/brushes/colour/QorvtWellArray.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

// At least one row and one column, because `paintEvent` divides the widget's size by both.
QorvtWellArray::QorvtWellArray(int iRows, int iColumns, QWidget *pParent)
    : QWidget(pParent), m_iRows(std::max(iRows, 1)), m_iColumns(std::max(iColumns, 1))
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
}

QSize QorvtWellArray::sizeHint() const
{
    ensurePolished();
    return QSize(250, 250);
}

void QorvtWellArray::setCurrent(int iRow, int iColumn)
{
    // One negative index makes both -1, so a half-valid cell is not stored. Upper bounds are left
    // to the callers: the mouse press tests `isCell`, the arrow keys stop at the last row and
    // column.
    if (iRow < 0 || iColumn < 0)
        iRow = iColumn = -1;
    if (iRow == m_iCurrentRow && iColumn == m_iCurrentColumn)
        return;
    m_iCurrentRow = iRow;
    m_iCurrentColumn = iColumn;
    update();
}

void QorvtWellArray::setSelected(int iRow, int iColumn)
{
    if (iRow < 0 || iColumn < 0)
        iRow = iColumn = -1;
    // Stored before the signal goes out, so a slot that reads `selectedRow` or `selectedColumn`
    // gets the new cell.
    m_iSelectedRow = iRow;
    m_iSelectedColumn = iColumn;
    update();
    if (iRow >= 0)
        emit selected(iRow, iColumn);
}

void QorvtWellArray::paintCellContents(QPainter *pPainter, int, int, const QRect &cRect)
{
    pPainter->fillRect(cRect, Qt::white);
    pPainter->setPen(Qt::black);
    pPainter->drawLine(cRect.topLeft(), cRect.bottomRight());
    pPainter->drawLine(cRect.topRight(), cRect.bottomLeft());
}

int QorvtWellArray::rowAt(int y) const
{
    // Division rounding toward zero would give row 0 just above the grid.
    return y < 0 ? -1 : y / m_iCellHeight;
}

int QorvtWellArray::columnAt(int x) const
{
    // With 8 columns of 31 pixels, x = 40 is column 1, or 6 when mirrored. Mirrored, x = -1 gives
    // 8 and x = 250 gives -1, and `isCell` refuses both.
    const int iColumn = x < 0 ? -1 : x / m_iCellWidth;
    // Mirrored, a position beyond either edge still lies outside the grid.
    return isRightToLeft() ? m_iColumns - iColumn - 1 : iColumn;
}

bool QorvtWellArray::isCell(int iRow, int iColumn) const
{
    return iRow >= 0 && iRow < m_iRows && iColumn >= 0 && iColumn < m_iColumns;
}

QRect QorvtWellArray::cellRect(int iRow, int iColumn) const
{
    const int iLeft = (isRightToLeft() ? m_iColumns - iColumn - 1 : iColumn) * m_iCellWidth;
    return QRect(iLeft, iRow * m_iCellHeight, m_iCellWidth, m_iCellHeight);
}

void QorvtWellArray::mousePressEvent(QMouseEvent *pEvent)
{
    const QPoint cAt = pEvent->position().toPoint();
    const int iRow = rowAt(cAt.y()), iColumn = columnAt(cAt.x());
    if (isCell(iRow, iColumn))
        setCurrent(iRow, iColumn);
}

void QorvtWellArray::keyPressEvent(QKeyEvent *pEvent)
{
    switch (pEvent->key())
    {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        setSelected(m_iCurrentRow, m_iCurrentColumn);
        // Left for the parent too, so that a dialog's default button still fires.
        pEvent->ignore();
        return;
    case Qt::Key_Space:
        setSelected(m_iCurrentRow, m_iCurrentColumn);
        return;
    // At the edge of the grid an arrow key moves nothing, but its event stays accepted and so does
    // not go on to the parent.
    case Qt::Key_Left:
        if (m_iCurrentColumn > 0)
            setCurrent(m_iCurrentRow, m_iCurrentColumn - 1);
        return;
    case Qt::Key_Right:
        if (m_iCurrentColumn < m_iColumns - 1)
            setCurrent(m_iCurrentRow, m_iCurrentColumn + 1);
        return;
    case Qt::Key_Up:
        if (m_iCurrentRow > 0)
            setCurrent(m_iCurrentRow - 1, m_iCurrentColumn);
        return;
    case Qt::Key_Down:
        if (m_iCurrentRow < m_iRows - 1)
            setCurrent(m_iCurrentRow + 1, m_iCurrentColumn);
        return;
    default:
        pEvent->ignore();
    }
}

void QorvtWellArray::focusInEvent(QFocusEvent *)
{
    update();
}

void QorvtWellArray::focusOutEvent(QFocusEvent *)
{
    update();
}

void QorvtWellArray::paintEvent(QPaintEvent *pEvent)
{
    // A width of 250 over 8 columns gives cells of 31 pixels and leaves a strip of 2. The minimum
    // of 1 keeps `rowAt` and `columnAt` from dividing by zero in a tiny widget.
    m_iCellWidth = std::max(width() / m_iColumns, 1);
    m_iCellHeight = std::max(height() / m_iRows, 1);
    const QRect cArea = pEvent->rect();
    auto Visible = [&](int r, int c) { return isCell(r, c) && cellRect(r, c).intersects(cArea); };

    QPainter cPainter(this);
    cPainter.setPen(Qt::black);
    for (int r = 0; r < m_iRows; ++r)
        for (int c = 0; c < m_iColumns; ++c)
            if (Visible(r, c))
                paintCellContents(&cPainter, r, c, cellRect(r, c));
    // The frames come after all the cells: the outer line of a frame runs one pixel into the
    // neighbours on the right and below, which would otherwise paint over it.
    if (Visible(m_iSelectedRow, m_iSelectedColumn))
        drawFrame(cPainter, cellRect(m_iSelectedRow, m_iSelectedColumn), Qt::SolidLine);
    if (Visible(m_iCurrentRow, m_iCurrentColumn))
        drawFrame(cPainter, cellRect(m_iCurrentRow, m_iCurrentColumn), Qt::DashLine);
}

void QorvtWellArray::drawFrame(QPainter &cPainter, const QRect &cCell, Qt::PenStyle eStyle) const
{
    cPainter.setBrush(Qt::NoBrush);
    cPainter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    cPainter.drawRect(cCell.adjusted(1, 1, -1, -1));
    cPainter.setPen(QPen(Qt::white, 1, eStyle, Qt::SquareCap, Qt::MiterJoin));
    cPainter.drawRect(cCell);
}
