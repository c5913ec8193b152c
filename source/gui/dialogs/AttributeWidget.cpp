#include "AttributeWidget.h"

namespace kalvex {

AttributeWidget::AttributeWidget(QWidget *pParent, Attribute &cAttribute) : QWidget(pParent)
{
    m_cWatch.Connect(cAttribute);
}

AttributeWidget::~AttributeWidget() = default;

void AttributeWidget::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (&cAttribute == &m_cWatch && eType == etValueChanged)
        Refresh();
}

} // namespace kalvex
