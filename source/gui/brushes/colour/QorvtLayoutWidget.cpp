/*
 * Adds each new widget child to the layout, if one is set; other children get only the base
 * handling.
 */
#include "gui/brushes/colour/QorvtLayoutWidget.h"

#include <QtCore/QChildEvent>
#include <QtWidgets/QLayout>

void QorvtLayoutWidget::childEvent(QChildEvent *pEvent)
{
    if (pEvent->type() == QEvent::ChildAdded && layout() && pEvent->child()->isWidgetType())
        layout()->addWidget(static_cast<QWidget *>(pEvent->child()));
    QWidget::childEvent(pEvent);
}
