#pragma once
// An integer colour component (hue in degrees, an 8-bit channel) edited with a spin box and a
// gradient slider side by side; the ranges and signals work as in the floating-point group,
// with the slider's own values in the signals.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/QorvtColor.h"

#include <QtGui/QGradient>
#include <QtWidgets/QWidget>

class QorvtColSpinBox;
class QorvtColorSlider;

class QorvtColorIntValueGrp : public QWidget
{
    Q_OBJECT

public:
    explicit QorvtColorIntValueGrp(QWidget *pParent = nullptr);

    void setValue(int i);
    /// Back to the range 0 to 255, then setValue.
    void setInitialValue(int i);
    /// The soft range of the spin box (within its hard range) and the slider's range.
    void setRange(int iMinimum, int iMaximum);
    void setExtendRange(bool bExtend) { m_bExtendRange = bExtend; }
    void setColors(const QorvtColor &cFrom, const QorvtColor &cTo);
    void setGradientStops(const QGradientStops &aStops);
    int value() const;


signals:
    void valueChanged(int i);
    void interactiveEdit(int i);

private slots:
    void sliderReleased();
    void sliderValueChanged(int i);
    void spinnerValueChanged(int i);

private:
    QorvtColSpinBox *m_pSpinBox;
    QorvtColorSlider *m_pSlider;
    bool m_bExtendRange = false;
};
