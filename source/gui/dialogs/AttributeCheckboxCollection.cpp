/*
 * Shows a collection of booleans as a row of check boxes, box i standing for bit i of one integer.
 * `Update` sets the boxes from the collection, and `OnChange` builds the whole mask anew from all
 * boxes and stores it in one go.
 */
#include "AttributeCheckboxCollection.h"

#include "AttributeBoolCollection.h"

#include <QtWidgets/QHBoxLayout>

#include <algorithm>

namespace kalvex {

namespace {

// The mask holds 32 bits: booleans past them (which the collection refuses) get no box.
unsigned BoxCount(const AttributeBoolCollection *pCollection)
{
    return pCollection ? std::min(pCollection->BoolCount(), AttributeCheckboxCollection::s_iCapacity) : 0u;
}

} // namespace

AttributeCheckboxCollection::AttributeCheckboxCollection(QWidget *pParent, int iWidth, AttributeBoolCollection *pAttribute)
    : AttributeWidget(pParent, iWidth, pAttribute), m_cContainer(this)
{
    auto *pLayout = new QHBoxLayout(&m_cContainer);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    for (unsigned i = 0; i < BoxCount(pAttribute); ++i)
    {
        m_aBoxes[i] = new QCheckBox(pAttribute->BoolName(i), &m_cContainer);
        pLayout->addWidget(m_aBoxes[i]);
        connect(m_aBoxes[i], &QCheckBox::stateChanged, this, &AttributeCheckboxCollection::OnChange);
    }
    m_pValueLayout->addWidget(&m_cContainer);
    Update();
}

void AttributeCheckboxCollection::Update()
{
    const auto *pCollection = dynamic_cast<const AttributeBoolCollection *>(m_pAttribute);
    for (unsigned i = 0; i < BoxCount(pCollection); ++i)
    {
        // The boxes are made once, in the constructor; a boolean added to the collection later has
        // none.
        if (!m_aBoxes[i])
            continue;
        // Unblocked, the first changed box would call `OnChange`, which would write back a mask
        // from boxes not yet updated.
        const bool bWasBlocked = m_aBoxes[i]->blockSignals(true);
        m_aBoxes[i]->setChecked(pCollection->Value(i));
        m_aBoxes[i]->blockSignals(bWasBlocked);
    }
}

void AttributeCheckboxCollection::OnChange(int)
{
    auto *pCollection = Validate() ? dynamic_cast<AttributeBoolCollection *>(EditedAttribute()) : nullptr;
    if (!pCollection)
        return;
    // Boxes 0 and 2 checked give 1 + 4 = 5. The shift is unsigned because bit 31 does not fit a
    // positive int.
    uint32_t iMask = 0;
    for (unsigned i = 0; i < s_iCapacity; ++i)
        if (m_aBoxes[i] && m_aBoxes[i]->checkState() == Qt::Checked)
            iMask |= 1u << i;
    pCollection->AttributeInstance<int>::SetValue(int(iMask), 0);
}

} // namespace kalvex
