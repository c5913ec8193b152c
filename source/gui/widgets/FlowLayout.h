#pragma once
// A layout that lines its items up left to right and wraps to a new line at the right edge,
// so its height follows its width: the thumbnail lists.

#include "gui/widgets/LayoutItemList.h"

#include <QtWidgets/QLayout>

/// Items keep their size hints; spacing between items and lines is the layout's spacing. The
/// layout owns its items; their widgets stay with their parent.
/// Thread-safety: GUI thread only.
class FlowLayout : public QLayout
{
public:
    FlowLayout(QWidget *pParent, int iMargin, int iSpacing);

    void addItem(QLayoutItem *pItem) override;
    QLayoutItem *itemAt(int iIndex) const override;
    QLayoutItem *takeAt(int iIndex) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect &cRect) override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int iWidth) const override;

private:
    /// Places the items in the rectangle (only measures when testing); the height used.
    int Place(const QRect &cRect, bool bTest) const;

    LayoutItemList m_cItems;
};
