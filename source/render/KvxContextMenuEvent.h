#pragma once
// The context-menu event the interaction code posts to the 3D view; the view opens menus
// only for this kind, never for Qt's own right-click events.

#include <QtGui/QContextMenuEvent>

namespace kalvex {

class KvxContextMenuEvent : public QContextMenuEvent
{
public:
    KvxContextMenuEvent(Reason eReason, const QPoint &cPosition, const QPoint &cGlobalPosition)
        : QContextMenuEvent(eReason, cPosition, cGlobalPosition)
    {
    }
};

} // namespace kalvex
