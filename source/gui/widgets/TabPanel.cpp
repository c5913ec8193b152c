/*
 * Moves tabs between panels by drag and drop. A middle press takes the page out of this panel and
 * runs the drag, with the text in the mime data and the page itself as the drag's source. Drops on
 * the panel append and drops on a tab of its bar insert there, both through the same insertion
 * method. If no panel takes the page, the dragging panel puts it back.
 */
#include "gui/widgets/TabPanel.h"

#include "gui/widgets/TabBar.h"
#include "gui/widgets/TabDragPayload.h"
#include "interaction/GUIInterface.h"

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QDropEvent>
#include <QtGui/QMouseEvent>

#include <utility>

namespace GUI {
namespace {

TabPanel::DragRunner &InstalledDragRunner()
{
    static TabPanel::DragRunner s_fRunner;
    return s_fRunner;
}

Qt::DropAction RunDrag(QDrag &cDrag)
{
    // An empty runner, the initial state, falls through to Qt's own drag loop.
    if (const TabPanel::DragRunner &fRunner = InstalledDragRunner())
        return fRunner(cDrag);
    return cDrag.exec(Qt::MoveAction);
}

// Tabs are dragged only while the controller records no held modifier key.
bool ModifiersHeld()
{
    const Interface *pInterface = Interface::Current();
    return pInterface && pInterface->RecordedModifiers() != 0;
}

} // namespace

TabPanel::TabPanel(QWidget *pParent, const QString &sName) : QTabWidget(pParent)
{
    setObjectName(sName);
    auto *pBar = new TabBar(this);
    pBar->setShape(QTabBar::RoundedNorth);
    // The bar must stay a TabBar, because dragging casts it without a check.
    setTabBar(pBar);
    setMinimumHeight(70);
    setAcceptDrops(true);
    connect(pBar, &TabBar::receivedDropEvent, this, &TabPanel::receivedDropEvent);
}

TabPanel::~TabPanel() = default;

TabPanel::DragRunner TabPanel::SetDragRunner(DragRunner fRunner)
{
    return std::exchange(InstalledDragRunner(), std::move(fRunner));
}

void TabPanel::mousePressEvent(QMouseEvent *pEvent)
{
    if (pEvent->button() == Qt::MiddleButton && !ModifiersHeld() && count() > 0)
        DragTab(pEvent->position().toPoint());
    QWidget::mousePressEvent(pEvent);
}

bool TabPanel::DragTab(const QPoint &cPosition)
{
    const auto *pBar = static_cast<const TabBar *>(tabBar());
    // The position is in the panel's coordinates, while the tab rectangles are in the bar's.
    const int iIndex = pBar->TabIndexAt(pBar->mapFrom(this, cPosition));
    QWidget *pPage = iIndex < 0 ? nullptr : widget(iIndex);
    if (!pPage)
        return false;
    const QString sText = tabText(iIndex);
    auto *pData = new QMimeData();
    pData->setData(QLatin1String(s_pTabDragMimeType), TabDragPayload(sText));
    // The page is the drag's source: the receiving panel takes it from the drop event.
    auto *pDrag = new QDrag(pPage);
    pDrag->setMimeData(pData);
    pDrag->setHotSpot(cPosition);
    // Read before the removal, which changes the current index.
    const bool bWasCurrent = iIndex == currentIndex();
    // Removing a tab does not delete its page. It leaves before the drag runs, so a drop back on
    // this panel counts indices without it.
    removeTab(iIndex);
    const Qt::DropAction eResult = RunDrag(*pDrag);
    if (eResult == Qt::MoveAction || eResult == Qt::CopyAction)
    {
        // With tabs A, B, C and B dragged while current, C moves to index 1 and becomes current;
        // this selects A instead.
        if (iIndex == currentIndex() && iIndex > 0)
            setCurrentIndex(iIndex - 1);
        return true;
    }
    // Nothing took the page: it comes back where it was, current again if it was.
    insertTab(iIndex, pPage, sText);
    if (bWasCurrent)
        setCurrentIndex(iIndex);
    return true;
}

void TabPanel::dragEnterEvent(QDragEnterEvent *pEvent)
{
    if (AcceptsTabDrag(*pEvent))
        pEvent->acceptProposedAction();
    else
        QWidget::dragEnterEvent(pEvent);
}

void TabPanel::dragMoveEvent(QDragMoveEvent *pEvent)
{
    QWidget::dragMoveEvent(pEvent);
}

void TabPanel::dragLeaveEvent(QDragLeaveEvent *pEvent)
{
    QWidget::dragLeaveEvent(pEvent);
}

void TabPanel::dropEvent(QDropEvent *pEvent)
{
    if (InsertDroppedTab(-1, pEvent->mimeData(), pEvent->source()))
        pEvent->acceptProposedAction();
    else
        QWidget::dropEvent(pEvent);
}

void TabPanel::receivedDropEvent(int iIndex, QDropEvent *pEvent)
{
    if (InsertDroppedTab(iIndex, pEvent->mimeData(), pEvent->source()))
        pEvent->acceptProposedAction();
}

bool TabPanel::InsertDroppedTab(int iIndex, const QMimeData *pData, QObject *pSource)
{
    const std::optional<QString> sText = ReadTabDragPayload(pData);
    auto *pPage = qobject_cast<QWidget *>(pSource);
    // Both are checked before any change, so a refused drop leaves the panel as it was.
    if (!sText || !pPage)
        return false;
    if (iIndex < 0)
    {
        addTab(pPage, *sText);
        return true;
    }
    const int iCurrent = currentIndex();
    insertTab(iIndex, pPage, *sText);
    // With tab 1 current, an insertion at 0 moves that page to 2, which is selected unless Qt has
    // already done so; an insertion at 2 moves nothing.
    if (iCurrent >= iIndex && currentIndex() != iCurrent + 1)
        setCurrentIndex(iCurrent + 1);
    return true;
}

} // namespace GUI
