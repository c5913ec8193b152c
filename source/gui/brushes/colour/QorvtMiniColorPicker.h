#pragma once
// The pop-up form of the colour picker: the history strip (without picking), a small colour
// ring and the numeric inputs in one frame that opens at a point and closes as soon as the
// pointer leaves its neighbourhood. Leaving or clicking outside keeps the colour (accepted);
// Escape reverts (rejected with the colour it opened with).
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/QorvtColorPickerBase.h"

#include <QtCore/QRect>

class QorvtColorHistoryWidget;

class QorvtMiniColorPicker : public QorvtColorPickerBase
{
    Q_OBJECT

public:
    explicit QorvtMiniColorPicker(QWidget *pParent = nullptr);

    /// The neighbourhood in screen coordinates the pointer may move in, set at each showing.
    const QRect &trackingRect() const { return m_cTrackingRect; }
    QorvtColorHistoryWidget *historyWidget() const { return m_pHistory; }

    /// Moves the widget so that a 424 × 178 pop-up centred on the screen point lies on the
    /// screen that holds the point.
    static void placeAt(QWidget &cWidget, const QPoint &cPoint);

protected slots:
    /// Reverts after Escape, else accepts.
    void rejectColor() override;

protected:
    void createWidgets() override;
    void paintEvent(QPaintEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void keyPressEvent(QKeyEvent *pEvent) override;
    void closeEvent(QCloseEvent *pEvent) override;
    void showEvent(QShowEvent *pEvent) override;

private:
    bool m_bEscapePressed = false;
    QRect m_cTrackingRect;
    QorvtColorHistoryWidget *m_pHistory = nullptr;
};
