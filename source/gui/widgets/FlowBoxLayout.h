#pragma once
// A layout that fills a grid row by row, with as many columns as the rows that fit into the
// height need, so its width follows its height: the tray shelves.

#include "gui/widgets/LayoutItemList.h"

#include <QtWidgets/QBoxLayout>

/// The first item's height decides how many rows fit; items keep their size hints. Items
/// enter through `insertItem` only; the layout owns them, their widgets stay with their
/// parent. The box direction plays no part in the placement.
/// Thread-safety: GUI thread only.
class FlowBoxLayout : public QBoxLayout
{
public:
    FlowBoxLayout(QBoxLayout::Direction eDirection, QWidget *pParent, int iMargin, int iSpacing);

    /// Inserts the item at the index (clamped to the list) and takes it over.
    void insertItem(int iIndex, QLayoutItem *pItem);
    /// Takes the item out of the list without deleting it; nothing for an item not in it.
    void removeItem(QLayoutItem *pItem);
    /// The width the items need at the height: that of the widest full row.
    int widthForHeight(int iHeight) const;

    QLayoutItem *itemAt(int iIndex) const override;
    QLayoutItem *takeAt(int iIndex) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect &cRect) override;
    bool hasHeightForWidth() const override;

private:
    /// Places the items in the rectangle; when testing only measures, answering the widest
    /// full row's width.
    int Place(const QRect &cRect, bool bTest) const;

    LayoutItemList m_cItems;
};
