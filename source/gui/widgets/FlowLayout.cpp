#include "gui/widgets/FlowLayout.h"

#include <algorithm>

FlowLayout::FlowLayout(QWidget *pParent, int iMargin, int iSpacing) : QLayout(pParent)
{
    setContentsMargins(iMargin, iMargin, iMargin, iMargin);
    setSpacing(iSpacing);
}

FlowLayout::~FlowLayout()
{
    while (!m_aItems.isEmpty())
        delete m_aItems.takeFirst();
}

void FlowLayout::addItem(QLayoutItem *pItem)
{
    m_aItems.append(pItem);
}

QLayoutItem *FlowLayout::itemAt(int iIndex) const
{
    return iIndex >= 0 && iIndex < m_aItems.size() ? m_aItems[iIndex] : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int iIndex)
{
    return iIndex >= 0 && iIndex < m_aItems.size() ? m_aItems.takeAt(iIndex) : nullptr;
}

int FlowLayout::count() const
{
    return int(m_aItems.size());
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

QSize FlowLayout::minimumSize() const
{
    return MinimumSizeOfItems(m_aItems, contentsMargins());
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

void FlowLayout::setGeometry(const QRect &cRect)
{
    QLayout::setGeometry(cRect);
    Place(cRect, false);
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int iWidth) const
{
    return Place(QRect(0, 0, iWidth, 0), true);
}

int FlowLayout::Place(const QRect &cRect, bool bTest) const
{
    const int iSpacing = spacing();
    int iX = cRect.x();
    int iY = cRect.y();
    int iLineHeight = 0;
    for (QLayoutItem *pItem : m_aItems)
    {
        const QSize cSize = pItem->sizeHint();
        int iNextX = iX + cSize.width() + iSpacing;
        // An item wider than the rectangle stays on an empty line.
        if (iNextX - iSpacing > cRect.right() && iLineHeight > 0)
        {
            iX = cRect.x();
            iY += iLineHeight + iSpacing;
            iNextX = iX + cSize.width() + iSpacing;
            iLineHeight = 0;
        }
        if (!bTest)
            pItem->setGeometry(QRect(QPoint(iX, iY), cSize));
        iX = iNextX;
        iLineHeight = std::max(iLineHeight, cSize.height());
    }
    return iY + iLineHeight - cRect.y();
}

QSize MinimumSizeOfItems(const QList<QLayoutItem *> &aItems, const QMargins &cMargins)
{
    QSize cSize(-1, -1);
    for (const QLayoutItem *pItem : aItems)
        cSize = cSize.expandedTo(pItem->minimumSize());
    return cSize + QSize(cMargins.left() + cMargins.right(), cMargins.top() + cMargins.bottom());
}
