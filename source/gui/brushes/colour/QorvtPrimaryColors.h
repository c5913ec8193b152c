#pragma once
// The fixed colour cells of the colour pickers: red, yellow, green, cyan, blue, magenta, white,
// four cells split into two greys each, and black, in one row or in two rows of six. A click
// picks a cell's colour (a split cell's left or right grey), a drag carries it out.

#include "gui/brushes/colour/QorvtColor.h"

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtWidgets/QWidget>

/// Thread-safety: GUI thread only.
class QorvtPrimaryColors : public QWidget
{
    Q_OBJECT

public:
    explicit QorvtPrimaryColors(QWidget *pParent = nullptr);

    void setPickingEnabled(bool bEnabled) { m_bPickingEnabled = bEnabled; }
    void setTwoRowLayout(bool bTwoRows) { m_bTwoRows = bTwoRows; }
    /// The colour under a point, by the cell size of the last paint.
    QorvtColor colorAt(const QPoint &cAt) const;

signals:
    void colorChanged(const QorvtColor &c);

protected:
    void paintEvent(QPaintEvent *pEvent) override;
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;

private:
    /// A split cell's grey at the point of the column: its left or its right half.
    QorvtColor SplitGrey(int iCell, int iColumn, int iX) const;

    QList<QorvtColor> m_aGreys;
    QRect m_cCell;
    bool m_bTwoRows = false;
    bool m_bDragArmed = false;
    bool m_bPickingEnabled = true;
    QPoint m_cPressPosition;
};
