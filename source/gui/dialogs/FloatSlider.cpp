#include "FloatSlider.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionSlider>

#include <algorithm>
#include <climits>
#include <cmath>

namespace GUI {
namespace {

// Float to the slider's integer: truncated toward zero, held inside the int range.
int FloatSliderSteps(float fValue)
{
    const double fTruncated = std::trunc(double(fValue));
    if (!(fTruncated == fTruncated))
        return 0;
    return int(std::clamp(fTruncated, double(INT_MIN), double(INT_MAX)));
}

} // namespace

FloatSlider::FloatSlider(int iDecimals, QWidget *pParent, const QString &sName)
    : QSlider(Qt::Horizontal, pParent)
    , m_iDecimals(iDecimals)
{
    setObjectName(sName);
    SetRange(0.0f, 1.0f);
    setFocusPolicy(Qt::NoFocus);
    setPageStep(FloatSliderSteps(Scale(m_iDecimals + 1)));
}

float FloatSlider::Scale(int iDecimals)
{
    const float fPower = std::pow(10.0f, float(std::abs(iDecimals)));
    return iDecimals >= 0 ? fPower : 1.0f / fPower;
}

void FloatSlider::SetRange(float fMinimum, float fMaximum)
{
    m_fMinimum = fMinimum;
    m_fMaximum = fMaximum;
    const float fSteps = std::trunc(Scale(m_iDecimals));
    setRange(FloatSliderSteps(fSteps * fMinimum), FloatSliderSteps(fSteps * fMaximum));
}

void FloatSlider::setValue(float fValue)
{
    if (fValue == m_fValue || !std::isfinite(fValue))
        return;
    m_fValue = fValue;
    QSlider::setValue(FloatSliderSteps(Scale(m_iDecimals) * fValue));
}

void FloatSlider::sliderChange(SliderChange eChange)
{
    QSlider::sliderChange(eChange);
    if (eChange != SliderValueChange)
        return;
    const float fScale = Scale(m_iDecimals);
    const float fPosition = float(value()) / fScale;
    // A value between two steps stays while the position is less than one step away from
    // it. A move by one whole step always counts (the small margin absorbs float error),
    // otherwise a slider of whole numbers could not move by one.
    if (std::abs(fPosition - m_fValue) * fScale > 1.0f - 1e-3f)
        m_fValue = fPosition;
    emit valueChanged(m_fValue);
}

void FloatSlider::mousePressEvent(QMouseEvent *pEvent)
{
    QStyleOptionSlider cOption;
    initStyleOption(&cOption);
    const int iControl = style()->hitTestComplexControl(QStyle::CC_Slider, &cOption, pEvent->position().toPoint(), this);
    m_bDoubleClickArmed = iControl == QStyle::SC_SliderHandle && m_iLastControl == QStyle::SC_SliderHandle;
    m_iLastControl = iControl;
    QSlider::mousePressEvent(pEvent);
}

void FloatSlider::mouseDoubleClickEvent(QMouseEvent *)
{
    if (!m_bDoubleClickArmed)
        return;
    emit doubleClicked();
    SetRange(m_fMinimum, std::max(m_fValue, m_fMinimum + 1.0f));
}

} // namespace GUI
