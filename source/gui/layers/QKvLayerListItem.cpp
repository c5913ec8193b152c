#include "QKvLayerListItem.h"

#include <QtWidgets/QTreeWidget>

namespace {

/// The columns that keep an editor open for as long as the row exists: transparency,
/// visibility, lock and level.
constexpr int s_aPersistentEditorColumns[] = {1, 2, 3, 4};

} // namespace

QKvLayerListItem::QKvLayerListItem(QTreeWidget *pList, kalvex::Layer *pLayer, GUI::LayerList *pPanel,
                                   bool bUndoable)
    : QTreeWidgetItem(pList, QTreeWidgetItem::Type)
    , m_bUndoable(bUndoable)
{
    Initialize(pLayer, pPanel);
}

QKvLayerListItem::QKvLayerListItem(QTreeWidgetItem *pParentRow, kalvex::Layer *pLayer, GUI::LayerList *pPanel,
                                   bool bUndoable)
    : QTreeWidgetItem(pParentRow, QTreeWidgetItem::Type)
    , m_bUndoable(bUndoable)
{
    Initialize(pLayer, pPanel);
}

void QKvLayerListItem::Initialize(kalvex::Layer *pLayer, GUI::LayerList *pPanel)
{
    m_pLayer = pLayer;
    m_pPanel = pPanel;
    m_bBusy = false;
    // A row built under a parent that is in no list yet has no view to hold editors; it
    // stays without them rather than dereferencing a missing list.
    if (QTreeWidget *pList = treeWidget())
    {
        for (int iColumn : s_aPersistentEditorColumns)
            pList->openPersistentEditor(this, iColumn);
    }
    m_fPendingTransparency = s_fNoPendingTransparency;
}
