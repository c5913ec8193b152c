#pragma once
// The object list: the scene's node tree in an outliner, whose selection selects the objects,
// whose click shows a node in the properties dialog and whose context menu opens the node's
// menu; a menu button chooses the classes that get rows of their own. Which menu a node gets
// is decided by its kind alone (`SceneListMenuOf`), so the choice is tested without a window.
// Thread-safety: GUI thread only.

#include "gui/dialogs/DialogChain.h"
#include "gui/dialogs/DialogFactory.h"
#include "gui/dialogs/Outliner.h"

#include <QtCore/QPoint>
#include <QtCore/QStringList>

class QToolButton;

namespace kalvex {
class Node;
}

namespace GUI {

/// The menu the object list opens on a node.
enum class SceneListMenu
{
    None,
    Camera,
    Light,
    Material,
    Stencil,
    ImagePlane,
    SelectionSet,
    SculptLayer,
    Geometry,
    Curve,
};

/// The first kind the node is of, tested in the order camera, light, material, stencil,
/// image plane, selection set, sculpt layer, geometry, NURBS curve. An image plane is a
/// stencil too; it gets its own menu, so the stencil test leaves image planes out.
SceneListMenu SceneListMenuOf(const kalvex::Node *pNode);

/// Opens the node's menu at the global position: the `Show…Menu` of its kind, or for a
/// geometry its object menu through the controller's `ShowContextMenu` (the plain form, as
/// the position is not over the 3D view). False, and nothing shown, for a null node or one
/// of no listed kind.
bool ShowSceneListMenu(kalvex::Node *pNode, const QPoint &cGlobalPosition);

/// The object list. All open lists form a chain, newest first; a rebuild asked of the head
/// runs through all of them. Rows are live over their nodes (see `OutlinerItem`), so a row
/// whose node went away since the last rebuild shows what it showed and acts on nothing.
class SceneInfoDialog : public Dialog, public DialogChain<SceneInfoDialog>
{
    Q_OBJECT

public:
    /// A row of any node: column 3 ("Information") shows the node's `TreeNode::Info`.
    class OutlinerItemSceneInfo : public OutlinerItem
    {
    public:
        OutlinerItemSceneInfo(QTreeWidget *pView, kalvex::TreeNode *pNode);
        OutlinerItemSceneInfo(QTreeWidgetItem *pParent, kalvex::TreeNode *pNode);
        QVariant data(int iColumn, int iRole) const override;
    };

    /// A row of a subdivision level: hiding it hides every face of the level's geometry as
    /// one undo step (showing it shows them again) before the level's own flag is written.
    class OutlinerItemSceneInfoLevel : public OutlinerItemSceneInfo
    {
    public:
        using OutlinerItemSceneInfo::OutlinerItemSceneInfo;
        void setData(int iColumn, int iRole, const QVariant &cValue) override;
    };

    /// A row of a geometry: hiding it hides the geometry's faces as one undo step before
    /// the geometry's own flag is written, and the row is selected exactly when the
    /// geometry's active level is.
    class OutlinerItemSceneInfoGeom : public OutlinerItemSceneInfo
    {
    public:
        OutlinerItemSceneInfoGeom(QTreeWidget *pView, kalvex::TreeNode *pNode);
        OutlinerItemSceneInfoGeom(QTreeWidgetItem *pParent, kalvex::TreeNode *pNode);
        void setData(int iColumn, int iRole, const QVariant &cValue) override;
        /// Selects the row when the geometry's active level is selected, else deselects it,
        /// without a selection signal of the list.
        void SyncSelection();

    protected:
        void OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType) override;
    };

    explicit SceneInfoDialog(QWidget *pParent = nullptr, const QString &sName = QStringLiteral("SceneInfoDialog"));
    ~SceneInfoDialog() override;

    Outliner *Tree() const { return m_pOutliner; }
    QToolButton *MenuButton() const { return m_pMenuButton; }

    /// Refills the list from the scene (only the scene row expanded) and passes the refresh
    /// on to the rest of the chain. Asked while a selection is being applied, the refill
    /// waits until that ends; the chain gets the refresh at once. Without a scene the list
    /// is emptied.
    void Refresh() override;
    /// Asks every open list to show a change of the scene's trees once the event loop comes
    /// round again: a node added or taken out (bStructure) refills the lists, a new name only
    /// repaints them. Changes asked before that are shown together; nothing without a list.
    static void RefreshLater(bool bStructure);
    /// A window of the main window at (100, 100), with minimise and maximise buttons.
    void ShowAsWindow() override;

    /// Lists the node below the parent row (a top-level row without one) and then its
    /// children below the row the node got: none for a node of a hidden class (nor for
    /// anything below it), the parent row for a node of a collapsed class. Returns that row.
    QTreeWidgetItem *AddNode(kalvex::TreeNode *pNode, QTreeWidgetItem *pParent);
    /// The row of the node's kind, as the last child of the parent or the last top-level row.
    OutlinerItem *CreateRow(kalvex::TreeNode *pNode, QTreeWidgetItem *pParent);

    /// Display names of the classes met while filling the list, sorted.
    QStringList SeenClasses() const;
    /// Display names of the classes whose nodes get no row of their own, sorted.
    QStringList CollapsedClasses() const;
    /// Display names of the classes never listed, nor anything below their nodes.
    static const QStringList &HiddenClasses();

    /// The dialog watches the outliner and the menu button: context menus, key forwarding
    /// to the controller and the class filter menu.
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;

    struct Factory : DialogFactory
    {
        QWidget *Create(const QString &sKind, QWidget *pParent, const QString &sName) const override;
    };

public slots:
    /// Applies the list's selection to the scene and the controller.
    void OnSelect();
    /// Shows the row's node in the first properties dialog.
    void OnItemClicked(QTreeWidgetItem *pItem, int iColumn);

protected slots:
    void OnTimer();

protected:
    void OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType) override;
    void closeEvent(QCloseEvent *pEvent) override;

private:
    void Refill();
    /// Selection of the first selected node: current node, active curve or light.
    void SelectFirst(kalvex::Node *pNode);
    /// Selection of every selected node: active levels and selection sets.
    void SelectEach(kalvex::Node *pNode);
    /// The node of the first entry of the list's selection, or null.
    kalvex::Node *FirstSelectedNode() const;
    void ShowNodeMenu(const QPoint &cGlobalPosition);
    void ShowFilterMenu(const QPoint &cGlobalPosition);

    QToolButton *m_pMenuButton;
    Outliner *m_pOutliner;
    QStringList m_aSeenClasses;
    QStringList m_aCollapsedClasses;
    bool m_bSelecting = false;
    bool m_bRebuilding = false;
    bool m_bRefillPending = false; ///< a refresh came while the selection was applied
};

} // namespace GUI
