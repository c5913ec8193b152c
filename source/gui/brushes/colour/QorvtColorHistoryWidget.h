#pragma once
// The top row of the colour pickers: the swatch of the current and the initial colour, the
// eye-dropper button, the fixed colour cells and the recent colours, placed by hand from the
// strip's size. Committing a colour records the one edited since the last commit.

#include "gui/brushes/colour/QorvtColor.h"

#include <QtWidgets/QWidget>

class QorvtColorEyeDropper;
class QorvtColorHistoryQueue;
class QorvtColorPickerSwatch;
class QorvtPrimaryColors;

/// Thread-safety: GUI thread only.
class QorvtColorHistoryWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QorvtColorHistoryWidget(QWidget *pParent = nullptr);

    QSize sizeHint() const override { return QSize(260, 65); }
    void setPickingEnabled(bool bEnabled);
    QorvtColorPickerSwatch *swatch() const { return m_pSwatch; }
    QorvtColorEyeDropper *eyeDropper() const { return m_pEyeDropper; }
    QorvtPrimaryColors *primaryColors() const { return m_pPrimary; }
    QorvtColorHistoryQueue *queue() const { return m_pQueue; }

public slots:
    void newColor(const QorvtColor &c);
    void colorChanging(const QorvtColor &c);
    /// Records the swatch's current colour when it changed since the last commit (and the
    /// queue update switch is on), then makes the colour the swatch's initial one.
    void acceptColor(const QorvtColor &c);
    void switchQueueUpdate(bool bUpdate) { m_bQueueUpdate = bUpdate; }

signals:
    void colorChanged(const QorvtColor &c);
    void eyeDropperBtnReleased();
    void eyeDropperBtnPressed();

protected:
    void resizeEvent(QResizeEvent *pEvent) override;

private:
    QorvtColorEyeDropper *m_pEyeDropper;
    QorvtPrimaryColors *m_pPrimary;
    QorvtColorHistoryQueue *m_pQueue;
    QorvtColorPickerSwatch *m_pSwatch;
    bool m_bQueueUpdate = true;
};
