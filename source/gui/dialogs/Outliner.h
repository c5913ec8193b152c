#pragma once
// The outliner tree: one row per tree node, with toggle buttons for the node's visibility and
// lock beside its name.

#include "AttributePointer.h"
#include "Node.h"
#include "TreeNode.h"
#include "gui/widgets/QKvTreeWidget.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtWidgets/QItemDelegate>
#include <QtWidgets/QTreeWidgetItem>

namespace GUI {

/// The tree of an outliner. Column 0 holds the node's name, column 1 its visibility toggle and
/// column 2 its lock toggle; a user appends the titles of further columns to
/// `m_aExtraColumnTitles` before it calls `SetupColumns`, which shows the two toggles first.
/// Thread-safety: GUI thread only.
class Outliner : public QKvTreeWidget
{
    Q_OBJECT

public:
    explicit Outliner(QWidget *pParent = nullptr);
    ~Outliner() override;

    /// The header titles "Name", two empty ones and the extra titles; the toggles moved to the
    /// first two visual places and made 1.5 times as wide as the eye icon; one shown flag per
    /// extra column appended.
    void SetupColumns();
    /// Hides every extra column (tree column 3 + i) whose shown flag i is false, shows the others.
    void ApplyColumnVisibility();

    /// Opens the toggle editors of the item and of every row below it; null does nothing.
    void OpenEditors(QTreeWidgetItem *pItem);

    /// The edit value of the item's visibility (column 1) or lock (column 2); false for a
    /// null item.
    bool ItemVisible(QTreeWidgetItem *pItem) const;
    bool ItemLocked(QTreeWidgetItem *pItem) const;
    /// Writes the edit value through the model (so a row writes it to its node); nothing for
    /// a null item.
    void SetItemVisible(QTreeWidgetItem *pItem, bool bVisible);
    void SetItemLocked(QTreeWidgetItem *pItem, bool bLocked);
    /// Takes the item out of the tree (from the top level or from its parent), deletes it and
    /// repaints at once.
    void RemoveItem(QTreeWidgetItem *pItem);

    QStringList m_aExtraColumnTitles;
    QList<bool> m_aExtraColumnShown;

protected:
    /// The base moves the dragged rows; moving a row closes its editors, so every moved row
    /// gets them again.
    void dropEvent(QDropEvent *pEvent) override;

private:
    bool ItemFlag(QTreeWidgetItem *pItem, int iColumn) const;
    void SetItemFlag(QTreeWidgetItem *pItem, int iColumn, bool bOn);
};

/// One outliner row, live over the tree node it shows: column 0 reads and renames the node,
/// columns 1 and 2 show, hide, lock and unlock it (and redraw the 3D view), and a change the
/// node announces is read back into the toggles. A row bound to no node keeps the values
/// stored in it and writes to no node; a row whose node is destroyed lets go of it and is
/// such a row from then on. A blank name is never given to the node.
/// Thread-safety: GUI thread only.
class OutlinerItem : public QTreeWidgetItem, public virtual kalvex::Node
{
public:
    /// The last top-level row of the view.
    OutlinerItem(QTreeWidget *pView, kalvex::TreeNode *pNode);
    /// The last child of the parent row.
    OutlinerItem(QTreeWidgetItem *pParent, kalvex::TreeNode *pNode);
    ~OutlinerItem() override;

    /// Binds the row to the node: its visibility and lock become the edit values of columns 1
    /// and 2, whose editors stay open; column 0 gets the icon "Icons/object_<class>.png".
    void SetNode(kalvex::TreeNode *pNode);
    kalvex::TreeNode *BoundNode() const { return m_bNodeGone ? nullptr : m_pNode.Value(); }

    QVariant data(int iColumn, int iRole) const override;
    void setData(int iColumn, int iRole, const QVariant &cValue) override;

protected:
    void OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType) override;

private:
    void StoreFlags();
    void SetEditorsOpen(bool bOpen);

    kalvex::AttributePointer<kalvex::TreeNode> m_pNode{this, QStringLiteral("Node")};
    bool m_bNodeGone = false; ///< the node announced its destruction
    mutable QString m_sShownName; ///< the name column 0 showed last
};

/// The delegate of the outliner: checkable tool buttons in columns 1 (visibility) and 2
/// (lock) whose toggling writes the new value back into the row.
/// Thread-safety: GUI thread only.
class OutlinerDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit OutlinerDelegate(QObject *pParent = nullptr);
    ~OutlinerDelegate() override;

    QWidget *createEditor(QWidget *pParent, const QStyleOptionViewItem &cOption, const QModelIndex &cIndex) const override;
    void setEditorData(QWidget *pEditor, const QModelIndex &cIndex) const override;
    void setModelData(QWidget *pEditor, QAbstractItemModel *pModel, const QModelIndex &cIndex) const override;
    QSize sizeHint(const QStyleOptionViewItem &cOption, const QModelIndex &cIndex) const override;

protected:
    /// Hide events are consumed, so the buttons stay while the view lays itself out.
    bool eventFilter(QObject *pObject, QEvent *pEvent) override;

private slots:
    void emitCommitData();
    void slotVisibleButtonToggled(bool bOn);
    void slotLockedButtonToggled(bool bOn);
};

} // namespace GUI
