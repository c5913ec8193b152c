/*
 * Maps a fraction onto integer positions and keeps the gradient of its groove, which the
 * constructors and setColors fill and paintEvent passes to ColorSliderPaint.
 */
#include "gui/brushes/colour/QorvtDblColorSlider.h"

#include "gui/brushes/colour/ColorSliderPaint.h"
#include "gui/brushes/colour/QorvtSliderStyle.h"

#include <QtCore/QSignalBlocker>

QorvtDblColorSlider::QorvtDblColorSlider(QWidget *pParent) : QorvtDblColorSlider(Qt::white, Qt::black, pParent)
{
}

QorvtDblColorSlider::QorvtDblColorSlider(const QorvtColor &cFrom, const QorvtColor &cTo, QWidget *pParent)
    : QSlider(Qt::Horizontal, pParent), m_cGradient(0., 0., 0., 0.)
{
    setRange(0, 1000);
    QorvtSliderStyle::InstallOn(this);
    ColorSliderPaint::SetEndColors(m_cGradient, cFrom, cTo);
}

void QorvtDblColorSlider::setColors(const QorvtColor &cFrom, const QorvtColor &cTo)
{
    ColorSliderPaint::SetEndColors(m_cGradient, cFrom, cTo);
    update();
}

void QorvtDblColorSlider::syncValueFromSpinner(double t)
{
    const QSignalBlocker cBlocker(this);
    // 0.2567 moves to position 256; a fraction such as 1.2 stops at 1000, since QAbstractSlider
    // bounds the position to the range.
    setSliderPosition(int(t * 1000.));
}

void QorvtDblColorSlider::paintEvent(QPaintEvent *)
{
    ColorSliderPaint::Paint(*this, m_cGradient);
}
