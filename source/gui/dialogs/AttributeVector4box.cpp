/*
 * Edits a four-component vector in four line edits: `Update` copies the attribute into the fields,
 * and `OnChange` copies them back when an edit is finished.
 */
#include "AttributeVector4box.h"

#include "AttributeInstance.h"
#include "gui/dialogs/VectorComponentText.h"

namespace kalvex {

AttributeVector4box::AttributeVector4box(QWidget *pParent, int iWidth, AttributeInstance<Vector4> *pAttribute)
    : AttributeWidget(pParent, iWidth, pAttribute)
{
    for (QLineEdit &cField : m_aFields)
        m_pValueLayout->addWidget(&cField);
    Update();
    for (QLineEdit &cField : m_aFields)
        connect(&cField, &QLineEdit::editingFinished, this, &AttributeVector4box::OnChange);
}

void AttributeVector4box::Update()
{
    const auto *pVector = dynamic_cast<const AttributeInstance<Vector4> *>(m_pAttribute);
    if (!pVector)
        return;
    const Vector4 &v = pVector->Value();
    const float aValues[4] = {v.x, v.y, v.z, v.w};
    detail::ShowVectorComponents(m_aFields, aValues, 4);
}

void AttributeVector4box::OnChange()
{
    auto *pVector = Validate() ? dynamic_cast<AttributeInstance<Vector4> *>(EditedAttribute()) : nullptr;
    if (!pVector)
        return;
    const Vector4 &v = pVector->Value();
    // Preloaded with the stored components, so that one the read does not overwrite goes back
    // unchanged.
    float aValues[4] = {v.x, v.y, v.z, v.w};
    detail::ReadVectorComponents(m_aFields, aValues, 4);
    // The four components go back in a single call, so one finished edit sets the attribute once.
    pVector->SetValue(Vector4(aValues[0], aValues[1], aValues[2], aValues[3]), 0);
}

} // namespace kalvex
