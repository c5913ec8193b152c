#include "QKvLayerList.h"

#include "QLayerListDelegate.h"

#include <QtWidgets/QHeaderView>

QKvLayerList::QKvLayerList(QWidget *pParent)
    : QKvTreeWidget(pParent)
    , m_pDelegate(new QLayerListDelegate(this))
{
    setColumnCount(5);
    setHeaderLabels({tr("Name"), tr("Transparency"), QString(), QString(), tr("Lvl")});
    const int aShownOrder[] = {2, 3, 4, 0, 1};
    QHeaderView *pHeader = header();
    for (int iVisual = 0; iVisual < int(std::size(aShownOrder)); ++iVisual)
        pHeader->moveSection(pHeader->visualIndex(aShownOrder[iVisual]), iVisual);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);

    setItemDelegate(m_pDelegate);
    connect(m_pDelegate, &QAbstractItemDelegate::commitData, this, &QKvLayerList::slotEditingFinished);

    QStyleOptionViewItem cOption;
    initViewItemOption(&cOption);
    const int iButtonWidth = m_pDelegate->sizeHint(cOption, rootIndex()).height();
    for (int iColumn = 2; iColumn <= 4; ++iColumn)
        setColumnWidth(iColumn, iButtonWidth);
}

QKvLayerList::~QKvLayerList() = default;

int QKvLayerList::ItemRow(QTreeWidgetItem *pItem) const
{
    // The model answers with a row among the item's own siblings whatever list holds them, so
    // an item of another list is refused here.
    if (!pItem || pItem->treeWidget() != this)
        return -1;
    return indexFromItem(pItem, 0).row();
}

void QKvLayerList::slotEditingFinished(QWidget *)
{
    // The view itself writes the editor's value into its row (its commitData slot runs the
    // delegate's setModelData); the list has nothing to add to that.
}
