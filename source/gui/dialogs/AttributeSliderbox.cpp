/*
 * Adds a slider to the edit box of a ranged float, mapping the positions 0 to s_iSteps linearly
 * onto the range from Min to Max. Moving the slider stores a value, and a double click on it pulls
 * one end of the range to the current value. m_bUpdating stops positions set by Update from being
 * stored, and m_bMoving stops Update from setting the slider while OnMove is storing.
 */
#include "AttributeSliderbox.h"

#include "AttributeFloatRange.h"

#include <QtGui/QDoubleValidator>
#include <QtGui/QMouseEvent>

#include <utility>

namespace kalvex {

void AttributeSliderbox::Slider::mouseDoubleClickEvent(QMouseEvent *pEvent)
{
    if (!m_pBox)
        return;
    // The left button makes the current value the maximum, the right button the minimum.
    if (pEvent->button() == Qt::LeftButton)
        m_pBox->NarrowRange(true);
    else if (pEvent->button() == Qt::RightButton)
        m_pBox->NarrowRange(false);
}

AttributeSliderbox::AttributeSliderbox(QWidget *pParent, int iWidth, AttributeFloatRange *pAttribute)
    : AttributeEditbox(pParent, iWidth, pAttribute)
{
    m_cSlider.setRange(0, s_iSteps);
    m_cSlider.setFixedHeight(m_iRowHeight);
    m_cEdit.setMaximumWidth(50);
    m_pValueLayout->addWidget(&m_cSlider);
    if (pAttribute)
        m_cEdit.setValidator(new QDoubleValidator(double(pAttribute->EditMin()), double(pAttribute->EditMax()), 1000, &m_cEdit));
    setFixedHeight(m_iRowHeight);
    m_cSlider.m_pBox = this;
    Update();
    connect(&m_cSlider, &QSlider::valueChanged, this, &AttributeSliderbox::OnMove);
}

int AttributeSliderbox::Position(float fValue, float fMin, float fMax)
{
    // A range without width has no position of its own.
    if (!(fMax > fMin) && !(fMax < fMin))
        return 0;
    // A reversed range works too: from 10 to 0, the value 7.5 gives -2.5 / -10, a quarter of the
    // steps. The fraction of a step is cut off.
    return int((fValue - fMin) * float(s_iSteps) / (fMax - fMin));
}

void AttributeSliderbox::Update()
{
    const auto *pRange = dynamic_cast<const AttributeFloatRange *>(m_pAttribute);
    if (!pRange || !Validate())
        return;
    // Converting the value just stored back to a position could land a step lower and pull the
    // slider from under the user's hand.
    if (!m_bMoving)
    {
        const bool bWasUpdating = std::exchange(m_bUpdating, true);
        m_cSlider.setValue(Position(pRange->Value(), pRange->Min(), pRange->Max()));
        m_bUpdating = bWasUpdating;
    }
    AttributeEditbox::Update();
}

void AttributeSliderbox::OnMove(int iPosition)
{
    auto *pRange = Validate() ? dynamic_cast<AttributeFloatRange *>(EditedAttribute()) : nullptr;
    if (!pRange || m_bUpdating)
        return;
    const bool bWasMoving = std::exchange(m_bMoving, true);
    const float fMin = pRange->Min();
    const float fMax = pRange->Max();
    // Halfway along a range from 2 to 6 stores 4.
    pRange->SetValue(fMin + (fMax - fMin) * (float(iPosition) / float(s_iSteps)), 0);
    m_bMoving = bWasMoving;
}

void AttributeSliderbox::NarrowRange(bool bToMaximum)
{
    auto *pRange = Validate() ? dynamic_cast<AttributeFloatRange *>(EditedAttribute()) : nullptr;
    if (!pRange)
        return;
    const float fValue = pRange->Value();
    // A range must keep its width: the slider position divides by it.
    if (bToMaximum ? !(fValue > pRange->Min()) : !(fValue < pRange->Max()))
        return;
    if (bToMaximum)
        pRange->SetMax(fValue);
    else
        pRange->SetMin(fValue);
    // The value now lies at one end of the range, so the slider has to move there although the
    // value is the same.
    m_cSlider.setValue(Position(fValue, pRange->Min(), pRange->Max()));
}

} // namespace kalvex
