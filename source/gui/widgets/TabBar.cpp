#include "gui/widgets/TabBar.h"

#include "gui/widgets/TabDragPayload.h"

#include <QtGui/QDropEvent>

namespace GUI {

TabBar::TabBar(QWidget *pParent) : QTabBar(pParent)
{
    // Dropping onto a tab inserts at that tab's index, rather than appending as a drop on
    // the panel does.
    setAcceptDrops(true);
}

TabBar::~TabBar() = default;

int TabBar::TabIndexAt(const QPoint &cPosition) const
{
    for (int i = 0; i < count(); ++i)
        if (tabRect(i).contains(cPosition))
            return i;
    return -1;
}

void TabBar::mousePressEvent(QMouseEvent *pEvent)
{
    QTabBar::mousePressEvent(pEvent);
}

void TabBar::contextMenuEvent(QContextMenuEvent *pEvent)
{
    // Left unhandled, so the panel shows its menu.
    QWidget::contextMenuEvent(pEvent);
}

void TabBar::dragEnterEvent(QDragEnterEvent *pEvent)
{
    if (AcceptsTabDrag(*pEvent))
        pEvent->acceptProposedAction();
    else
        QWidget::dragEnterEvent(pEvent);
}

void TabBar::dragMoveEvent(QDragMoveEvent *pEvent)
{
    QWidget::dragMoveEvent(pEvent);
}

void TabBar::dragLeaveEvent(QDragLeaveEvent *pEvent)
{
    QWidget::dragLeaveEvent(pEvent);
}

void TabBar::dropEvent(QDropEvent *pEvent)
{
    const int iIndex = OffersTab(pEvent->mimeData()) ? TabIndexAt(pEvent->position().toPoint()) : -1;
    if (iIndex < 0)
    {
        QWidget::dropEvent(pEvent);
        return;
    }
    emit receivedDropEvent(iIndex, pEvent);
}

bool AcceptsTabDrag(const QDropEvent &cEvent)
{
    return OffersTab(cEvent.mimeData()) && cEvent.source();
}

} // namespace GUI
