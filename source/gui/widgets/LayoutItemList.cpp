/*
 * Owns layout items as raw pointers: what is still in the list at destruction is deleted, and an
 * item taken out is no longer deleted here.
 */
#include "gui/widgets/LayoutItemList.h"

#include <QtWidgets/QLayoutItem>

LayoutItemList::~LayoutItemList()
{
    while (!m_aItems.isEmpty())
        delete m_aItems.takeFirst();
}

QLayoutItem *LayoutItemList::At(int iIndex) const
{
    return iIndex >= 0 && iIndex < m_aItems.size() ? m_aItems[iIndex] : nullptr;
}

QLayoutItem *LayoutItemList::Take(int iIndex)
{
    return iIndex >= 0 && iIndex < m_aItems.size() ? m_aItems.takeAt(iIndex) : nullptr;
}

QSize LayoutItemList::MinimumSize(const QMargins &cMargins) const
{
    QSize cSize(-1, -1);
    for (const QLayoutItem *pItem : m_aItems)
        cSize = cSize.expandedTo(pItem->minimumSize());
    // Without items the −1 stays in the sum: margins of 4 all round give 7 × 7.
    return cSize + QSize(cMargins.left() + cMargins.right(), cMargins.top() + cMargins.bottom());
}
