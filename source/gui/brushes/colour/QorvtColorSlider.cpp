/*
 * Keeps one gradient for the groove: the constructors and setters write its stops and paintEvent
 * hands it to ColorSliderPaint, so a colour change needs no more than new stops and a repaint.
 */
#include "gui/brushes/colour/QorvtColorSlider.h"

#include "gui/brushes/colour/ColorSliderPaint.h"
#include "gui/brushes/colour/QorvtSliderStyle.h"

#include <QtCore/QSignalBlocker>

QorvtColorSlider::QorvtColorSlider(QWidget *pParent) : QorvtColorSlider(Qt::white, Qt::black, pParent)
{
}

QorvtColorSlider::QorvtColorSlider(const QorvtColor &cFirst, const QorvtColor &cSecond, QWidget *pParent)
    : QSlider(Qt::Horizontal, pParent)
{
    setRange(0, 255);
    QorvtSliderStyle::InstallOn(this);
    ColorSliderPaint::SetEndColors(m_cGradient, cFirst, cSecond);
}

void QorvtColorSlider::setColors(const QorvtColor &cFirst, const QorvtColor &cSecond)
{
    ColorSliderPaint::SetEndColors(m_cGradient, cFirst, cSecond);
    update();
}

void QorvtColorSlider::setStops(const QGradientStops &aStops)
{
    m_cGradient.setStops(aStops);
    update();
}

void QorvtColorSlider::syncValueTo(int i)
{
    // Without the blocker setValue would emit valueChanged, and a listener would take a value that
    // is merely shown for an edit.
    const QSignalBlocker cBlocker(this);
    setValue(i);
}

void QorvtColorSlider::paintEvent(QPaintEvent *)
{
    ColorSliderPaint::Paint(*this, m_cGradient);
}
