/*
 * Arranges items in rows whose number follows from the available height. The items live in the
 * class's own list, and the overridden access methods read that list instead of the one in
 * QBoxLayout. Place serves both measuring and arranging, so the two use the same row and column
 * counts.
 */
#include "gui/widgets/FlowBoxLayout.h"

#include <algorithm>

FlowBoxLayout::FlowBoxLayout(QBoxLayout::Direction eDirection, QWidget *pParent, int iMargin, int iSpacing)
    : QBoxLayout(eDirection, pParent)
{
    setContentsMargins(iMargin, iMargin, iMargin, iMargin);
    setSpacing(iSpacing);
}

void FlowBoxLayout::insertItem(int iIndex, QLayoutItem *pItem)
{
    // An index of −1 therefore inserts at the front, and one beyond the end appends.
    m_cItems.Items().insert(std::clamp(iIndex, 0, m_cItems.Count()), pItem);
}

void FlowBoxLayout::removeItem(QLayoutItem *pItem)
{
    // Only takes the pointer out of the list; the item is not deleted.
    m_cItems.Items().removeOne(pItem);
}

int FlowBoxLayout::widthForHeight(int iHeight) const
{
    return Place(QRect(0, 0, 0, iHeight), true);
}

QLayoutItem *FlowBoxLayout::itemAt(int iIndex) const
{
    return m_cItems.At(iIndex);
}

QLayoutItem *FlowBoxLayout::takeAt(int iIndex)
{
    return m_cItems.Take(iIndex);
}

int FlowBoxLayout::count() const
{
    return m_cItems.Count();
}

QSize FlowBoxLayout::sizeHint() const
{
    return minimumSize();
}

QSize FlowBoxLayout::minimumSize() const
{
    return m_cItems.MinimumSize(contentsMargins());
}

Qt::Orientations FlowBoxLayout::expandingDirections() const
{
    return {};
}

void FlowBoxLayout::setGeometry(const QRect &cRect)
{
    // Calls QLayout directly, because QBoxLayout's version would arrange the items by its own
    // rules.
    QLayout::setGeometry(cRect);
    Place(cRect, false);
}

bool FlowBoxLayout::hasHeightForWidth() const
{
    return false;
}

int FlowBoxLayout::Place(const QRect &cRect, bool bTest) const
{
    const QList<QLayoutItem *> &aItems = m_cItems.Items();
    if (aItems.isEmpty())
        return 0;
    const int iSpacing = spacing();
    // The first item's height stands for all rows, so the items should be equally high.
    const int iRowStep = aItems.first()->sizeHint().height() + iSpacing;
    // An item without height fills one row rather than dividing by nothing.
    const int iRows = iRowStep > 0 ? std::max((cRect.height() + iSpacing) / iRowStep, 1) : 1;
    const int iCount = int(aItems.size());
    // Rounds up. With height 100, spacing 4 and five items 32 high, the step is 36, (100 + 4) / 36
    // gives 2 rows and (5 + 1) / 2 gives 3 columns.
    const int iColumns = (iCount + iRows - 1) / iRows;

    int iWidest = 0;
    int iRowWidth = 0;
    int iColumn = 0;
    for (const QLayoutItem *pItem : aItems)
    {
        // The spacing is added after the last item of a row too: three items 32 wide with spacing
        // 4 count as 108.
        iRowWidth += pItem->sizeHint().width() + iSpacing;
        if (++iColumn == iColumns)
        {
            iWidest = std::max(iWidest, iRowWidth);
            iRowWidth = 0;
            iColumn = 0;
        }
    }
    // Measuring ends here, before an item is moved.
    if (bTest)
        return iWidest;

    int iX = cRect.x();
    int iY = cRect.y();
    iColumn = 0;
    for (QLayoutItem *pItem : aItems)
    {
        const QSize cSize = pItem->sizeHint();
        pItem->setGeometry(QRect(QPoint(iX, iY), cSize));
        iX += cSize.width() + iSpacing;
        if (++iColumn == iColumns)
        {
            iX = cRect.x();
            iY += cSize.height() + iSpacing;
            iColumn = 0;
        }
    }
    return 0;
}
