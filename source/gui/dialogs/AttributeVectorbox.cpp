/*
 * Edits a three-component vector in three line edits on a row of fixed height, with `Update`
 * filling the fields from the attribute and `OnChange` writing them back after a finished edit.
 */
#include "AttributeVectorbox.h"

#include "AttributeInstance.h"
#include "gui/dialogs/VectorComponentText.h"

#include <QtGui/QFontMetrics>

namespace kalvex {

AttributeVectorbox::AttributeVectorbox(QWidget *pParent, int iWidth, AttributeInstance<Vector> *pAttribute)
    : AttributeWidget(pParent, iWidth, pAttribute)
{
    // Measured in the field's own font, so the minimum follows the font size; the fields can still
    // grow wider.
    const int iFieldWidth = QFontMetrics(m_aFields[0].font()).horizontalAdvance(QStringLiteral("00000.000"));
    for (QLineEdit &cField : m_aFields)
    {
        cField.setMinimumWidth(iFieldWidth);
        m_pValueLayout->addWidget(&cField);
    }
    // The base constructor has already set the row height.
    setFixedHeight(m_iRowHeight);
    Update();
    for (QLineEdit &cField : m_aFields)
        connect(&cField, &QLineEdit::editingFinished, this, &AttributeVectorbox::OnChange);
}

void AttributeVectorbox::Update()
{
    const auto *pVector = dynamic_cast<const AttributeInstance<Vector> *>(m_pAttribute);
    if (!pVector)
        return;
    const Vector &v = pVector->Value();
    const float aValues[3] = {v.x, v.y, v.z};
    detail::ShowVectorComponents(m_aFields, aValues, 3);
}

void AttributeVectorbox::OnChange()
{
    auto *pVector = Validate() ? dynamic_cast<AttributeInstance<Vector> *>(EditedAttribute()) : nullptr;
    if (!pVector)
        return;
    const Vector &v = pVector->Value();
    // Starts from the stored vector, so a component the read leaves alone keeps its value.
    float aValues[3] = {v.x, v.y, v.z};
    detail::ReadVectorComponents(m_aFields, aValues, 3);
    pVector->SetValue(Vector(aValues[0], aValues[1], aValues[2]), 0);
}

} // namespace kalvex
