/*
 * Edits an integer attribute in a spin box that pads its text with leading zeros. Update copies
 * the attribute into the box with m_bUpdating set, and OnChange returns while it is set, so
 * showing a value does not store it.
 */
#include "AttributeSpinbox.h"

#include "AttributeInstance.h"

#include <utility>

namespace kalvex {

namespace {
constexpr int s_iSpinLimit = 99999999;
} // namespace

QString AttributeSpinbox::SpinBox::textFromValue(int iValue) const
{
    // The zeros go between the sign and the digits, so that the text reads back as the number.
    QString sDigits = QString::number(iValue < 0 ? -qint64(iValue) : qint64(iValue));
    // The sign counts towards the width: with m_iDigits at 4, 7 reads 0007 and -7 reads -007.
    // Longer numbers are not cut.
    const int iSign = iValue < 0 ? 1 : 0;
    while (sDigits.size() + iSign < m_iDigits)
        sDigits.prepend(QLatin1Char('0'));
    return iSign ? QLatin1Char('-') + sDigits : sDigits;
}

AttributeSpinbox::AttributeSpinbox(QWidget *pParent, int iWidth, AttributeInstance<int> *pAttribute, int, int iDigits)
    : AttributeWidget(pParent, iWidth, pAttribute), m_cSpin(iDigits)
{
    m_cSpin.setRange(-s_iSpinLimit, s_iSpinLimit);
    m_cSpin.setMaximumWidth(50);
    m_pValueLayout->addWidget(&m_cSpin);
    setFixedHeight(m_iRowHeight);
    Update();
    connect(&m_cSpin, &QSpinBox::valueChanged, this, &AttributeSpinbox::OnChange);
}

void AttributeSpinbox::Update()
{
    const auto *pInt = dynamic_cast<const AttributeInstance<int> *>(m_pAttribute);
    if (!pInt)
        return;
    const bool bWasUpdating = std::exchange(m_bUpdating, true);
    // The box clamps a number beyond s_iSpinLimit; the attribute itself is left alone.
    m_cSpin.setValue(pInt->Value());
    m_bUpdating = bWasUpdating;
}

void AttributeSpinbox::OnChange(int iValue)
{
    auto *pInt = Validate() ? dynamic_cast<AttributeInstance<int> *>(EditedAttribute()) : nullptr;
    if (m_bUpdating || !pInt)
        return;
    pInt->SetValue(iValue, 0);
}

} // namespace kalvex
