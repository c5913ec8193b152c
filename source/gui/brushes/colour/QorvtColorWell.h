#pragma once
// A well array whose cells show colours of an array its owner keeps (row by row). A left click
// selects a cell, a left drag carries the pressed cell's colour away, a right click stores
// `assignColor` into the cell, and a dropped colour replaces the colour of the cell under it
// without selecting it. Presses and drops outside the grid of cells touch no colour.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/QorvtWellArray.h"

#include <QtCore/QPoint>

class QorvtColorWell : public QorvtWellArray
{
    Q_OBJECT

public:
    /// A well over the owner's rows × columns colours, which must outlive it.
    QorvtColorWell(QWidget *pParent, int iRows, int iColumns, QorvtColor *pValues);

    /// Shows another array of rows × columns colours (the owner's, kept by it); repaints.
    void setValues(QorvtColor *pValues);
    QorvtColor cellColor(int iRow, int iColumn) const;
    /// Stores the colour in the cell and repaints; a position outside the grid does nothing.
    void setCellColor(int iRow, int iColumn, const QorvtColor &c);

protected:
    void paintCellContents(QPainter *pPainter, int iRow, int iColumn, const QRect &cRect) override;
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void dragEnterEvent(QDragEnterEvent *pEvent) override;
    void dragMoveEvent(QDragMoveEvent *pEvent) override;
    void dragLeaveEvent(QDragLeaveEvent *pEvent) override;
    void dropEvent(QDropEvent *pEvent) override;

private:
    void clearPress() { m_bLeftPressed = m_bMiddlePressed = m_bRightPressed = false; }

    QorvtColor *m_pValues;
    bool m_bLeftPressed = false;
    bool m_bMiddlePressed = false;
    bool m_bRightPressed = false;
    QPoint m_cPressPosition;
    int m_iPreviousSelectedRow = -1;
    int m_iPreviousSelectedColumn = -1;
};
