#pragma once
/// \file AttributeEventbox.h
/// The editor of an event gate: a push button that triggers it.

#include "AttributeWidget.h"

#include <QtWidgets/QPushButton>

namespace kalvex {

class EventGate;

/// A push button labelled with the gate's name, centred in its row in place of the name label;
/// releasing it takes the keyboard focus and triggers the gate. An error raised by a listener
/// of the gate is reported to the user and the row stays usable. Thread-safety: GUI thread only.
class AttributeEventbox : public AttributeWidget
{
    Q_OBJECT

public:
    /// iWidth is not used: the button keeps its own width.
    AttributeEventbox(QWidget *pParent, int iWidth, EventGate *pGate);

    QPushButton *Button() const { return const_cast<QPushButton *>(&m_cButton); }

public slots:
    void OnAction();

private:
    QPushButton m_cButton;
};

} // namespace kalvex
