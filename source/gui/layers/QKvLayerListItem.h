#pragma once
// One row of a layer list: a layer with its live editors.

#include <QtWidgets/QTreeWidgetItem>

namespace kalvex {
class Layer;
}

namespace GUI {
class LayerList;
}

/// A row of a `QKvLayerList` that shows one layer (or none). As soon as the row is built it opens
/// the persistent editors of columns 1 to 4 (transparency slider, visibility and lock buttons,
/// level label), so they show without a click; the name in column 0 is edited on demand only.
/// A row is busy while a change from its editors is applied; a transparency that arrives
/// meanwhile waits in the pending field (`s_fNoPendingTransparency` when none waits).
/// Thread-safety: GUI thread only.
class QKvLayerListItem : public QTreeWidgetItem
{
public:
    /// The pending transparency that means "none waits".
    static constexpr float s_fNoPendingTransparency = -99999.0f;

    /// A top-level row of the list.
    QKvLayerListItem(QTreeWidget *pList, kalvex::Layer *pLayer, GUI::LayerList *pPanel, bool bUndoable);
    /// A child row; the parent row must already be in a list for the editors to open.
    QKvLayerListItem(QTreeWidgetItem *pParentRow, kalvex::Layer *pLayer, GUI::LayerList *pPanel, bool bUndoable);

    kalvex::Layer *Layer() const { return m_pLayer; }
    GUI::LayerList *Panel() const { return m_pPanel; }
    bool Undoable() const { return m_bUndoable; }
    bool Busy() const { return m_bBusy; }
    float PendingTransparency() const { return m_fPendingTransparency; }

private:
    /// The set-up that both constructors end with: stores the layer and panel, and opens the
    /// row's persistent editors through the list's delegate.
    void Initialize(kalvex::Layer *pLayer, GUI::LayerList *pPanel);

    kalvex::Layer *m_pLayer = nullptr;  // may be null
    bool m_bUndoable = false;            // editors change the layer through undoable operations
    GUI::LayerList *m_pPanel = nullptr;  // the layer panel that owns the row
    bool m_bBusy = false;                // set while an editor's change is applied
    float m_fPendingTransparency = s_fNoPendingTransparency;
};
