/*
 * Keeps a spin box and a slider on the same value, using the spin box's soft range as the scale
 * between them. The two are synchronised through a fraction of that range, not through the value
 * itself. User edits enter through the spinner and slider slots, which update the other control
 * before they emit; values from outside enter through setValue.
 */
#include "gui/brushes/colour/QorvtColorFloatValueGrp.h"

#include "gui/brushes/colour/QorvtDblColSpinBox.h"
#include "gui/brushes/colour/QorvtDblColorSlider.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QHBoxLayout>

#include <algorithm>

QorvtColorFloatValueGrp::QorvtColorFloatValueGrp(QWidget *pParent)
    : QWidget(pParent), m_pSpinBox(new QorvtDblColSpinBox), m_pSlider(new QorvtDblColorSlider)
{
    m_pSpinBox->setSoftMinimum(0.);
    m_pSpinBox->setSoftMaximum(1.);
    auto *pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    // Both controls were created without a parent; adding them to the layout makes this widget
    // their owner.
    pLayout->addWidget(m_pSpinBox, 0);
    pLayout->addWidget(m_pSlider, 0);
    connect(m_pSpinBox, &QorvtDblColSpinBox::doneEditing, this, &QorvtColorFloatValueGrp::spinnerValueChanged);
    connect(m_pSlider, &QSlider::valueChanged, this, &QorvtColorFloatValueGrp::sliderValueChanged);
    connect(m_pSlider, &QSlider::sliderReleased, this, &QorvtColorFloatValueGrp::sliderReleased);
}

double QorvtColorFloatValueGrp::SoftFraction(double x) const
{
    const double dSpan = m_pSpinBox->softMaximum() - m_pSpinBox->softMinimum();
    return dSpan != 0. ? (x - m_pSpinBox->softMinimum()) / dSpan : 0.;
}

void QorvtColorFloatValueGrp::setValue(double x)
{
    if (m_bExtendRange)
    {
        if (x < m_pSpinBox->softMinimum())
            m_pSpinBox->setSoftMinimum(x);
        // Doubling leaves room above the value: with a range of 0 to 1, x = 3 widens it to 0 to 6
        // and the slider stands at 0.5. Without the extend flag, the same x is clamped to fraction
        // 1 below.
        if (x > m_pSpinBox->softMaximum())
            m_pSpinBox->setSoftMaximum(2. * x);
    }
    const double t = std::clamp(SoftFraction(x), 0., 1.);
    m_pSlider->syncValueFromSpinner(t);
    m_pSpinBox->syncValueFromSlider(t);
}

void QorvtColorFloatValueGrp::setInitialValue(double x)
{
    // The range is reset first because setValue can widen it but not narrow it.
    m_pSpinBox->setSoftMinimum(0.);
    m_pSpinBox->setSoftMaximum(1.);
    {
        // A range change can move the slider: that is no edit of the user's.
        const QSignalBlocker cBlocker(m_pSlider);
        m_pSlider->setRange(0, 1000);
    }
    setValue(x);
}

void QorvtColorFloatValueGrp::setColors(const QorvtColor &cFrom, const QorvtColor &cTo)
{
    m_pSlider->setColors(cFrom, cTo);
}

double QorvtColorFloatValueGrp::value() const
{
    return m_pSpinBox->value();
}

// Letting go does not change the slider's value, so valueChanged would not fire by itself. Qt
// clears the down state before this signal, so the call takes the finished-edit branch.
void QorvtColorFloatValueGrp::sliderReleased()
{
    sliderValueChanged(m_pSlider->value());
}

void QorvtColorFloatValueGrp::sliderValueChanged(int iPosition)
{
    // With the range 0 to 1000 of setInitialValue, position 250 gives 0.25.
    const double t = double(iPosition) / double(m_pSlider->maximum() - m_pSlider->minimum());
    m_pSpinBox->syncValueFromSlider(t);
    if (m_pSlider->isSliderDown())
        emit interactiveEdit(t);
    else
        emit valueChanged(t);
}

void QorvtColorFloatValueGrp::spinnerValueChanged(double x)
{
    double t = SoftFraction(x);
    // Without the extend flag, a typed 1.5 in the range 0 to 1 becomes 1 and is written back to
    // the spin box. With it, x stands, the range stays as it is and the slider receives a fraction
    // above 1.
    if (!m_bExtendRange && (x < m_pSpinBox->softMinimum() || x > m_pSpinBox->softMaximum()))
    {
        x = std::clamp(x, m_pSpinBox->softMinimum(), m_pSpinBox->softMaximum());
        t = SoftFraction(x);
        m_pSpinBox->syncValueFromSlider(t);
    }
    m_pSlider->syncValueFromSpinner(t);
    emit valueChanged(x);
}
