#pragma once
// A hue ring around a saturation-by-value square (HSV). Dragging on the ring sets the hue,
// dragging in the square saturation and value; every press and move of a drag emits
// `interactiveEdit`, the release `colorChanged` once, always with alpha 1. `colorChanging` and
// `newColor` only show a colour.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/QorvtColor.h"

#include <QtGui/QImage>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

class QorvtColorRingWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QorvtColorRingWidget(QWidget *pParent = nullptr);

    QSize sizeHint() const override { return QSize(180, 180); }

    /// How often the ring (pixmap, path, disc and square place) and the square picture were built.
    int ringBuildCount() const { return m_iRingBuilds; }
    int squareBuildCount() const { return m_iSquareBuilds; }

signals:
    void interactiveEdit(const QorvtColor &c);
    void colorChanged(const QorvtColor &c);

public slots:
    /// Shows a colour edited elsewhere; during a drag only a missing square is rebuilt.
    void colorChanging(const QorvtColor &c);
    void newColor(const QorvtColor &c);

protected:
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void paintEvent(QPaintEvent *pEvent) override;

private:
    enum DragMode
    {
        NoDrag = 0,
        HueDrag = 1,
        SquareDrag = 2
    };

    void ensureGeometry();
    void buildSquare();
    QorvtColor currentColor() const;

    int m_iDragMode = NoDrag;
    float m_fHue = 360.f;
    float m_fSaturation = 1.f;
    float m_fValue = 1.f;
    QPixmap m_cRing;
    QPainterPath m_cRingPath;
    QImage m_cSquare;
    QRect m_cInnerDisc;
    QRect m_cGeometry;
    QRect m_cSquareRect;
    int m_iRingBuilds = 0;
    int m_iSquareBuilds = 0;
};
