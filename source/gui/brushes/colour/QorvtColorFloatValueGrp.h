#pragma once
// A floating-point colour component edited with a spin box and a gradient slider side by side.
// The slider spans the soft range; with the extend-range flag a value beyond it stands and, set
// from outside, widens the range to show it. valueChanged reports a finished edit (for slider
// moves the fraction of the slider range), interactiveEdit a drag in progress; nothing set from
// outside emits either.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/QorvtColor.h"

#include <QtWidgets/QWidget>

class QorvtDblColSpinBox;
class QorvtDblColorSlider;

class QorvtColorFloatValueGrp : public QWidget
{
    Q_OBJECT

public:
    explicit QorvtColorFloatValueGrp(QWidget *pParent = nullptr);

    void setValue(double x);
    /// Back to the soft range 0 to 1, then setValue.
    void setInitialValue(double x);
    void setExtendRange(bool bExtend) { m_bExtendRange = bExtend; }
    void setColors(const QorvtColor &cFrom, const QorvtColor &cTo);
    double value() const;


signals:
    void valueChanged(double d);
    void interactiveEdit(double d);

private slots:
    void sliderReleased();
    void sliderValueChanged(int iPosition);
    void spinnerValueChanged(double x);

private:
    /// Where x lies in the soft range; 0 when the range is empty.
    double SoftFraction(double x) const;

    bool m_bExtendRange = false;
    QorvtDblColSpinBox *m_pSpinBox;
    QorvtDblColorSlider *m_pSlider;
};
