#include "AttributePointerbox.h"

#include "AttributePointer.h"
#include "Node.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>

#include <utility>

namespace kalvex {

AttributePointerbox::AttributePointerbox(QWidget *pParent, int, Attribute &cAttribute, const ClassDesc *pClass)
    : AttributeWidget(pParent, cAttribute), m_pClass(pClass)
{
    auto *pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    m_pCombo = new QComboBox(this);
    m_pCombo->setFixedHeight(18);
    pLayout->addWidget(m_pCombo);

    m_bUpdating = true;
    StartList();
    for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
        if ((!m_pClass || pNode->IsKindOf(m_pClass)) && cAttribute.ValidatePointerValue(pNode))
            m_pCombo->addItem(pNode->Name(cAttribute.TargetType()), pNode->ID());
    m_bUpdating = false;
    Update();
    connect(m_pCombo, &QComboBox::currentIndexChanged, this, &AttributePointerbox::OnChange);
}

QString AttributePointerbox::NullEntryText() const
{
    const auto *pEntry = dynamic_cast<const AttributePointerNullEntry *>(EditedAttribute());
    return pEntry ? pEntry->NullText() : QStringLiteral("NULL");
}

bool AttributePointerbox::WantsNullEntry() const
{
    const Attribute *pAttribute = EditedAttribute();
    const auto *pEntry = dynamic_cast<const AttributePointerNullEntry *>(pAttribute);
    return (pEntry && pEntry->NullChoice()) || !pAttribute || !pAttribute->PointerValue();
}

void AttributePointerbox::StartList()
{
    m_pCombo->clear();
    m_bHasEmptyEntry = WantsNullEntry();
    if (m_bHasEmptyEntry)
        m_pCombo->addItem(NullEntryText());
}

void AttributePointerbox::Update()
{
    const Attribute *pAttribute = EditedAttribute();
    const bool bWasUpdating = std::exchange(m_bUpdating, true);
    const Node *pNode = pAttribute ? pAttribute->PointerValue() : nullptr;
    if (pNode)
        m_pCombo->setCurrentIndex(m_pCombo->findData(pNode->ID()));
    else
    {
        if (!m_bHasEmptyEntry)
        {
            m_pCombo->insertItem(0, NullEntryText());
            m_bHasEmptyEntry = true;
        }
        m_pCombo->setCurrentIndex(0);
    }
    m_bUpdating = bWasUpdating;
}

void AttributePointerbox::OnChange(int iIndex)
{
    Attribute *pAttribute = EditedAttribute();
    if (m_bUpdating || !pAttribute || iIndex < 0)
        return;
    const QVariant cData = m_pCombo->itemData(iIndex);
    // A node deleted since the list was built is no longer found: it counts as none.
    Node *pNode = cData.isValid() ? Node::ByID(cData.toInt()) : nullptr;
    if (pNode && m_pClass && !pNode->IsKindOf(m_pClass))
        return;
    pAttribute->SetPointerValue(pNode, true);
}

} // namespace kalvex
