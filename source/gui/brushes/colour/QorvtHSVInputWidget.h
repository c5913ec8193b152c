#pragma once
// A colour typed or dragged as hue (degrees), saturation and value: three value groups in a
// form, a fixed hue rainbow on the hue slider and saturation and value gradients that follow
// the colour. Every edit is emitted as a whole colour with alpha 1; newColor and
// setInitialColor only show a colour. While the widget emits, a colour coming back through the
// picker (its own edit) leaves the hue and saturation the user set, so that black or a grey
// never moves them.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/QorvtColor.h"

#include <QtWidgets/QWidget>

class QorvtColorFloatValueGrp;
class QorvtColorIntValueGrp;

class QorvtHSVInputWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QorvtHSVInputWidget(QWidget *pParent = nullptr);

    /// The saturation and value gradients for the hue (degrees), saturation and value.
    void updateGradients(float fHue, float fSaturation, float fValue);

signals:
    void colorChanged(QorvtColor cColor);
    void interactiveEdit(QorvtColor cColor);

public slots:
    void newColor(QorvtColor cColor);
    void setInitialColor(QorvtColor cColor);

private slots:
    void hueValueChanged();
    void hueValueChanged(int);
    void valueChanged(double);
    void interactiveEdit(int);
    void interactiveEdit(double);

private:
    QorvtColor Current() const;
    void Emit(bool bInteractive);
    /// Hue truncated and clamped to 0..360, saturation clamped to 0..1.
    void ShowHueAndSaturation(float fHue, float fSaturation);

    QorvtColorIntValueGrp *m_pHue;
    QorvtColorFloatValueGrp *m_pSaturation;
    QorvtColorFloatValueGrp *m_pValue;
    bool m_bEmitting = false;
};
