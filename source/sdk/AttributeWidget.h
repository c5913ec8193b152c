#pragma once
/// \file AttributeWidget.h
/// The base of the editor widgets that property panels create for attributes.

#include "AttributeWatch.h"
#include "Node.h"

#include <QtWidgets/QWidget>

namespace kalvex {

/// A widget bound to one attribute. It is a node that owns a watch named "watch", connected
/// as a target of the edited attribute, so every event of the attribute reaches the widget's
/// OnNodeEvent, which refreshes what it shows. The attribute must outlive the widget or cut
/// the connection first (destroying the attribute does).
class AttributeWidget : public QWidget, public virtual Node
{
    Q_OBJECT

public:
    AttributeWidget(QWidget *pParent, Attribute &cAttribute);
    ~AttributeWidget() override;

    /// The edited attribute, or null once it went away.
    Attribute *EditedAttribute() const { return m_cWatch.Source(); }

    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    /// Shows the attribute's current value again.
    void Update() { Refresh(); }

protected:
    /// Shows the attribute's current value.
    virtual void Refresh() {}

    AttributeWatch m_cWatch{this, QStringLiteral("watch")};
};

} // namespace kalvex
