#pragma once
// The outliner-style list of one layer stack, with a menu button for its commands; the base
// of the lists that show a particular kind of stack.

#include "AttributePointer.h"
#include "LayerContainer.h"
#include "gui/dialogs/DialogChain.h"

class QAction;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class QShowEvent;
class QToolButton;
class QTreeWidgetItem;

namespace kalvex {
class Layer;
class TreeNode;
} // namespace kalvex

namespace GUI {

class Outliner;
class TextSlider;

/// Shows the layers of `m_pContainer` as outliner rows, the stack's last (topmost) layer
/// first, and offers "New Layer", "Delete Layer", a subclass's own entries and the "Columns"
/// submenu through the menu button. What the commands do is left to the hooks of a subclass;
/// the base is never made by itself. Every list joins the chain that starts at `s_pFirst`
/// (newest first, linked through `NextDialog`); a rebuild of a list rebuilds every older one.
/// The list rebuilds only when asked to, never on its own when the stack changes.
/// Thread-safety: GUI thread only.
class LayerList : public Dialog, public DialogChain<LayerList>
{
    Q_OBJECT

public:
    ~LayerList() override;

    /// `Rebuild(false)`.
    void Refresh() override;
    /// Clears the rows and lists the container's layers again, then rebuilds the next list
    /// of the chain with the same flag (the base does not use it otherwise). A list that is
    /// out of sight inside a shown window lists its rows when it is next shown instead.
    virtual void Rebuild(bool bFlag);
    /// A row bound to the node: the last child of the parent row, or the last top-level row.
    virtual QTreeWidgetItem *CreateItem(QTreeWidgetItem *pParent, kalvex::TreeNode *pNode);
    /// The row of the layer and, below it, of its children, the last child first.
    QTreeWidgetItem *AddLayerItem(QTreeWidgetItem *pParent, kalvex::Layer *pLayer);
    /// Runs the hook of the entry code: from 65535 on `OnAdd(code − 65535)`; otherwise the
    /// remainder by 256 picks the hook (0 add, 1 delete, 2 duplicate, 3 merge, 4 flatten,
    /// 5 mirror and 6 flip with code / 256, 7 import, 8 export); any other code runs nothing.
    void RunEntryCode(int iCode);

    /// The layer a row shows; null for a row bound to no layer.
    static kalvex::Layer *LayerOf(QTreeWidgetItem *pRow);
    /// The layer of the first selected row, or null.
    kalvex::Layer *SelectedLayer() const;

    Outliner *Tree() const { return m_pOutliner; }
    TextSlider *OpacitySlider() const { return m_pOpacitySlider; }
    QLabel *OpacityLabel() const { return m_pOpacityLabel; }
    QToolButton *MenuButton() const { return m_pMenuButton; }
    QHBoxLayout *SubclassStrip() const { return m_pSubclassStrip; }
    QGridLayout *ControlGrid() const { return m_pControlGrid; }
    bool Locked() const { return m_bLocked; }
    LayerList *NextList() const;

    /// The entry code of the first of a subclass's own add entries.
    static constexpr int s_iFirstAddCode = 65535;

    kalvex::AttributePointer<kalvex::LayerContainer> m_pContainer{this, QString()};

public slots:
    void aboutToQuit();
    void OnSetLock(bool bLock);
    void OnSetColumn(QAction *pAction);
    virtual void OnShowToggled();
    virtual void OnReparent(QTreeWidgetItem *pItem, QTreeWidgetItem *pParent, QTreeWidgetItem *pWhere);
    virtual void OnMove(QTreeWidgetItem *pItem, QTreeWidgetItem *pWhere, bool bBefore);
    virtual void OnSelect();
    virtual void OnAdd(int iIndex);
    void OnAdd();
    virtual void OnDelete();
    virtual void OnDuplicate();
    virtual void OnMerge();
    virtual void OnFlatten();
    virtual void OnMirror(int iAxis);
    virtual void OnFlip(int iAxis);
    virtual void OnImport();
    virtual void OnExport();
    virtual void OnSetChannel(int iChannel);
    virtual void OnSetOpacity(float fValue);

protected:
    LayerList(QWidget *pParent, const QString &sName);

    /// "New Layer" with code 0; a subclass offers its own entries instead.
    virtual void AddNewEntries(QMenu *pMenu);
    /// Entries after "Delete Layer"; none in the base.
    virtual void AddExtraEntries(QMenu *pMenu);
    /// The whole popup menu: the new entries, "Delete Layer", the extra entries, a separator
    /// and the "Columns" submenu.
    QMenu *BuildMenu();
    /// A press of any mouse button on the menu button opens the menu at the press.
    bool eventFilter(QObject *pObject, QEvent *pEvent) override;
    /// The stack's changes do not rebuild the list.
    void OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType) override;
    /// Lists the rows a rebuild left for later.
    void showEvent(QShowEvent *pEvent) override;

private:
    /// Clears the rows and lists the container's layers again.
    void ListRows();

    /// A rebuild came while the list was out of sight.
    bool m_bRowsOutOfDate = false;
    TextSlider *m_pOpacitySlider = nullptr;
    QLabel *m_pOpacityLabel = nullptr;
    QGridLayout *m_pControlGrid = nullptr;
    bool m_bLocked = false;
    QToolButton *m_pMenuButton = nullptr;
    Outliner *m_pOutliner = nullptr;
    QHBoxLayout *m_pSubclassStrip = nullptr;
};

} // namespace GUI
