#pragma once
// The eye-dropper button of the colour pickers: a click makes the "Eyedropper" brush tool
// current; the picker shows it pressed while that tool works.

#include "gui/brushes/colour/QorvtColor.h"

#include <QtWidgets/QToolButton>

/// Thread-safety: GUI thread only.
class QorvtColorEyeDropper : public QToolButton
{
    Q_OBJECT

public:
    QorvtColorEyeDropper(const QIcon &cIcon, QWidget *pParent = nullptr);

public slots:
    void eyeDropperBtnReleased() { setChecked(false); }
    void eyeDropperBtnPressed() { setChecked(true); }

signals:
    /// Relayed by the history strip; the button itself never emits it.
    void colorChanged(const QorvtColor &c);

private slots:
    void getColor(bool bChecked);
    /// Makes the "Eyedropper" tool current; without one nothing is selected and the button
    /// shows released.
    void getColor();
};
