#pragma once
// A blend between four corner colours of the colour library: a swatch in each corner (black,
// red, blue and green at first) around an area that blends them bilinearly. A left press and
// every move of a drag in the area report `interactiveEdit` with the colour under the cursor,
// the release `colorChanged`. Corners take a dropped colour, the colour being edited on a right
// click and a colour grabbed from the screen on a middle click; a colour dropped on the area
// sets all four. Corners are drag sources of their colours. Corner changes emit nothing.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/QorvtColor.h"

#include <QtCore/QRect>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <array>

class QorvtColorBlendWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QorvtColorBlendWidget(QWidget *pParent = nullptr);

    /// Corner 1 to 4: top-left, top-right, bottom-left, bottom-right.
    const QorvtColor &corner(int iCorner) const { return m_aCorners[iCorner - 1]; }
    /// Corner 1 to 4's swatch as last laid out.
    QRect cornerRect(int iCorner) const { return m_aCornerRects[iCorner - 1]; }
    /// The blend area as last laid out.
    QRect blendRect() const { return m_cBlendRect; }

public slots:
    /// Stores the colour being edited, which a right click puts into a corner; no repaint.
    void newColor(const QorvtColor &c);

signals:
    void interactiveEdit(const QorvtColor &c);
    void colorChanged(const QorvtColor &c);

protected:
    void paintEvent(QPaintEvent *pEvent) override;
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void dragEnterEvent(QDragEnterEvent *pEvent) override;
    void dropEvent(QDropEvent *pEvent) override;

private:
    /// Recomputes the swatches and the blend area when the contents rectangle changed.
    void layoutAreas();
    void rebuildBlend();
    /// The blended colour at a point of the widget, clamped into the blend area, which also
    /// becomes the marker point.
    QorvtColor pickAt(QPoint cPosition);
    /// The corner (0 to 3) whose swatch holds the point, or −1.
    int cornerAt(QPoint cPosition) const;
    void drawFrame(QPainter &cPainter, const QRect &cRect, bool bSunken) const;

    QPoint m_cMarker;
    bool m_bDragging = false;
    std::array<QorvtColor, 4> m_aCorners;
    QorvtColor m_cNewColor{0.f, 0.f, 0.f, 1.f};
    QRect m_cArea;
    std::array<QRect, 4> m_aCornerRects;
    QRect m_cBlendRect;
    bool m_bLeftPressed = false;
    QPixmap m_cBlendPixmap;
    QPoint m_cPressPosition;
    int m_iSwatchSize = 5;
};
