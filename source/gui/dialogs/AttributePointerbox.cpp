/*
 * Fills a combo box with the nodes an attribute may point to and writes the user's choice back as
 * the attribute's pointer. A node entry carries the node's ID as item data while the null entry
 * carries none, which is how OnChange tells them apart. The nodes are listed once, in the
 * constructor; Update only moves the selection and adds a null entry when the pointer is null and
 * the list has none.
 */
#include "AttributePointerbox.h"

#include "AttributePointer.h"
#include "Node.h"


#include <utility>

namespace kalvex {

AttributePointerbox::AttributePointerbox(QWidget *pParent, int iWidth, Attribute *pAttribute, const ClassDesc *pClass)
    : AttributeWidget(pParent, iWidth, pAttribute), m_cCombo(this), m_pClass(pClass)
{
    m_cCombo.setFixedHeight(18);
    m_pValueLayout->addWidget(&m_cCombo);
    setFixedHeight(m_iRowHeight);

    m_bUpdating = true;
    StartList();
    for (Node *pNode = Node::First(); pAttribute && pNode; pNode = pNode->Next())
        if ((!m_pClass || pNode->IsKindOf(m_pClass)) && pAttribute->ValidatePointerValue(pNode))
            m_cCombo.addItem(pNode->Name(pAttribute->TargetType()), pNode->ID());
    m_bUpdating = false;
    Update();
    // Connected last, so neither the filling nor the first selection writes to the attribute.
    connect(&m_cCombo, &QComboBox::currentIndexChanged, this, &AttributePointerbox::OnChange);
}

QString AttributePointerbox::NullEntryText() const
{
    const auto *pEntry = dynamic_cast<const AttributePointerNullEntry *>(EditedAttribute());
    return pEntry ? pEntry->NullText() : QStringLiteral("NULL");
}

// A pointer that is null now also needs the entry, because the box must have something to show for
// it.
bool AttributePointerbox::WantsNullEntry() const
{
    const Attribute *pAttribute = EditedAttribute();
    const auto *pEntry = dynamic_cast<const AttributePointerNullEntry *>(pAttribute);
    return (pEntry && pEntry->NullChoice()) || !pAttribute || !pAttribute->PointerValue();
}

void AttributePointerbox::StartList()
{
    m_cCombo.clear();
    m_bHasEmptyEntry = WantsNullEntry();
    if (m_bHasEmptyEntry)
        m_cCombo.addItem(NullEntryText());
}

void AttributePointerbox::Update()
{
    const Attribute *pAttribute = EditedAttribute();
    const bool bWasUpdating = std::exchange(m_bUpdating, true);
    const Node *pNode = pAttribute ? pAttribute->PointerValue() : nullptr;
    // A node that is not in the list makes findData return -1, which leaves nothing selected;
    // OnChange ignores that index.
    if (pNode)
        m_cCombo.setCurrentIndex(m_cCombo.findData(pNode->ID()));
    else
    {
        if (!m_bHasEmptyEntry)
        {
            m_cCombo.insertItem(0, NullEntryText());
            m_bHasEmptyEntry = true;
        }
        m_cCombo.setCurrentIndex(0);
    }
    m_bUpdating = bWasUpdating;
}

void AttributePointerbox::OnChange(int iIndex)
{
    Attribute *pAttribute = EditedAttribute();
    if (m_bUpdating || !pAttribute || !Validate() || iIndex < 0)
        return;
    const QVariant cData = m_cCombo.itemData(iIndex);
    // A node deleted since the list was built is no longer found: it counts as none.
    Node *pNode = cData.isValid() ? Node::ByID(cData.toInt()) : nullptr;
    if (pNode && m_pClass && !pNode->IsKindOf(m_pClass))
        return;
    pAttribute->SetPointerValue(pNode, true);
}

} // namespace kalvex
