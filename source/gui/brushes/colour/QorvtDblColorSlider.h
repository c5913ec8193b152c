#pragma once
// The slider of a floating-point value group: positions 0 to 1000 over the group's soft
// range, the colour gradient behind a thin marker, and a left click that sets the value where
// it lands.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/QorvtColor.h"

#include <QtGui/QLinearGradient>
#include <QtWidgets/QSlider>

class QorvtDblColorSlider : public QSlider
{
    Q_OBJECT

public:
    /// White at 0, black at 1.
    explicit QorvtDblColorSlider(QWidget *pParent = nullptr);
    QorvtDblColorSlider(const QorvtColor &cFrom, const QorvtColor &cTo, QWidget *pParent = nullptr);

    void setColors(const QorvtColor &cFrom, const QorvtColor &cTo);

public slots:
    /// Moves to the fraction t of the positions (truncated) without emitting anything.
    void syncValueFromSpinner(double t);

protected:
    void paintEvent(QPaintEvent *pEvent) override;

private:
    QLinearGradient m_cGradient;
};
