/*
 * Offers a map of captions and values as a drop-down list for a string attribute. The key is the
 * text shown and the value is kept as item data, so selecting goes by value and never by caption.
 * OnActivate writes the value of the picked entry to the attribute.
 */
#include "AttributeComboboxMap.h"

namespace kalvex {

AttributeComboboxMap::AttributeComboboxMap(QWidget *pParent, int iWidth, AttributeInstance<QString> *pAttribute,
                                           const QMap<QString, QString> &aEntries)
    : AttributeWidget(pParent, iWidth, pAttribute), m_cCombo(this)
{
    m_cCombo.setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_pValueLayout->addWidget(&m_cCombo);
    Update(&m_cCombo, aEntries, pAttribute ? pAttribute->Value() : QString());
    setFixedHeight(m_cCombo.sizeHint().height());
    // Only a choice of the user writes: programmatic index changes do not emit activated.
    connect(&m_cCombo, &QComboBox::activated, this, &AttributeComboboxMap::OnActivate);
}

// A value that no entry carries gives index -1: the list shows no selection and the attribute
// keeps its value.
void AttributeComboboxMap::Update()
{
    if (m_pAttribute && Validate())
        m_cCombo.setCurrentIndex(m_cCombo.findData(m_pAttribute->AsString(0), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void AttributeComboboxMap::Update(const QMap<QString, QString> &aEntries)
{
    if (m_pAttribute && Validate())
        Update(&m_cCombo, aEntries, m_pAttribute->AsString(0));
}

void AttributeComboboxMap::Update(QComboBox *pCombo, const QMap<QString, QString> &aEntries, const QString &sCurrent)
{
    pCombo->clear();
    for (auto it = aEntries.constBegin(); it != aEntries.constEnd(); ++it)
        if (it.value().startsWith(QLatin1Char('<')))
        {
            pCombo->insertItem(0, it.key(), it.value());
            pCombo->insertSeparator(1);
        }
        else
            pCombo->addItem(it.key(), it.value());
    pCombo->setCurrentIndex(pCombo->findData(sCurrent, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void AttributeComboboxMap::OnActivate(int iIndex)
{
    auto *pAttribute = dynamic_cast<AttributeInstance<QString> *>(EditedAttribute());
    if (!pAttribute || !Validate() || iIndex < 0)
        return;
    const QString sValue = m_cCombo.itemData(iIndex).toString();
    // Picking the entry already in force writes nothing.
    if (sValue != pAttribute->AsString(0))
        pAttribute->SetValue(sValue, 0);
}

} // namespace kalvex
