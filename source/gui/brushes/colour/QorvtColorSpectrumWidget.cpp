/*
 * Builds colours from three integers held by two child widgets: the frame keeps hue and lightness,
 * the slider keeps saturation. A change in either child is joined with the other's current value,
 * so each signal carries a full colour. Slider edits count as interim while the pointer holds the
 * slider and are settled once on release by settleHeldSlider, reached from sliderReleased or from
 * the event filter.
 */
#include "gui/brushes/colour/QorvtColorSpectrumWidget.h"

#include "gui/brushes/colour/QorvtColorSlider.h"
#include "gui/brushes/colour/QorvtColorSpectrumFrame.h"

#include <QtWidgets/QVBoxLayout>

namespace {

/// The opaque colour of integer hue (degrees), saturation and lightness (both 0 to 255).
QorvtColor HslColor(int iHue, int iSaturation, int iLightness)
{
    QorvtColor c(0.f, 0.f, 0.f, 1.f);
    c.setHsl(float(iHue) / 360.f, float(iSaturation) / 255.f, float(iLightness) / 255.f);
    return c;
}

} // namespace

QorvtColorSpectrumWidget::QorvtColorSpectrumWidget(QWidget *pParent)
    : QWidget(pParent), m_pFrame(new QorvtColorSpectrumFrame), m_pSlider(new QorvtColorSlider(Qt::black, Qt::red))
{
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pFrame);
    pLayout->addWidget(m_pSlider);
    m_pSlider->setRange(0, 255);

    // Signals and slots share names here; qOverload picks the private integer slot, which builds
    // the colour, instead of the signal that takes a QorvtColor.
    connect(m_pFrame, &QorvtColorSpectrumFrame::interactiveEdit, this,
            qOverload<int, int>(&QorvtColorSpectrumWidget::interactiveEdit));
    connect(m_pFrame, &QorvtColorSpectrumFrame::newValues, this,
            qOverload<int, int>(&QorvtColorSpectrumWidget::colorChanged));
    connect(m_pSlider, &QSlider::valueChanged, this, qOverload<int>(&QorvtColorSpectrumWidget::interactiveEdit));
    connect(m_pSlider, &QSlider::sliderReleased, this, &QorvtColorSpectrumWidget::settleHeldSlider);
    m_pSlider->installEventFilter(this);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
}

void QorvtColorSpectrumWidget::newColor(const QorvtColor &c)
{
    float h = 0.f, s = 0.f, l = 0.f;
    c.getHsl(&h, &s, &l);
    // Neither this call nor the slider's sync emits, so a colour shown from outside does not come
    // back as an edit. Saturation 0.5 becomes slider value 127, truncated.
    m_pFrame->setValues(h * 360.f, l);
    m_pSlider->syncValueTo(int(s * 255.f));
    setSliderGradient(h, l);
}

void QorvtColorSpectrumWidget::setSliderGradient(float fHue, float fLightness)
{
    // The groove runs from grey to full saturation at one hue and lightness, so it has to be
    // refreshed when either of them changes.
    QorvtColor cGrey(0.f, 0.f, 0.f, 1.f), cFull(0.f, 0.f, 0.f, 1.f);
    cGrey.setHsl(fHue, 0.f, fLightness);
    cFull.setHsl(fHue, 1.f, fLightness);
    m_pSlider->setColors(cGrey, cFull);
}

void QorvtColorSpectrumWidget::colorChanged(int iHue, int iLightness)
{
    emit colorChanged(HslColor(iHue, m_pSlider->value(), iLightness));
}

void QorvtColorSpectrumWidget::interactiveEdit(int iHue, int iLightness)
{
    setSliderGradient(float(iHue) / 360.f, float(iLightness) / 255.f);
    emit interactiveEdit(HslColor(iHue, m_pSlider->value(), iLightness));
}

void QorvtColorSpectrumWidget::interactiveEdit(int iSaturation)
{
    const QorvtColor c = HslColor(m_pFrame->hue(), iSaturation, m_pFrame->lightness());
    emit interactiveEdit(c);
    // A change while nothing holds the slider (a key, the wheel) is already settled.
    if (m_bHeld || m_pSlider->isSliderDown())
        m_bMovedWhileHeld = true;
    else
        emit colorChanged(c);
}

void QorvtColorSpectrumWidget::settleHeldSlider()
{
    // The flags are cleared before the signal goes out, so a handler that calls back in finds the
    // slider settled, and a second release path emits nothing.
    const bool bMoved = m_bMovedWhileHeld;
    m_bHeld = m_bMovedWhileHeld = false;
    if (bMoved)
        emit colorChanged(HslColor(m_pFrame->hue(), m_pSlider->value(), m_pFrame->lightness()));
}

bool QorvtColorSpectrumWidget::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    // A click jumps the value before the slider reports itself pressed: the press marks it held.
    if (pWatched == m_pSlider)
    {
        if (pEvent->type() == QEvent::MouseButtonPress)
            m_bHeld = true;
        else if (pEvent->type() == QEvent::MouseButtonRelease && m_bHeld && !m_pSlider->isSliderDown())
            settleHeldSlider(); // a press that never took the handle sends no sliderReleased
    }
    // The event is only observed here; the slider still receives it.
    return QWidget::eventFilter(pWatched, pEvent);
}
