#pragma once
// A pointer move with a button held, delivered straight to a widget, for drag sequences between
// QTest's press and release.

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace kalvex::test {

inline void MoveWithButton(QWidget *pWidget, QPoint cPosition, Qt::MouseButton eButton = Qt::LeftButton)
{
    QMouseEvent cEvent(QEvent::MouseMove, QPointF(cPosition), QPointF(pWidget->mapToGlobal(cPosition)), Qt::NoButton,
                       eButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &cEvent);
}

} // namespace kalvex::test
