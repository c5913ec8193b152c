#pragma once
// The owned list of items of the flow layouts.

#include <QtCore/QList>
#include <QtCore/QMargins>
#include <QtCore/QSize>

class QLayoutItem;

/// Items in order, owned: deleted with the list from the front.
/// Thread-safety: GUI thread only.
class LayoutItemList
{
public:
    LayoutItemList() = default;
    LayoutItemList(const LayoutItemList &) = delete;
    LayoutItemList &operator=(const LayoutItemList &) = delete;
    ~LayoutItemList();

    /// The item at the index, or null for an index outside the list.
    QLayoutItem *At(int iIndex) const;
    /// Takes the item at the index out, or null for an index outside the list.
    QLayoutItem *Take(int iIndex);
    int Count() const { return int(m_aItems.size()); }
    const QList<QLayoutItem *> &Items() const { return m_aItems; }
    QList<QLayoutItem *> &Items() { return m_aItems; }
    /// The smallest size that holds every item's minimum size, plus the margins on both
    /// sides; −1 × −1 without items and margins.
    QSize MinimumSize(const QMargins &cMargins) const;

private:
    QList<QLayoutItem *> m_aItems;
};
