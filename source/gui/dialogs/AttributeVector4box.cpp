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
    for (int i = 0; i < 4; ++i)
        m_aFields[i].setText(detail::VectorComponentText(aValues[i]));
}

void AttributeVector4box::OnChange()
{
    auto *pVector = Validate() ? dynamic_cast<AttributeInstance<Vector4> *>(EditedAttribute()) : nullptr;
    if (!pVector)
        return;
    const Vector4 &v = pVector->Value();
    Vector4 cRead = v;
    cRead.x = detail::ReadVectorComponent(m_aFields[0].text(), v.x);
    cRead.y = detail::ReadVectorComponent(m_aFields[1].text(), v.y);
    cRead.z = detail::ReadVectorComponent(m_aFields[2].text(), v.z);
    cRead.w = detail::ReadVectorComponent(m_aFields[3].text(), v.w);
    pVector->SetValue(cRead, 0);
}

} // namespace kalvex
