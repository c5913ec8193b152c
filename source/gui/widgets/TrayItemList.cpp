/*
 * Keeps the items in m_aItems and their buttons in the layout, and carries out the drags that
 * reorder them. The first entry of a drag takes the item out of m_aItems but leaves its button in
 * place. After that, either HandleDrop builds a new item from the payload and removes the old
 * button, or a DragItemIgnoreEvent puts the item back at m_iRestorePosition. In between, item and
 * button indexes can differ, so look a button up with ButtonOf, not by index.
 */
#include "gui/widgets/TrayItemList.h"

#include "gui/widgets/BookmarkItem.h"
#include "gui/widgets/DragItemIgnoreEvent.h"
#include "gui/widgets/FlowBoxLayout.h"
#include "gui/widgets/QTrayItem.h"
#include "gui/widgets/TrayDragPayload.h"
#include "gui/widgets/TrayDropPosition.h"
#include "gui/widgets/TrayItem.h"
#include "gui/widgets/TrayPicture.h"
#include "foundation/Interactivity.h"
#include "objectmodel/LoadTimeObjects.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryFile>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>

#include <algorithm>
#include <memory>

namespace GUI {
namespace {

/// A new bookmark picture holding the bytes of the file (none when it cannot be read); null
/// when no temporary file can be made.
QTemporaryFile *CopyOfPicture(const QString &sFileName)
{
    QFile cSource(sFileName);
    const QByteArray aBytes = cSource.open(QIODevice::ReadOnly) ? cSource.readAll() : QByteArray();
    // The raw pointer now belongs to the caller, who has to pass it on to an item.
    return NewBookmarkPicture(aBytes).release();
}

} // namespace

TrayItemList::TrayItemList(QWidget *pParent) : QWidget(pParent), m_pLayout(new FlowBoxLayout(QBoxLayout::LeftToRight, this, 0, 2))
{
    setAcceptDrops(true);
}

TrayItemList::~TrayItemList()
{
    RemoveAllWidgets();
}

QTrayItem *TrayItemList::InsertItem(TrayItem *pItem, int iPosition)
{
    // With three items, position 7 becomes 3 and −1 becomes 0.
    const int iAt = std::clamp(iPosition, 0, int(m_aItems.size()));
    m_aItems.insert(iAt, pItem);
    const TrayThumbnail cThumbnail = TrayPicture(pItem->ImagePath());
    // An item without a picture still needs a button to be picked or deleted: its file's name.
    const bool bPlaceholder = cThumbnail.m_eSource == TrayThumbnail::Source::None;
    // The item's own label wins; with an empty one, a picture "pics/leaf.png" that cannot be shown
    // gives the text "leaf.png".
    const QString sLabel = bPlaceholder && pItem->Label().isEmpty() ? QFileInfo(pItem->ImagePath()).fileName() : pItem->Label();
    auto *pButton = new QTrayItem(pItem->Name(), cThumbnail.m_cIcon, sLabel, pItem, nullptr, pItem->ToolTip());
    if (cThumbnail.m_eSource == TrayThumbnail::Source::File)
        if (QWidget *pMainWindow = kalvex::detail::MainWindow();
            pMainWindow && pMainWindow->metaObject()->indexOfSignal("HotkeysChanged(QString)") >= 0)
            connect(pMainWindow, SIGNAL(HotkeysChanged(QString)), pButton, SLOT(updateTooltips()));
    // The clamped index serves the layout too, which fits as long as items and buttons correspond
    // one to one.
    InsertWidget(iAt, pButton);
    emit insertNewItem(pButton);
    return pButton;
}

void TrayItemList::InsertWidget(int iPosition, QTrayItem *pButton)
{
    pButton->setParent(this);
    m_pLayout->insertItem(iPosition, new QWidgetItem(pButton));
    pButton->show();
    m_pLayout->update();
    // A hidden list is not fitted here; showEvent catches up when it appears.
    if (isVisible())
        FitToHeight(height());
}

void TrayItemList::RemoveWidget(QTrayItem *pButton)
{
    for (int i = 0; i < m_pLayout->count(); ++i)
        if (m_pLayout->itemAt(i)->widget() == pButton)
        {
            // Deletes just the layout's entry: a QWidgetItem does not own its widget, so the
            // button lives on.
            delete m_pLayout->takeAt(i);
            break;
        }
    // Without a parent the button is no longer deleted along with the list; whoever removed it
    // must see to that.
    pButton->setParent(nullptr);
    m_pLayout->update();
}

void TrayItemList::RemoveAllWidgets()
{
    // takeAt(0) brings the next entry to the front and returns null when none is left, which ends
    // the loop. m_aItems is not touched.
    while (QLayoutItem *pEntry = m_pLayout->takeAt(0))
    {
        delete pEntry->widget();
        delete pEntry;
    }
}

int TrayItemList::IndexOf(const TrayItem *pItem) const
{
    return int(m_aItems.indexOf(pItem));
}

QTrayItem *TrayItemList::ButtonOf(const TrayItem *pItem) const
{
    for (QTrayItem *pButton : Buttons())
        if (pButton->Item() == pItem)
            return pButton;
    return nullptr;
}

QList<QTrayItem *> TrayItemList::Buttons() const
{
    QList<QTrayItem *> aButtons;
    for (int i = 0; i < m_pLayout->count(); ++i)
        if (auto *pButton = qobject_cast<QTrayItem *>(m_pLayout->itemAt(i)->widget()))
            aButtons.append(pButton);
    return aButtons;
}

void TrayItemList::FitToHeight(int iHeight)
{
    setFixedHeight(iHeight);
    const QMargins cMargins = m_pLayout->contentsMargins();
    setFixedWidth(m_pLayout->widthForHeight(iHeight) + cMargins.left() + cMargins.right());
}

void TrayItemList::Delete(TrayItem *pItem)
{
    m_aItems.removeOne(pItem);
}

// childAt can return a widget deep inside a button, so the search climbs through the parents until
// it meets a button placed directly in this list. A null widget gives null.
QTrayItem *TrayItemList::ButtonAt(QWidget *pWidget) const
{
    for (; pWidget && pWidget != this; pWidget = pWidget->parentWidget())
        if (auto *pButton = qobject_cast<QTrayItem *>(pWidget); pButton && pButton->parentWidget() == this)
            return pButton;
    return nullptr;
}

void TrayItemList::customEvent(QEvent *pEvent)
{
    auto *pRestore = dynamic_cast<DragItemIgnoreEvent *>(pEvent);
    if (!pRestore || pEvent->type() != DragItemIgnoreEvent::s_eType)
        return;
    // An item that is still in the order is not inserted a second time. The saved position is cut
    // to the present size: 4 in a list of two items becomes 2.
    if (pRestore->Item() && IndexOf(pRestore->Item()) < 0)
        m_aItems.insert(m_iRestorePosition < 0 ? m_aItems.size() : std::min<qsizetype>(m_iRestorePosition, m_aItems.size()),
                        pRestore->Item());
    m_iRestorePosition = -1;
    m_pDragged = nullptr;
}

void TrayItemList::dragEnterEvent(QDragEnterEvent *pEvent)
{
    HandleDragEnter(pEvent, pEvent->source());
}

void TrayItemList::dropEvent(QDropEvent *pEvent)
{
    HandleDrop(pEvent, pEvent->source());
}

void TrayItemList::HandleDragEnter(QDragEnterEvent *pEvent, QObject *pSource)
{
    // A drag from another program has no source object and is turned down even if its format
    // matches.
    if (!pEvent->mimeData()->hasFormat(kalvex::detail::s_sTrayItemMimeType) || !pSource)
    {
        QWidget::dragEnterEvent(pEvent);
        return;
    }
    // The position is taken at the first entry only: entering again after leaving must not
    // forget where the item came from.
    if (auto *pButton = qobject_cast<QTrayItem *>(pSource); pButton && pButton != m_pDragged)
    {
        m_pDragged = pButton;
        // Must be read before Delete, after which it would be −1 and a restored item would land at
        // the end.
        m_iRestorePosition = IndexOf(pButton->Item());
        Delete(pButton->Item());
    }
    pEvent->acceptProposedAction();
}

void TrayItemList::HandleDrop(QDropEvent *pEvent, QObject *pSource)
{
    auto *pSourceButton = qobject_cast<QTrayItem *>(pSource);
    if (!pEvent->mimeData()->hasFormat(kalvex::detail::s_sTrayItemMimeType) || !pSourceButton ||
        pSourceButton->parentWidget() != this)
    {
        pEvent->ignore();
        return;
    }
    const QPoint cPoint = pEvent->position().toPoint();
    // Found before the source button is removed, while the point still meets the widgets the user
    // dropped on.
    QTrayItem *pUnder = ButtonAt(childAt(cPoint));
    if (pUnder == pSourceButton)
    {
        DragItemIgnoreEvent cRestore(pSourceButton->Item());
        // sendEvent runs customEvent at once, so the item is back in the order before the drop is
        // accepted, and the event can live on the stack.
        QCoreApplication::sendEvent(this, &cRestore);
        pEvent->setDropAction(Qt::MoveAction);
        pEvent->accept();
        return;
    }
    const TrayDragPayload cPayload = DecodeTrayDragPayload(pEvent->mimeData()->data(kalvex::detail::s_sTrayItemMimeType));
    QTemporaryFile *pPicture = nullptr;
    QString sImagePath = cPayload.m_sImagePath;
    if (!cPayload.m_sTemporaryFile.isEmpty())
    {
        // The new item needs a picture file of its own, because the old one is deleted together
        // with the old item.
        pPicture = CopyOfPicture(cPayload.m_sTemporaryFile);
        sImagePath = pPicture ? pPicture->fileName() : QString();
    }
    // A moved bookmark names the folder written before: it is re-created, not captured.
    std::unique_ptr<TrayItem> pCopy(cPayload.m_sKind == BookmarkItem::s_sType
                                        ? new BookmarkItem(cPayload.m_sName, sImagePath, pPicture)
                                        : CreateTrayItem(cPayload.m_sKind, cPayload.m_sName, sImagePath, pPicture, cPayload.m_sText));
    // Checked before the source is taken out, so a kind that cannot be made leaves the button
    // where it is.
    if (!pCopy)
    {
        pEvent->ignore();
        return;
    }
    pCopy->SetExtra(cPayload.m_sExtra);
    pCopy->SetLabelEdited(cPayload.m_bLabelEdited);
    // The source leaves the list; its button and item go when its drag has ended.
    Delete(pSourceButton->Item());
    RemoveWidget(pSourceButton);
    pSourceButton->hide();
    m_pDragged = nullptr;
    m_iRestorePosition = -1;
    // QLayout::update only schedules a new layout, so these rectangles are still the ones the user
    // saw.
    QList<QRect> aRects;
    int iUnder = -1;
    for (QTrayItem *pButton : Buttons())
    {
        if (pButton->isHidden())
            continue;
        if (pButton == pUnder)
            iUnder = int(aRects.size());
        aRects.append(pButton->geometry());
    }
    // Positions count without the source. In A, B, C, dropping A on the right half of C leaves B
    // and C; C has index 1, the result is 2, and the order becomes B, C, A.
    const int iPosition = TrayDropPosition(aRects, iUnder, cPoint, m_pLayout->spacing(), int(m_aItems.size()));
    InsertItem(pCopy.release(), iPosition);
    pEvent->acceptProposedAction();
}

void TrayItemList::resizeEvent(QResizeEvent *pEvent)
{
    QWidget::resizeEvent(pEvent);
    // Fixing the size can trigger another resize event; this ends once the size stays the same.
    FitToHeight(height());
}

void TrayItemList::showEvent(QShowEvent *pEvent)
{
    QWidget::showEvent(pEvent);
    FitToHeight(height());
}

} // namespace GUI
