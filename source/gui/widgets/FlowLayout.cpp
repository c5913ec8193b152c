/*
 * Lines the items up left to right at their size hints and wraps at the right edge, with one
 * routine, `Place`, both moving and measuring them. `setGeometry` runs it to move the items,
 * `heightForWidth` to learn the height, so both follow the same wrapping.
 */
#include "gui/widgets/FlowLayout.h"

#include <algorithm>

FlowLayout::FlowLayout(QWidget *pParent, int iMargin, int iSpacing) : QLayout(pParent)
{
    setContentsMargins(iMargin, iMargin, iMargin, iMargin);
    setSpacing(iSpacing);
}

void FlowLayout::addItem(QLayoutItem *pItem)
{
    m_cItems.Items().append(pItem);
}

QLayoutItem *FlowLayout::itemAt(int iIndex) const
{
    return m_cItems.At(iIndex);
}

QLayoutItem *FlowLayout::takeAt(int iIndex)
{
    return m_cItems.Take(iIndex);
}

int FlowLayout::count() const
{
    return m_cItems.Count();
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

QSize FlowLayout::minimumSize() const
{
    return m_cItems.MinimumSize(contentsMargins());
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
    // The measuring run needs no real height: wrapping looks at the right edge alone.
    return Place(QRect(0, 0, iWidth, 0), true);
}

int FlowLayout::Place(const QRect &cRect, bool bTest) const
{
    const int iSpacing = spacing();
    int iX = cRect.x();
    int iY = cRect.y();
    // Zero also marks a line that holds nothing yet, which the wrap test relies on.
    int iLineHeight = 0;
    for (QLayoutItem *pItem : m_cItems.Items())
    {
        const QSize cSize = pItem->sizeHint();
        // With spacing 4 and width 100, three items of 40 × 20 start at x 0, 44 and, since 88 + 40
        // passes the edge, 0 again at y 24; the height is 44.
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
