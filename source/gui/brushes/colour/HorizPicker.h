#pragma once
// The classic chooser's strip: one channel (axis 2 of the colour) picked along its length. The
// strip's picture is cached and rebuilt only when the colour or the size makes it stale.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/Colour.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

class HorizPicker : public QWidget
{
    Q_OBJECT

public:
    explicit HorizPicker(QWidget *pParent = nullptr);

    Colour colour() const { return m_cColour; }
    /// The channel value at a widget x (may lie outside 0..the maximum beyond the ends).
    int valueAt(int x) const;
    /// The x of the marker's tip for a channel value.
    int markerX(int iValue) const;
    /// Picks the value at a widget x: sets it, sends the colour and repaints, unless it is the
    /// current value already.
    void pick(int x);

public slots:
    void setC(Colour c);

signals:
    void newC(Colour c);

protected:
    void paintEvent(QPaintEvent *pEvent) override;
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;

private:
    void dropPicture();

    Colour m_cColour;
    QPixmap m_cPicture;
};
