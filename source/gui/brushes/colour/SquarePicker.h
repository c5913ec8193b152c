#pragma once
// The classic chooser's square: two channels (axes 0 across and 1 upward) picked at once. The
// 255 × 255 picture is cached and rebuilt when the strip's value changes; a drag inside the
// square repaints only the boxes around the old and the new marker.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/Colour.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QFrame>

class SquarePicker : public QFrame
{
    Q_OBJECT

public:
    explicit SquarePicker(QWidget *pParent = nullptr);

    QSize sizeHint() const override;
    Colour colour() const { return m_cColour; }
    int valueAtX(int x) const;
    /// Upward means more.
    int valueAtY(int y) const;
    /// The marker of the current colour, relative to the contents' top-left corner.
    QPoint markerPos() const;
    /// Picks the channels at a widget position, repaints the marker boxes and sends the colour.
    void pick(const QPoint &cPos);

public slots:
    void setC(Colour c);

signals:
    void newC(Colour c);

protected:
    void paintEvent(QPaintEvent *pEvent) override;
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;

private:
    bool hasRange() const { return m_cColour.axisMax(0) > 0 && m_cColour.axisMax(1) > 0; }
    /// The 20 × 20 box around a marker position, in widget coordinates.
    QRect markerBox(const QPoint &cMarker) const;

    Colour m_cColour;
    QPixmap m_cPicture;
};
