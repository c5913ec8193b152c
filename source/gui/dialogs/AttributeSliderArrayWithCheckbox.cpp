/*
 * Shows an array of floats as a checkable group with a label, an edit field and a slider for each
 * element. One OnChange serves every control: it finds out what moved by comparing the controls
 * with the stored array, then stores the whole array. The check mark is read and set through
 * static calls on CheckableFloatArray, so it does not belong to a single value. While m_bUpdating
 * is set, changes made to the controls by the code are not written back.
 */
#include "AttributeSliderArrayWithCheckbox.h"

#include "AttributeCheckableFloat.h"
#include "gui/dialogs/CheckableGroup.h"

#include <QtWidgets/QGridLayout>

#include <algorithm>
#include <utility>

namespace kalvex {

namespace {

// The second element's range when it complements the first: up to 180 minus the first
// value, but never a maximum below the minimum.
int ComplementaryMaximum(const CheckableFloatArray &cArray, int iMinimum)
{
    // A first value of 120 gives the position of 60. A first value of 200 would give that of -20,
    // so a minimum of 0 is returned instead.
    return std::max(iMinimum, detail::SliderPosition(180.0f - cArray.Value(0)));
}

} // namespace

AttributeSliderArrayWithCheckbox::AttributeSliderArrayWithCheckbox(QWidget *pParent, int iWidth,
                                                                   AttributeCheckableFloatArray *pAttribute)
    : AttributeWidget(pParent, iWidth, pAttribute), m_cGroup(this)
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    QGridLayout *pGrid = detail::SetUpCheckableGroup(m_cGroup, m_cLabel.text(), iWidth);
    m_pValueLayout->addWidget(&m_cGroup);
    m_cLabel.hide();
    // Without an attribute, the names and ranges come from a default array.
    const CheckableFloatArray cArray = pAttribute ? pAttribute->Value() : CheckableFloatArray();
    for (int i = 0; i < s_iElements; ++i)
    {
        m_aLabels.push_back(detail::NewGroupLabel(m_cGroup, cArray.Name(unsigned(i))));
        m_aEdits.push_back(detail::NewGroupEdit(m_cGroup));
        m_aSliders.push_back(detail::NewGroupSlider(m_cGroup, detail::SliderPosition(cArray.Minimum(unsigned(i))),
                                                    detail::SliderPosition(cArray.Maximum(unsigned(i)))));
        pGrid->addWidget(m_aLabels.back(), i, 0, 1, 2);
        pGrid->addWidget(m_aEdits.back(), i, 2);
        pGrid->addWidget(m_aSliders.back(), i, 3);
        connect(m_aEdits.back(), &QLineEdit::editingFinished, this, &AttributeSliderArrayWithCheckbox::OnChange);
        connect(m_aSliders.back(), &QSlider::valueChanged, this, &AttributeSliderArrayWithCheckbox::OnChange);
    }
    // The edits and sliders are already connected here; the flag set inside Update keeps this
    // first filling from being stored.
    Update();
    connect(&m_cGroup, &QGroupBox::toggled, this, &AttributeSliderArrayWithCheckbox::OnChange);
}

void AttributeSliderArrayWithCheckbox::Update()
{
    const auto *pArray = dynamic_cast<const AttributeCheckableFloatArray *>(m_pAttribute);
    if (!pArray || !Validate())
        return;
    // The old flag is put back instead of false, because Update can run inside OnChange, which
    // still needs it set.
    const bool bWasUpdating = std::exchange(m_bUpdating, true);
    for (int i = 0; i < s_iElements; ++i)
    {
        const float fValue = pArray->Value().Value(unsigned(i));
        m_aEdits[size_t(i)]->setText(detail::CheckableNumberText(fValue));
        m_aSliders[size_t(i)]->setValue(detail::SliderPosition(fValue));
    }
    m_cGroup.setChecked(CheckableFloatArray::State());
    m_bUpdating = bWasUpdating;
}

void AttributeSliderArrayWithCheckbox::OnChange()
{
    auto *pArray = Validate() ? dynamic_cast<AttributeCheckableFloatArray *>(EditedAttribute()) : nullptr;
    if (!pArray || m_bUpdating)
        return;
    const bool bWasUpdating = std::exchange(m_bUpdating, true);
    // Set before the array is stored, since Update copies this state back into the group.
    CheckableFloatArray::SetState(m_cGroup.isChecked());
    CheckableFloatArray cArray = pArray->Value();
    // Taken before the complementary range moves the second slider, so that a value the new
    // range cuts off counts as moved.
    int aShownPosition[s_iElements];
    for (int i = 0; i < s_iElements; ++i)
        aShownPosition[i] = detail::ShownPosition(*m_aSliders[size_t(i)], cArray.Value(unsigned(i)));
    for (int i = 0; i < s_iElements; ++i)
    {
        float fTyped = 0.0f;
        if (detail::TypedNumber(*m_aEdits[size_t(i)], cArray.Value(unsigned(i)), fTyped))
            cArray.SetValue(i, fTyped);
        // A slider still at the stored value's position writes nothing, so its whole number does
        // not replace a typed fraction. If both controls differ, the slider wins because it comes
        // second.
        if (m_aSliders[size_t(i)]->value() != aShownPosition[i])
            cArray.SetValue(i, float(m_aSliders[size_t(i)]->value()));
        // Must happen before the second element's turn. With the second at 90 and the first raised
        // to 120, the new maximum of 60 pulls the second slider to 60, which differs from 90 and
        // is stored.
        if (i == 0 && cArray.IsComplementary())
        {
            QSlider &cSecond = *m_aSliders[1];
            const int iMinimum = detail::SliderPosition(cArray.Minimum(1));
            cSecond.setRange(iMinimum, ComplementaryMaximum(cArray, iMinimum));
        }
    }
    // The change event comes back through the watch and shows the values again, also over a
    // text that read as no number.
    pArray->SetValue(cArray, 0);
    m_bUpdating = bWasUpdating;
}

} // namespace kalvex
