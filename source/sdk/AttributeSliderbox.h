#pragma once
/// \file AttributeSliderbox.h
/// The editor of a float range: the edit box's number field and a slider over the range.

#include "AttributeEditbox.h"

#include <QtWidgets/QSlider>

namespace kalvex {

class AttributeFloatRange;

/// The number field (at most 50 wide, accepting numbers from `EditMin` to `EditMax`) followed
/// by a slider of 1,000 steps from the range's minimum to its maximum. Moving the slider stores
/// the value and updates the field without moving the slider under the mouse; a double click
/// on the slider makes the current value the range's maximum (left button) or minimum (right
/// button), unless that would leave the range empty. Thread-safety: GUI thread only.
class AttributeSliderbox : public AttributeEditbox
{
    Q_OBJECT

public:
    /// A slider that narrows its box's range on a double click.
    class Slider : public QSlider
    {
    public:
        Slider() : QSlider(Qt::Horizontal) {}
        AttributeSliderbox *m_pBox = nullptr;

    protected:
        void mouseDoubleClickEvent(QMouseEvent *pEvent) override;
    };

    /// The slider steps over the range.
    static constexpr int s_iSteps = 1000;

    /// iWidth is not used.
    AttributeSliderbox(QWidget *pParent, int iWidth, AttributeFloatRange *pAttribute);

    Slider *SliderControl() const { return const_cast<Slider *>(&m_cSlider); }
    /// The slider position of a value: (value − minimum) × 1000 ÷ (maximum − minimum), toward
    /// zero; 0 for a range without width.
    static int Position(float fValue, float fMin, float fMax);

    void Update() override;

public slots:
    void OnMove(int iPosition);

private:
    /// Makes the current value the range's maximum or minimum, then moves the slider to it.
    void NarrowRange(bool bToMaximum);

    bool m_bMoving = false;
    bool m_bUpdating = false;
    Slider m_cSlider;
};

} // namespace kalvex
