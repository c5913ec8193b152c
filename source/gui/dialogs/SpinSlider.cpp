/*
 * Pairs a spin box and a slider so that both show one float. The spin box is the master: SetValue
 * and Value go through it, a slider move is passed into it, and valueChanged is relayed from it
 * alone. Its change signal first lets SpinChange widen the slider's range, then moves the slider,
 * then tells the outside. The methods find the children by the object names given in the
 * constructor, so those names must stay in step.
 */
#include "SpinSlider.h"

#include "FloatSlider.h"
#include "FloatSpinBox.h"

#include <QtWidgets/QHBoxLayout>

#include <climits>

namespace GUI {

SpinSlider::SpinSlider(int iDecimals, QWidget *pParent, const QString &sName) : QWidget(pParent)
{
    setObjectName(sName);
    auto *pLayout = new QHBoxLayout(this);
    auto *pSpin = new FloatSpinBox(iDecimals, this, QStringLiteral("spin"));
    pSpin->setRange(-INT_MAX, INT_MAX);
    pSpin->setMaximumWidth(45);
    auto *pSlider = new FloatSlider(iDecimals, this, QStringLiteral("slider"));
    pSlider->setMaximumWidth(100);
    pLayout->addWidget(pSpin);
    pLayout->addWidget(pSlider);

    // The range first, so that the slider can take the value.
    connect(pSpin, qOverload<float>(&FloatSpinBox::valueChanged), this, &SpinSlider::SpinChange);
    // Qt runs direct connections in the order they were made. With a slider range of 0 to 10 and
    // 25 typed, SpinChange first makes the range 0 to 25, then this line sets 25.
    connect(pSpin, qOverload<float>(&FloatSpinBox::valueChanged), pSlider, qOverload<float>(&FloatSlider::setValue));
    connect(pSlider, qOverload<float>(&FloatSlider::valueChanged), pSpin, qOverload<float>(&FloatSpinBox::setValue));
    // Connected after the slider's update, so a listener that looks at the slider finds it already
    // moved.
    connect(pSpin, qOverload<float>(&FloatSpinBox::valueChanged), this, &SpinSlider::valueChanged);
    connect(pSlider, &FloatSlider::sliderPressed, this, &SpinSlider::sliderPressed);
    connect(pSlider, &FloatSlider::sliderReleased, this, &SpinSlider::sliderReleased);
}

void SpinSlider::SetValue(float fValue)
{
    if (auto *pSpin = findChild<FloatSpinBox *>(QStringLiteral("spin")))
        pSpin->setValue(fValue);
}

float SpinSlider::Value() const
{
    auto *pSpin = findChild<FloatSpinBox *>(QStringLiteral("spin"));
    return pSpin ? pSpin->Value() : 0.0f;
}

void SpinSlider::SetRange(float fMinimum, float fMaximum)
{
    // Affects the slider only; the spin box keeps its own wide range.
    if (auto *pSlider = findChild<FloatSlider *>(QStringLiteral("slider")))
        pSlider->SetRange(fMinimum, fMaximum);
}

void SpinSlider::SpinChange(float fValue)
{
    auto *pSlider = findChild<FloatSlider *>(QStringLiteral("slider"));
    if (!m_bAdjustRange || !pSlider)
        return;
    // Moves only the end that was passed and never narrows: -5 against 0 to 10 gives -5 to 10.
    if (fValue < pSlider->Minimum())
        pSlider->SetRange(fValue, pSlider->Maximum());
    else if (fValue > pSlider->Maximum())
        pSlider->SetRange(pSlider->Minimum(), fValue);
}

} // namespace GUI
