/*
 * Sets a widget's cursor; a null widget is silently ignored.
 */
#include "gui/widgets/WidgetCursor.h"

#include <QtWidgets/QWidget>

namespace GUI {

void SetWidgetCursor(QWidget *pWidget, const QCursor &cCursor)
{
    if (pWidget)
        pWidget->setCursor(cCursor);
}

} // namespace GUI
