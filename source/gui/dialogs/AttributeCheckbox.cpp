/*
 * Couples a check box with a boolean attribute in both directions: `Update` copies the value into
 * the box, and `OnChange` writes a click to the attribute. `m_bUpdating` keeps the first from
 * setting off the second.
 */
#include "AttributeCheckbox.h"

#include "AttributeInstance.h"

#include <utility>

namespace kalvex {

AttributeCheckbox::AttributeCheckbox(QWidget *pParent, int iWidth, AttributeInstance<bool> *pAttribute)
    : AttributeWidget(pParent, iWidth, pAttribute), m_cCheckBox(this)
{
    m_cCheckBox.setFixedHeight(m_iRowHeight);
    m_pValueLayout->addWidget(&m_cCheckBox);
    setFixedHeight(m_iRowHeight);
    // Runs before the connection is made, so showing the initial value does not call `OnChange`.
    Update();
    connect(&m_cCheckBox, &QCheckBox::stateChanged, this, &AttributeCheckbox::OnChange);
}

void AttributeCheckbox::Update()
{
    const auto *pBool = dynamic_cast<const AttributeInstance<bool> *>(m_pAttribute);
    if (!pBool)
        return;
    // The former value is put back afterwards, not false, so a nested call leaves the outer guard
    // on.
    const bool bWasUpdating = std::exchange(m_bUpdating, true);
    m_cCheckBox.setCheckState(pBool->Value() ? Qt::Checked : Qt::Unchecked);
    m_bUpdating = bWasUpdating;
}

void AttributeCheckbox::OnChange(int iState)
{
    auto *pBool = Validate() ? dynamic_cast<AttributeInstance<bool> *>(EditedAttribute()) : nullptr;
    if (m_bUpdating || !pBool)
        return;
    pBool->SetValue(iState == Qt::Checked, 0);
}

} // namespace kalvex
