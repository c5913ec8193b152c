#pragma once
// The swatch of the colour library: a square showing the colour being edited, whose bottom third
// shows the colour editing started from. A left click on that third reports `colorChanged` with
// the initial colour (back to the start); a dropped colour is reported the same way and shown
// only once the owner answers with `newColor`. The swatch is a drag source of either colour.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/QorvtColor.h"

#include <QtCore/QRect>
#include <QtWidgets/QWidget>

class QorvtColorPickerSwatch : public QWidget
{
    Q_OBJECT

public:
    explicit QorvtColorPickerSwatch(QWidget *pParent = nullptr);

    const QorvtColor &currentColor() const { return m_cNewColor; }
    const QorvtColor &initialColor() const { return m_cInitialColor; }

public slots:
    /// Sets the initial and the new colour; repaints.
    void setInitialColor(const QorvtColor &c);
    /// Sets the new colour; repaints.
    void newColor(const QorvtColor &c);
    /// Sets the new colour; repaints.
    void colorChanging(const QorvtColor &c);

signals:
    void colorChanged(const QorvtColor &c);
    /// Part of the interface the owner connects to; the swatch itself does not emit it.
    void droppedColor(const QorvtColor &c);

protected:
    void paintEvent(QPaintEvent *pEvent) override;
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void dragEnterEvent(QDragEnterEvent *pEvent) override;
    void dropEvent(QDropEvent *pEvent) override;

private:
    /// The square's side for the current size.
    int side() const;
    QRect square() const;

    QorvtColor m_cNewColor{1.f, 1.f, 1.f, 1.f};
    QorvtColor m_cInitialColor{1.f, 1.f, 1.f, 1.f};
    QRect m_cInitialRect;
    bool m_bLeftPressed = false;
    QPoint m_cPressPosition;
};
