#include "gui/dialogs/AttributeEditbox.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>

namespace kalvex {

AttributeEditbox::AttributeEditbox(QWidget *pParent, int iWidth, Attribute &cAttribute) : AttributeWidget(pParent, cAttribute)
{
    auto *pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    if (cAttribute.Type() == Attribute::atNone)
        return;
    m_pEdit = new QLineEdit(this);
    if (iWidth > 0)
        m_pEdit->setMinimumWidth(iWidth);
    pLayout->addWidget(m_pEdit);
    connect(m_pEdit, &QLineEdit::editingFinished, this, &AttributeEditbox::OnEditingFinished);
    Refresh();
}

void AttributeEditbox::Refresh()
{
    if (m_pEdit && EditedAttribute())
        m_pEdit->setText(EditedAttribute()->AsString(Attribute::tfLocalized));
}

void AttributeEditbox::OnEditingFinished()
{
    Attribute *pAttribute = EditedAttribute();
    if (!pAttribute || m_pEdit->text() == pAttribute->AsString(Attribute::tfLocalized))
        return;
    pAttribute->SetFromString(m_pEdit->text(), Attribute::tfLocalized);
    pAttribute->StartEvent(etValueChanged);
    pAttribute->UpdateTargets();
}

} // namespace kalvex
