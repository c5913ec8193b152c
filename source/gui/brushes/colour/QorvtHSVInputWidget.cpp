/*
 * Three editors hold the hue, saturation and value, and the colour is rebuilt from them whenever
 * one reports a change. Final edits and interactive ones both pass through Emit(), which raises
 * m_bEmitting around the signal. A colour arriving through newColor() during that time counts as
 * the widget's own echo; at other times it replaces all three components. Both ways of showing a
 * colour end by recolouring the two gradients.
 */
#include "gui/brushes/colour/QorvtHSVInputWidget.h"

#include "gui/brushes/colour/QorvtColorFloatValueGrp.h"
#include "gui/brushes/colour/QorvtColorIntValueGrp.h"
#include "gui/brushes/colour/ColourForm.h"

#include <QtWidgets/QFormLayout>

#include <algorithm>

namespace {

QorvtColor FromHsv(float h, float s, float v)
{
    QorvtColor c;
    c.set(QorvtColor::HSV, h, s, v, 1.f);
    return c;
}

} // namespace

QorvtHSVInputWidget::QorvtHSVInputWidget(QWidget *pParent)
    : QWidget(pParent), m_pHue(new QorvtColorIntValueGrp), m_pSaturation(new QorvtColorFloatValueGrp),
      m_pValue(new QorvtColorFloatValueGrp)
{
    // The stops lie a sixth of the range, or 60 degrees, apart; red stands at both ends because 0
    // and 360 are the same hue.
    m_pHue->setGradientStops({{0., QColor(Qt::red)},
                              {0.1666, QColor(Qt::yellow)},
                              {0.3333, QColor(Qt::green)},
                              {0.5, QColor(Qt::cyan)},
                              {0.6666, QColor(Qt::blue)},
                              {0.8333, QColor(Qt::magenta)},
                              {1.0, QColor(Qt::red)}});
    m_pHue->setRange(0, 360);
    m_pSaturation->setColors(Qt::black, Qt::green);
    m_pValue->setColors(Qt::black, Qt::blue);
    m_pValue->setExtendRange(true);
    setLayout(ColourForm({{QorvtTr("H:"), m_pHue}, {QorvtTr("S:"), m_pSaturation}, {QorvtTr("V:"), m_pValue}}, 5));
    connect(m_pHue, &QorvtColorIntValueGrp::valueChanged, this, qOverload<int>(&QorvtHSVInputWidget::hueValueChanged));
    for (QorvtColorFloatValueGrp *pGroup : {m_pSaturation, m_pValue})
    {
        connect(pGroup, &QorvtColorFloatValueGrp::valueChanged, this, &QorvtHSVInputWidget::valueChanged);
        // interactiveEdit names a signal and two slots, so the overload must be picked by its
        // argument type.
        connect(pGroup, &QorvtColorFloatValueGrp::interactiveEdit, this,
                qOverload<double>(&QorvtHSVInputWidget::interactiveEdit));
    }
    connect(m_pHue, &QorvtColorIntValueGrp::interactiveEdit, this, qOverload<int>(&QorvtHSVInputWidget::interactiveEdit));
}

QorvtColor QorvtHSVInputWidget::Current() const
{
    return FromHsv(float(m_pHue->value()), float(m_pSaturation->value()), float(m_pValue->value()));
}

void QorvtHSVInputWidget::Emit(bool bInteractive)
{
    const QorvtColor c = Current();
    // The flag covers only slots that run inside the emit; a queued receiver would answer after it
    // is cleared and be treated as an outside colour.
    m_bEmitting = true;
    if (bInteractive)
        emit interactiveEdit(c);
    else
        emit colorChanged(c);
    m_bEmitting = false;
}

void QorvtHSVInputWidget::hueValueChanged()
{
    Emit(false);
}

void QorvtHSVInputWidget::hueValueChanged(int)
{
    Emit(false);
}

void QorvtHSVInputWidget::valueChanged(double)
{
    Emit(false);
}

void QorvtHSVInputWidget::interactiveEdit(int)
{
    Emit(true);
}

void QorvtHSVInputWidget::interactiveEdit(double)
{
    Emit(true);
}

void QorvtHSVInputWidget::ShowHueAndSaturation(float fHue, float fSaturation)
{
    // The cast drops the fraction, so hue 359.7 shows as 359.
    m_pHue->setValue(std::clamp(int(fHue), 0, 360));
    m_pSaturation->setValue(std::clamp(double(fSaturation), 0., 1.));
}

void QorvtHSVInputWidget::setInitialColor(QorvtColor cColor)
{
    float h, s, v;
    cColor.get(QorvtColor::HSV, &h, &s, &v);
    // Unlike newColor(), this takes the hue and saturation from the colour even while the widget
    // emits.
    ShowHueAndSaturation(h, s);
    m_pValue->setInitialValue(v);
    updateGradients(h, s, v);
}

void QorvtHSVInputWidget::newColor(QorvtColor cColor)
{
    float h, s, v;
    cColor.get(QorvtColor::HSV, &h, &s, &v);
    m_pValue->setValue(v);
    if (m_bEmitting)
    {
        // Our own edit coming back: the hue and saturation stay as the user set them.
        h = float(m_pHue->value());
        s = float(m_pSaturation->value());
    }
    else
        ShowHueAndSaturation(h, s);
    updateGradients(h, s, v);
}

void QorvtHSVInputWidget::updateGradients(float fHue, float fSaturation, float fValue)
{
    // Each gradient varies its own component and holds the others: for hue 120, saturation 0.5 and
    // value 0.8, saturation runs from (120, 0, 0.8) to (120, 1, 0.8) and value from (120, 0.5, 0)
    // to (120, 0.5, 1).
    m_pSaturation->setColors(FromHsv(fHue, 0.f, fValue), FromHsv(fHue, 1.f, fValue));
    m_pValue->setColors(FromHsv(fHue, fSaturation, 0.f), FromHsv(fHue, fSaturation, 1.f));
    update();
}
