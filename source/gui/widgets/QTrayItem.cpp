/*
 * Shows one tray item as a button and handles the tool tip, upload menu and drag on it. Entering
 * the button starts a timer that shows the tool tip at the last pointer position, while the
 * platform's own tool tip events are swallowed in event(). A middle press packs the button's and
 * the item's data into a payload, blocks while the drag runs and passes the outcome to EndDrag.
 * m_pItem may be null, and the methods that use it allow for that.
 */
#include "gui/widgets/QTrayItem.h"

#include "WebBrowserPlugin.h"
#include "app/KvxLifeActivation.h"
#include "app/WindowPluginRegistry.h"
#include "gui/dialogs/MenuRunner.h"
#include "gui/widgets/DragItemIgnoreEvent.h"
#include "gui/widgets/StampItem.h"
#include "gui/widgets/StencilItem.h"
#include "gui/widgets/TrayDragPayload.h"
#include "gui/widgets/TrayItem.h"
#include "objectmodel/LoadTimeObjects.h"

#include <QtCore/QMimeData>
#include <QtCore/QTemporaryFile>
#include <QtCore/QTimer>
#include <QtGui/QDrag>
#include <QtGui/QHelpEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

namespace GUI {

QTrayItem::QTrayItem(const QString &sName, const QIcon &cIcon, const QString &sLabel, TrayItem *pItem, QWidget *pParent,
                     const QString &sToolTip)
    : QToolButton(pParent), m_pItem(pItem)
{
    setAutoRaise(true);
    setIcon(cIcon);
    setCheckable(true);
    if (!sLabel.isEmpty())
    {
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        setText(sLabel);
    }
    else
    {
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        setIconSize(QSize(40, 40));
    }
    if (QWidget *pIconWidget = pItem ? pItem->CreateIconWidget() : nullptr)
    {
        // setParent() hides a widget, so show() has to come after it. As a child, the icon widget
        // is deleted with the button.
        pIconWidget->setParent(this);
        pIconWidget->move(4, 4);
        pIconWidget->show();
    }
    setToolTip(sToolTip.isEmpty() ? sName : sToolTip);
    setObjectName(sName);
    setEnabled(true);
    // Without tracking, moves arrive only while a button is held, and the tool tip would appear
    // where the pointer entered.
    setMouseTracking(true);
    if (pItem && pItem->Kind() == QLatin1String("Tool"))
    {
        setContentsMargins(0, 0, 0, 0);
        setIconSize(QSize(40, 40));
        setMinimumSize(50, 65);
    }
    else
        setFixedSize(40, 40);
}

QTrayItem::~QTrayItem() = default;

TrayDragPayload QTrayItem::Payload() const
{
    TrayDragPayload cPayload;
    cPayload.m_sName = objectName();
    cPayload.m_sText = text();
    cPayload.m_bChecked = isChecked();
    // Without an item, the payload carries just the button's name, text and checked state.
    if (m_pItem)
    {
        cPayload.m_sKind = m_pItem->Kind();
        cPayload.m_sImagePath = m_pItem->ImagePath();
        if (QTemporaryFile *pFile = m_pItem->TemporaryFile())
            cPayload.m_sTemporaryFile = pFile->fileName();
        cPayload.m_sExtra = m_pItem->Extra();
        cPayload.m_bLabelEdited = m_pItem->IsLabelEdited();
    }
    return cPayload;
}

void QTrayItem::EndDrag(Qt::DropAction eAction)
{
    // Having no parent is the sign that the button was taken out of its list during the drag.
    if (!parentWidget())
    {
        // Made again where it was dropped: this button and its item are the old ones.
        delete m_pItem;
        m_pItem = nullptr;
        // EndDrag is called from this button's own mousePressEvent, so deleting it at once would
        // destroy the object while its handler still runs.
        deleteLater();
        return;
    }
    if (eAction == Qt::IgnoreAction)
    {
        DragItemIgnoreEvent cRestore(m_pItem);
        // sendEvent() returns only after the parent has handled the event, so an event on the
        // stack is enough, and the order is restored before the button shows.
        QCoreApplication::sendEvent(parentWidget(), &cRestore);
        show();
    }
}

bool QTrayItem::IsTooltipPending() const
{
    return m_pHoverTimer && m_pHoverTimer->isActive();
}

void QTrayItem::updateTooltips()
{
    if (!m_pItem)
        return;
    const QString sToolTip = m_pItem->ToolTip();
    if (!sToolTip.isEmpty())
        setToolTip(sToolTip);
}

void QTrayItem::showTooltip()
{
    QHelpEvent cHelp(QEvent::ToolTip, mapFromGlobal(m_cCursorPosition), m_cCursorPosition);
    // Calls the base class directly, because this class's event() would swallow the tool tip
    // event.
    QToolButton::event(&cHelp);
}

void QTrayItem::deleteSelf()
{
    emit itemDeleteSelf();
}

void QTrayItem::renameSelf()
{
    emit itemRenameSelf();
}

void QTrayItem::upload()
{
    if (m_pItem)
        UploadTrayItem(*m_pItem);
}

void UploadTrayItem(const TrayItem &cItem)
{
    if (cItem.Kind() == StampItem::s_sType)
        kalvex::detail::OnActivateKvxLifeAndUploadFiles({cItem.Name()}, kalvex::WebBrowserPlugin::ftStamp);
    else if (cItem.Kind() == StencilItem::s_sType)
        kalvex::detail::OnActivateKvxLifeAndUploadFiles({cItem.Name()}, kalvex::WebBrowserPlugin::ftStencil);
}

void QTrayItem::mousePressEvent(QMouseEvent *pEvent)
{
    if (pEvent->button() != Qt::MiddleButton)
    {
        QToolButton::mousePressEvent(pEvent);
        return;
    }
    auto *pData = new QMimeData();
    pData->setData(kalvex::detail::s_sTrayItemMimeType, EncodeTrayDragPayload(Payload()));
    auto *pDrag = new QDrag(this);
    pDrag->setMimeData(pData);
    // The press position as hot spot keeps the picture under the pointer just as the button was
    // when grabbed.
    pDrag->setHotSpot(pEvent->position().toPoint());
    pDrag->setPixmap(grab());
    EndDrag(pDrag->exec(Qt::CopyAction | Qt::MoveAction));
}

void QTrayItem::mouseMoveEvent(QMouseEvent *pEvent)
{
    m_cCursorPosition = pEvent->globalPosition().toPoint();
    QToolButton::mouseMoveEvent(pEvent);
}

void QTrayItem::enterEvent(QEnterEvent *pEvent)
{
    m_cCursorPosition = pEvent->globalPosition().toPoint();
    // Each entry gets a fresh single-shot timer, and leaveEvent destroys it, which cancels a tool
    // tip that is still due.
    m_pHoverTimer = std::make_unique<QTimer>();
    m_pHoverTimer->setSingleShot(true);
    connect(m_pHoverTimer.get(), &QTimer::timeout, this, &QTrayItem::showTooltip);
    m_pHoverTimer->start(1000);
    QToolButton::enterEvent(pEvent);
}

void QTrayItem::leaveEvent(QEvent *pEvent)
{
    m_pHoverTimer.reset();
    QToolButton::leaveEvent(pEvent);
}

void QTrayItem::contextMenuEvent(QContextMenuEvent *pEvent)
{
    if (!m_pItem || !kalvex::detail::IsKvxLifeAvailable())
        return;
    // The same two kinds are told apart in UploadTrayItem; another kind to upload has to be added
    // in both places.
    if (m_pItem->Kind() != StampItem::s_sType && m_pItem->Kind() != StencilItem::s_sType)
        return;
    QMenu cMenu(this);
    QAction *pUpload = cMenu.addAction(tr("Upload to Kalvex Community"));
    if (RunMenu(cMenu, pEvent->globalPos()) == pUpload)
        upload();
}

bool QTrayItem::event(QEvent *pEvent)
{
    // The tool tip comes from the hover timer alone.
    if (pEvent->type() == QEvent::ToolTip)
        return true;
    return QToolButton::event(pEvent);
}

} // namespace GUI
