#pragma once
/// \file EventGate.h
/// The publish/subscribe attribute of the object model.

#include "AttributeInstance.h"

namespace kalvex {

/// An integer attribute that counts its triggers and calls its owner's `Node::OnEvent`
/// whenever its value changes not silently. A subscriber connects a gate of its own to the
/// publisher's gate; triggering the publisher fires every connected gate first (depth
/// first), then the publisher's own owner. A listener that re-triggers the gate it hears
/// recurses without bound.
class EventGate : public AttributeInstance<int>
{
public:
    EventGate(Node *pOwner, const QString &sID) : AttributeInstance<int>(pOwner, sID) {}

    /// Adds 1 to the counter, not silently, which fires the gate.
    void Trigger() { SetValue(m_tValue + 1, 0); }
    /// Makes this gate a target of the publisher's gate.
    void Connect(EventGate &cSource) { cSource.AddTarget(*this); }

    void StartEvent(NodeEventType eType) override;
    AttributeWidget *CreateEditorWidget(QWidget *pParent, int iWidth) override;

    bool operator==(const EventGate &cOther) const { return this == &cOther; }
    bool operator!=(const EventGate &cOther) const { return this != &cOther; }
    /// Takes the other's counter silently: this owner hears nothing, connected gates fire.
    EventGate &operator=(const EventGate &cOther)
    {
        SetValue(cOther.m_tValue, tfSilent);
        return *this;
    }
    using AttributeInstance<int>::operator=;
};

} // namespace kalvex
