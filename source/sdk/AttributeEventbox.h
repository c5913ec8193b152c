#pragma once
/// \file AttributeEventbox.h
/// The editor of an event gate: a push button that triggers it.

#include "AttributeWidget.h"

class QPushButton;

namespace kalvex {

class EventGate;

/// A push button labelled with the gate's display name, centred in its row; releasing it
/// triggers the gate. An error raised by a listener of the gate is reported to the user.
class AttributeEventbox : public AttributeWidget
{
    Q_OBJECT

public:
    /// iWidth is not used: the button keeps its own width.
    AttributeEventbox(QWidget *pParent, int iWidth, EventGate &cGate);

    QPushButton *Button() const { return m_pButton; }

public slots:
    void OnAction();

private:
    QPushButton *m_pButton = nullptr;
};

} // namespace kalvex
