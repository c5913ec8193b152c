#pragma once
// A grid of cells with a current cell, moved by the arrow keys and the mouse, and a selected
// cell, chosen with Return, Enter or Space (and by the colour well's click). Each cell's contents
// are painted by `paintCellContents`; the selected cell gets a solid white frame with a black
// one inside, the current cell a dashed one. The cell size follows the widget's size at each
// paint; positions outside the grid of cells (the strip the integer division leaves at the right
// and bottom edges, or beyond the widget) belong to no cell.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/QorvtColor.h"

#include <QtWidgets/QWidget>

class QorvtWellArray : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int selectedColumn READ selectedColumn)
    Q_PROPERTY(int selectedRow READ selectedRow)

public:
    QorvtWellArray(int iRows, int iColumns, QWidget *pParent = nullptr);

    QSize sizeHint() const override;

    int numRows() const { return m_iRows; }
    int numCols() const { return m_iColumns; }
    int currentRow() const { return m_iCurrentRow; }
    int currentColumn() const { return m_iCurrentColumn; }
    int selectedRow() const { return m_iSelectedRow; }
    int selectedColumn() const { return m_iSelectedColumn; }
    /// The cell size in use: the widget's size over the grid at the last paint, 19 × 19 before.
    QSize cellSize() const { return QSize(m_iCellWidth, m_iCellHeight); }

    /// Makes the cell current and repaints; a negative row or column makes none current.
    virtual void setCurrent(int iRow, int iColumn);
    /// Selects the cell, repaints and, for a cell (row not negative), emits `selected`, also for
    /// the cell already selected. A negative row or column selects none.
    virtual void setSelected(int iRow, int iColumn);

    /// The colour a right click stores into a cell of a colour well; its owner writes it.
    QorvtColor assignColor{0.f, 0.f, 0.f, 1.f};

signals:
    void selected(int iRow, int iColumn);

protected:
    /// Paints one cell: the base a white cell crossed by its diagonals.
    virtual void paintCellContents(QPainter *pPainter, int iRow, int iColumn, const QRect &cRect);

    /// The row and column under a position; either may lie outside the grid.
    int rowAt(int y) const;
    int columnAt(int x) const;
    /// Whether the row and column name a cell of the grid.
    bool isCell(int iRow, int iColumn) const;
    QRect cellRect(int iRow, int iColumn) const;

    void mousePressEvent(QMouseEvent *pEvent) override;
    void keyPressEvent(QKeyEvent *pEvent) override;
    void focusInEvent(QFocusEvent *pEvent) override;
    void focusOutEvent(QFocusEvent *pEvent) override;
    void paintEvent(QPaintEvent *pEvent) override;

private:
    void drawFrame(QPainter &cPainter, const QRect &cCell, Qt::PenStyle eStyle) const;

    int m_iRows;
    int m_iColumns;
    int m_iCurrentRow = 0;
    int m_iCurrentColumn = 0;
    int m_iSelectedRow = -1;
    int m_iSelectedColumn = -1;
    // Each well its own: two wells of different sizes must not map clicks with each other's cells.
    int m_iCellWidth = 19;
    int m_iCellHeight = 19;
};
