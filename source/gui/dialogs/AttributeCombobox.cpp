#include "AttributeCombobox.h"

#include "AttributeEnumeration.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>


namespace kalvex {

AttributeCombobox::AttributeCombobox(QWidget *pParent, int, AttributeEnumeration &cAttribute)
    : AttributeWidget(pParent, cAttribute)
{
    auto *pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    m_pCombo = new QComboBox(this);
    pLayout->addWidget(m_pCombo);
    Refresh();
    // Only a choice of the user writes: index changes made by Refresh do not emit activated.
    connect(m_pCombo, &QComboBox::activated, this, &AttributeCombobox::OnActivate);
}

void AttributeCombobox::Refresh()
{
    const auto *pAttribute = dynamic_cast<const AttributeEnumeration *>(EditedAttribute());
    if (!pAttribute)
        return;
    m_bUpdating = true;
    QStringList aItems;
    for (unsigned i = 0; i < pAttribute->ItemCount(); ++i)
        aItems << pAttribute->Item(i);
    bool bSame = m_pCombo->count() == aItems.size();
    for (int i = 0; bSame && i < aItems.size(); ++i)
        bSame = m_pCombo->itemText(i) == aItems[i];
    if (!bSame)
    {
        m_pCombo->clear();
        m_pCombo->addItems(aItems);
    }
    m_pCombo->setCurrentIndex(pAttribute->Value() < m_pCombo->count() ? pAttribute->Value() : -1);
    m_bUpdating = false;
}

void AttributeCombobox::OnActivate(int iIndex)
{
    auto *pAttribute = dynamic_cast<AttributeEnumeration *>(EditedAttribute());
    if (m_bUpdating || !pAttribute || iIndex < 0)
        return;
    pAttribute->SetValue(iIndex, 0);
}

} // namespace kalvex
