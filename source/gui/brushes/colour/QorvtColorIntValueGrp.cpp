/*
 * Keeps a spin box and a slider on the same integer, which passes between them unscaled. The spin
 * box's soft range and the slider's range therefore have to be changed together, with the slider's
 * signals blocked. Edits by the user update the other control first and then emit.
 */
#include "gui/brushes/colour/QorvtColorIntValueGrp.h"

#include "gui/brushes/colour/QorvtColSpinBox.h"
#include "gui/brushes/colour/QorvtColorSlider.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QHBoxLayout>

#include <algorithm>

QorvtColorIntValueGrp::QorvtColorIntValueGrp(QWidget *pParent)
    : QWidget(pParent), m_pSpinBox(new QorvtColSpinBox), m_pSlider(new QorvtColorSlider)
{
    auto *pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pSpinBox, 0);
    pLayout->addWidget(m_pSlider, 0);
    connect(m_pSpinBox, &QorvtColSpinBox::doneEditing, this, &QorvtColorIntValueGrp::spinnerValueChanged);
    connect(m_pSlider, &QSlider::valueChanged, this, &QorvtColorIntValueGrp::sliderValueChanged);
    connect(m_pSlider, &QSlider::sliderReleased, this, &QorvtColorIntValueGrp::sliderReleased);
    setRange(0, 255);
}

void QorvtColorIntValueGrp::setRange(int iMinimum, int iMaximum)
{
    m_pSpinBox->setSoftMinimum(iMinimum);
    m_pSpinBox->setSoftMaximum(iMaximum);
    {
        // A range change can move the slider: that is no edit of the user's.
        const QSignalBlocker cBlocker(m_pSlider);
        m_pSlider->setMinimum(iMinimum);
        m_pSlider->setMaximum(iMaximum);
    }
    update();
}

void QorvtColorIntValueGrp::setValue(int i)
{
    if (m_bExtendRange)
    {
        // Widening can move the slider, which must not be reported as an edit. An i of 300 in the
        // range 0 to 255 makes both ranges 0 to 600, leaving the handle midway; an i of −20 just
        // lowers the minimum to −20.
        const QSignalBlocker cBlocker(m_pSlider);
        if (i < m_pSpinBox->softMinimum())
        {
            m_pSpinBox->setSoftMinimum(i);
            m_pSlider->setMinimum(i);
        }
        if (i > m_pSpinBox->softMaximum())
        {
            m_pSpinBox->setSoftMaximum(2 * i);
            m_pSlider->setMaximum(2 * i);
        }
    }
    m_pSlider->syncValueTo(i);
    m_pSpinBox->syncValueTo(i);
}

void QorvtColorIntValueGrp::setInitialValue(int i)
{
    // This replaces any range set earlier, so a caller that needs 0 to 359, for example, has to
    // call setRange again afterwards.
    setRange(0, 255);
    setValue(i);
}

void QorvtColorIntValueGrp::setColors(const QorvtColor &cFrom, const QorvtColor &cTo)
{
    m_pSlider->setColors(cFrom, cTo);
    update();
}

void QorvtColorIntValueGrp::setGradientStops(const QGradientStops &aStops)
{
    m_pSlider->setStops(aStops);
    update();
}

int QorvtColorIntValueGrp::value() const
{
    return m_pSpinBox->value();
}

void QorvtColorIntValueGrp::sliderReleased()
{
    // The value does not change when the handle is let go, so the final report is made here; the
    // slider no longer counts as down, and valueChanged is emitted.
    sliderValueChanged(m_pSlider->value());
}

void QorvtColorIntValueGrp::sliderValueChanged(int i)
{
    m_pSpinBox->syncValueTo(i);
    // A held handle means a drag in progress; changes by keyboard or wheel count as finished
    // edits.
    if (m_pSlider->isSliderDown())
        emit interactiveEdit(i);
    else
        emit valueChanged(i);
}

void QorvtColorIntValueGrp::spinnerValueChanged(int i)
{
    // Without the extend flag, a typed 300 in the range 0 to 255 becomes 255 in the spin box, the
    // slider and the signal. With it, 300 is emitted as typed and the ranges stay; widening is
    // left to setValue.
    if (!m_bExtendRange && (i < m_pSpinBox->softMinimum() || i > m_pSpinBox->softMaximum()))
    {
        i = std::clamp(i, m_pSpinBox->softMinimum(), m_pSpinBox->softMaximum());
        m_pSpinBox->syncValueTo(i);
    }
    m_pSlider->syncValueTo(i);
    emit valueChanged(i);
}
