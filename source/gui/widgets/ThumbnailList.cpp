#include "gui/widgets/ThumbnailList.h"

#include "gui/widgets/FlowLayout.h"
#include "gui/widgets/ThumbnailItem.h"

namespace GUI {

namespace {

bool IsKind(const ThumbnailItem *pItem, int iKind)
{
    return iKind == ThumbnailList::Any || pItem->isFolder() == (iKind == ThumbnailList::Folder);
}

} // namespace

ThumbnailList::ThumbnailList(QWidget *pParent) : QScrollArea(pParent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    m_pContainer = new QWidget(this);
    m_pLayout = new FlowLayout(nullptr, 0, -1);
    m_pContainer->setLayout(m_pLayout);
    setWidget(m_pContainer);
    m_pContainer->setGeometry(m_pContainer->x(), m_pContainer->y(), m_pContainer->width(), 200);
}

ThumbnailList::~ThumbnailList()
{
    clear();
}

void ThumbnailList::addItem(ThumbnailItem *pItem)
{
    if (pItem == nullptr)
        return;
    // The layout makes the item a child of the container; an item already a child of it
    // would first be searched for in the whole layout.
    m_pLayout->addWidget(pItem);
    connect(pItem, &ThumbnailItem::select, this, &ThumbnailList::itemSelected);
    if (!m_bFitDeferred)
        fitContainer();
    if (m_pLast != nullptr)
        m_pLast->setNext(pItem);
    pItem->setPrevious(m_pLast);
    m_pLast = pItem;
    // The layout shows the item with a visible container at the next turn of the event loop,
    // and with a hidden one when it shows; showing each at once costs a pass over its siblings.
}

void ThumbnailList::removeItem(ThumbnailItem *pItem)
{
    if (pItem == nullptr)
        return;
    ThumbnailItem *pPrevious = pItem->previous();
    ThumbnailItem *pNext = pItem->next();
    if (pPrevious != nullptr)
        pPrevious->setNext(pNext);
    if (pNext != nullptr)
        pNext->setPrevious(pPrevious);
    if (m_pLast == pItem)
        m_pLast = pPrevious;
    // A current item that goes leaves no selection behind, rather than a dangling pointer.
    if (m_pCurrent == pItem)
        m_pCurrent = nullptr;
    m_pLayout->removeWidget(pItem);
    delete pItem;
}

void ThumbnailList::clear()
{
    const QList<ThumbnailItem *> aItems = items();
    // The layout is emptied from its end first, so no item is searched for in it as it goes;
    // the items go from the end too, so each leaves its parent's child list without a shift.
    while (m_pLayout->count() > 0)
        delete m_pLayout->takeAt(m_pLayout->count() - 1);
    for (auto it = aItems.rbegin(); it != aItems.rend(); ++it)
        delete *it;
    m_pLayout->update();
    m_pCurrent = nullptr;
    m_pLast = nullptr;
}

void ThumbnailList::setFitDeferred(bool bDeferred)
{
    if (bDeferred == m_bFitDeferred)
        return;
    m_bFitDeferred = bDeferred;
    if (bDeferred)
    {
        // Items added to a shown container are shown one by one at the next turn of the event
        // loop, each with a layout pass over its siblings; a hidden container shows them all
        // at once when it shows again.
        m_bShowAfterDeferral = m_pContainer->isVisible();
        if (m_bShowAfterDeferral)
            m_pContainer->hide();
        return;
    }
    fitContainer();
    if (m_bShowAfterDeferral)
        m_pContainer->show();
    m_bShowAfterDeferral = false;
}

void ThumbnailList::fitContainer()
{
    fitContainer(width());
}

void ThumbnailList::fitContainer(int iWidth)
{
    m_pContainer->setFixedWidth(iWidth);
    m_pContainer->setFixedHeight(m_pLayout->heightForWidth(iWidth));
}

void ThumbnailList::resizeEvent(QResizeEvent *pEvent)
{
    QScrollArea::resizeEvent(pEvent);
    fitContainer(width());
}

ThumbnailItem *ThumbnailList::nextItem(ThumbnailItem *pFrom, int iKind) const
{
    for (ThumbnailItem *pItem = pFrom != nullptr ? pFrom->next() : nullptr; pItem != nullptr; pItem = pItem->next())
        if (IsKind(pItem, iKind))
            return pItem;
    return nullptr;
}

ThumbnailItem *ThumbnailList::previousItem(ThumbnailItem *pFrom, int iKind) const
{
    for (ThumbnailItem *pItem = pFrom != nullptr ? pFrom->previous() : nullptr; pItem != nullptr;
         pItem = pItem->previous())
        if (IsKind(pItem, iKind))
            return pItem;
    return nullptr;
}

ThumbnailItem *ThumbnailList::firstItem(int iKind) const
{
    for (ThumbnailItem *pItem : items())
        if (IsKind(pItem, iKind))
            return pItem;
    return nullptr;
}

ThumbnailItem *ThumbnailList::lastItem(int iKind) const
{
    const QList<ThumbnailItem *> aItems = items();
    for (auto it = aItems.rbegin(); it != aItems.rend(); ++it)
        if (IsKind(*it, iKind))
            return *it;
    return nullptr;
}

ThumbnailItem *ThumbnailList::itemByPath(const QString &sPath) const
{
    for (ThumbnailItem *pItem : items())
        if (pItem->path() == sPath)
            return pItem;
    return nullptr;
}

void ThumbnailList::itemSelected()
{
    auto *pSender = qobject_cast<ThumbnailItem *>(sender());
    if (pSender == nullptr || pSender == m_pCurrent)
        return;
    if (m_pCurrent != nullptr)
        m_pCurrent->setSelected(false);
    m_pCurrent = pSender;
}

QList<ThumbnailItem *> ThumbnailList::items() const
{
    return m_pContainer->findChildren<ThumbnailItem *>(Qt::FindDirectChildrenOnly);
}

} // namespace GUI
