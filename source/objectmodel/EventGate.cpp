#include "EventGate.h"

#include "Node.h"

namespace kalvex {

void EventGate::StartEvent(NodeEventType eType)
{
    if (eType == etValueChanged && m_pOwner)
        m_pOwner->OnEvent(*this);
    Attribute::StartEvent(eType);
}

AttributeWidget *EventGate::CreateEditorWidget(QWidget *pParent, int iWidth)
{
    // The gate's own editor is not available yet: the generic text box stands in.
    return Attribute::CreateEditorWidget(pParent, iWidth);
}

} // namespace kalvex
