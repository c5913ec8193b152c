#pragma once
// The pointer's picture over a widget.

#include <QtGui/QCursor>

class QWidget;

namespace GUI {

/// Shows the cursor over the widget (and its children without one of their own).
void SetWidgetCursor(QWidget *pWidget, const QCursor &cCursor);

} // namespace GUI
