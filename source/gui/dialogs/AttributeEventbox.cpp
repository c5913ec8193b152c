/*
 * Shows an event gate as a centred push button that triggers the gate when released. The name
 * label is hidden because the button bears the gate's name.
 */
#include "AttributeEventbox.h"

#include "Error.h"
#include "EventGate.h"

namespace kalvex {

AttributeEventbox::AttributeEventbox(QWidget *pParent, int iWidth, EventGate *pGate)
    : AttributeWidget(pParent, iWidth, pGate), m_cButton(this)
{
    if (pGate)
        m_cButton.setText(pGate->Name());
    m_cButton.setFixedHeight(20);
    m_cButton.setMinimumWidth(120);
    // Enter in a dialog must not trigger the gate.
    m_cButton.setDefault(false);
    m_cButton.setAutoDefault(false);
    m_pValueLayout->addStretch();
    m_pValueLayout->addWidget(&m_cButton);
    m_pValueLayout->addStretch();
    m_pContentLayout->insertStretch(0);
    m_cLabel.hide();
    connect(&m_cButton, &QPushButton::released, this, &AttributeEventbox::OnAction);
    setFixedHeight(22);
}

void AttributeEventbox::OnAction()
{
    auto *pGate = Validate() ? dynamic_cast<EventGate *>(EditedAttribute()) : nullptr;
    if (!pGate)
        return;
    // A text field that loses the focus here finishes its editing first, so its value is written
    // before the gate runs.
    m_cButton.setFocus(Qt::OtherFocusReason);
    try
    {
        pGate->Trigger();
    }
    catch (Error *pError)
    {
        pError->Report(QString());
    }
}

} // namespace kalvex
