/*
 * Passes a value change to the owner's OnEvent before the base class handles it; other events go
 * straight to the base. The editor comes from an installed factory, or from the base class without
 * one.
 */
#include "EventGate.h"

#include "Node.h"
#include "objectmodel/AttributeEditorHook.h"

namespace kalvex {

namespace {
constinit detail::AttributeEditorFactory s_pGateEditor = nullptr;
} // namespace

void EventGate::StartEvent(NodeEventType eType)
{
    if (eType == etValueChanged && m_pOwner)
        m_pOwner->OnEvent(*this);
    Attribute::StartEvent(eType);
}

AttributeWidget *EventGate::CreateEditorWidget(QWidget *pParent, int iWidth)
{
    return s_pGateEditor ? s_pGateEditor(pParent, iWidth, *this) : Attribute::CreateEditorWidget(pParent, iWidth);
}

void detail::SetGateAttributeEditor(AttributeEditorFactory pFactory)
{
    s_pGateEditor = pFactory;
}

} // namespace kalvex
