/*
 * Shows a checkable float as a percentage in an edit field and a slider, multiplying by 100 to
 * show it and dividing by 100 to store it. The check box, the edit field and the slider share one
 * OnChange, which compares each number with the stored value to see which was changed. m_bUpdating
 * keeps values set by the code from being written back.
 */
#include "AttributeSliderWithCheckbox.h"

#include "AttributeCheckableFloat.h"
#include "gui/dialogs/CheckableGroup.h"

#include <QtWidgets/QGridLayout>

#include <utility>

namespace kalvex {

AttributeSliderWithCheckbox::AttributeSliderWithCheckbox(QWidget *pParent, int iWidth, AttributeCheckableFloat *pAttribute)
    : AttributeWidget(pParent, iWidth, pAttribute), m_cGroup(this)
{
    setFixedHeight(70);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    QGridLayout *pGrid = detail::SetUpCheckableGroup(m_cGroup, m_cLabel.text(), iWidth);
    m_pValueLayout->addWidget(&m_cGroup);
    m_cLabel.hide();
    m_pLabel = detail::NewGroupLabel(m_cGroup, pAttribute ? pAttribute->Label() : QString());
    m_pEdit = detail::NewGroupEdit(m_cGroup);
    m_pSlider = detail::NewGroupSlider(m_cGroup, 0, 100);
    pGrid->addWidget(m_pLabel, 0, 0);
    pGrid->addWidget(m_pEdit, 0, 1);
    pGrid->addWidget(m_pSlider, 0, 2);
    Update();
    connect(&m_cGroup, &QGroupBox::toggled, this, &AttributeSliderWithCheckbox::OnChange);
    connect(m_pEdit, &QLineEdit::editingFinished, this, &AttributeSliderWithCheckbox::OnChange);
    connect(m_pSlider, &QSlider::valueChanged, this, &AttributeSliderWithCheckbox::OnChange);
}

void AttributeSliderWithCheckbox::Update()
{
    const auto *pFloat = dynamic_cast<const AttributeCheckableFloat *>(m_pAttribute);
    if (!pFloat || !Validate())
        return;
    const bool bWasUpdating = std::exchange(m_bUpdating, true);
    // A stored 0.25 shows as 25.
    const float fPercent = pFloat->Value().Value() * 100.0f;
    m_pEdit->setText(detail::CheckableNumberText(fPercent));
    m_pSlider->setValue(detail::SliderPosition(fPercent));
    m_cGroup.setChecked(pFloat->Value().State());
    m_bUpdating = bWasUpdating;
}

void AttributeSliderWithCheckbox::OnChange()
{
    auto *pFloat = Validate() ? dynamic_cast<AttributeCheckableFloat *>(EditedAttribute()) : nullptr;
    if (!pFloat || m_bUpdating)
        return;
    const bool bWasUpdating = std::exchange(m_bUpdating, true);
    CheckableFloat cValue = pFloat->Value();
    cValue.SetState(m_cGroup.isChecked());
    // Taken from the stored value before anything is changed, as the reference for both
    // comparisons below.
    const float fShown = cValue.Value() * 100.0f;
    const int iShownPosition = detail::ShownPosition(*m_pSlider, fShown);
    float fTyped = 0.0f;
    if (detail::TypedNumber(*m_pEdit, fShown, fTyped))
    {
        cValue.SetValue(fTyped / 100.0f);
        const int iTyped = detail::SliderPosition(fTyped);
        // The slider starts with 0 to 100 but gives way to typed numbers: 150 stores 1.5 and
        // raises the maximum to 150, so that Update can show it. Widening does not move the
        // slider, so the next test does not take it for a move.
        if (iTyped > m_pSlider->maximum())
            m_pSlider->setMaximum(iTyped);
        else if (iTyped < m_pSlider->minimum())
            m_pSlider->setMinimum(iTyped);
    }
    // With 0.25 stored and the slider at 40, 40 differs from 25 and 0.4 is stored.
    if (m_pSlider->value() != iShownPosition)
        cValue.SetValue(float(m_pSlider->value()) / 100.0f);
    // The change event comes back through the watch and shows the value again, also over a
    // text that read as no number.
    pFloat->SetValue(cValue, 0);
    m_bUpdating = bWasUpdating;
}

} // namespace kalvex
