#pragma once
// The recent colours of the colour pickers: a row of square cells, the newest colour at the
// left, empty cells white with a cross. A click picks a cell's colour, a drag carries it out,
// and a colour dropped on the row is recorded.

#include "gui/brushes/colour/QorvtColor.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

/// Thread-safety: GUI thread only.
class QorvtColorHistoryQueue : public QWidget
{
    Q_OBJECT

public:
    explicit QorvtColorHistoryQueue(QWidget *pParent = nullptr);

    /// Oldest first, newest last.
    const QList<QorvtColor> &colors() const { return m_aColors; }
    int capacity() const { return m_iCapacity; }
    void setPickingEnabled(bool bEnabled) { m_bPickingEnabled = bEnabled; }

public slots:
    /// Records the colour as the newest; the oldest entry within 1/256 per channel of it
    /// (alpha not compared) goes, and beyond the capacity the oldest one.
    void acceptColor(const QorvtColor &c);

signals:
    void colorChanged(const QorvtColor &c);

protected:
    void paintEvent(QPaintEvent *pEvent) override;
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void dragEnterEvent(QDragEnterEvent *pEvent) override;
    void dropEvent(QDropEvent *pEvent) override;

private:
    /// The entry under the x position from the left, or −1.
    int EntryAt(int iX) const;

    QList<QorvtColor> m_aColors;
    int m_iCapacity = 12;
    int m_iCellSize = 20; ///< from the last paint
    bool m_bDragArmed = false;
    bool m_bPickingEnabled = true;
    QPoint m_cPressPosition;
};
