#include "AttributeEventbox.h"

#include "Error.h"
#include "EventGate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

namespace kalvex {

AttributeEventbox::AttributeEventbox(QWidget *pParent, int, EventGate &cGate) : AttributeWidget(pParent, cGate)
{
    auto *pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    m_pButton = new QPushButton(cGate.Name(), this);
    m_pButton->setFixedHeight(20);
    m_pButton->setMinimumWidth(120);
    // Enter in a dialog must not trigger the gate.
    m_pButton->setDefault(false);
    m_pButton->setAutoDefault(false);
    pLayout->addStretch();
    pLayout->addWidget(m_pButton);
    pLayout->addStretch();
    setFixedHeight(22);
    connect(m_pButton, &QPushButton::released, this, &AttributeEventbox::OnAction);
}

void AttributeEventbox::OnAction()
{
    auto *pGate = dynamic_cast<EventGate *>(EditedAttribute());
    if (!pGate)
        return;
    m_pButton->setFocus(Qt::OtherFocusReason);
    try
    {
        pGate->Trigger();
    }
    catch (Error *pError)
    {
        pError->Report();
    }
}

} // namespace kalvex
