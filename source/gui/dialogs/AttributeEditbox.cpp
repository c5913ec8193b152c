/*
 * Edits an attribute as one line of text, or only displays it when its name starts with an
 * exclamation mark. Update fills both the edit field and the read-only label, of which the
 * constructor puts just one in the layout.
 */
#include "AttributeEditbox.h"

namespace kalvex {

AttributeEditbox::AttributeEditbox(QWidget *pParent, int iWidth, Attribute *pAttribute)
    : AttributeWidget(pParent, iWidth, pAttribute), m_cEdit(this), m_cReadOnly(this)
{
    m_bReadOnly = pAttribute && pAttribute->Name().startsWith(QLatin1Char('!'));
    m_cEdit.setFixedHeight(m_iRowHeight);
    if (m_bReadOnly)
    {
        m_cEdit.hide();
        m_pValueLayout->addWidget(&m_cReadOnly);
        setFixedHeight(18);
    }
    else
    {
        m_cReadOnly.hide();
        m_pValueLayout->addWidget(&m_cEdit);
    }
    Update();
    connect(&m_cEdit, &QLineEdit::editingFinished, this, &AttributeEditbox::OnChange);
}

void AttributeEditbox::Update()
{
    if (!m_pAttribute)
        return;
    const QString sText = m_pAttribute->AsString(Attribute::tfLocalized);
    m_cEdit.setText(sText);
    // A text longer than the field shows its beginning, where the digits that matter are.
    m_cEdit.setCursorPosition(0);
    m_cReadOnly.setText(sText);
    if (m_pAttribute->Type() == Attribute::atNone)
        m_cEdit.hide();
}

void AttributeEditbox::OnChange()
{
    // Editing also finishes when the field merely loses focus, so an unchanged text must not count
    // as a change. Both sides use the localised form, which keeps the comparison like with like.
    if (!Validate() || m_cEdit.text() == m_pAttribute->AsString(Attribute::tfLocalized))
        return;
    m_pAttribute->SetFromString(m_cEdit.text(), Attribute::tfLocalized);
    // Announced after the value is set, so that listeners read the new one.
    m_pAttribute->StartEvent(etValueChanged);
    m_pAttribute->UpdateTargets();
}

} // namespace kalvex
