#include "AttributeComboboxMap.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>

namespace kalvex {

AttributeComboboxMap::AttributeComboboxMap(QWidget *pParent, int iWidth, AttributeInstance<QString> &cAttribute,
                                           const QMap<QString, QString> &aEntries)
    : AttributeWidget(pParent, cAttribute)
{
    auto *pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    m_pCombo = new QComboBox(this);
    if (iWidth > 0)
        m_pCombo->setMinimumWidth(iWidth);
    for (auto it = aEntries.constBegin(); it != aEntries.constEnd(); ++it)
        m_pCombo->addItem(it.key(), it.value());
    pLayout->addWidget(m_pCombo);
    // Only a choice of the user writes: programmatic index changes come from Refresh.
    connect(m_pCombo, &QComboBox::activated, this, &AttributeComboboxMap::OnActivated);
    Refresh();
}

void AttributeComboboxMap::Refresh()
{
    const Attribute *pAttribute = EditedAttribute();
    if (!pAttribute)
        return;
    m_pCombo->setCurrentIndex(m_pCombo->findData(pAttribute->AsString(0)));
}

void AttributeComboboxMap::OnActivated(int iIndex)
{
    auto *pAttribute = dynamic_cast<AttributeInstance<QString> *>(EditedAttribute());
    if (!pAttribute || iIndex < 0)
        return;
    pAttribute->SetValue(m_pCombo->itemData(iIndex).toString(), 0);
}

} // namespace kalvex
