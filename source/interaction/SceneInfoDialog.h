#pragma once
// The scene list: a tree of the scene's objects whose context menu opens the controller's
// menu for the node of the first selected item. Which menu a node gets is decided by its
// kind alone (`SceneListMenuOf`), so the choice is tested without a window.
// Thread-safety: GUI thread only.

#include <QtCore/QPoint>
#include <QtWidgets/QWidget>

class QTreeWidget;

namespace kalvex {
class Node;
}

namespace GUI {

/// The menu the scene list opens on a node.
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

/// The scene list. Each item stands for one node, held by its ID, so an item whose node
/// went away since the last rebuild opens nothing.
class SceneInfoDialog : public QWidget
{
    Q_OBJECT

public:
    /// The item data role that holds the node's ID.
    static constexpr int s_iNodeIDRole = Qt::UserRole;

    explicit SceneInfoDialog(QWidget *pParent = nullptr);
    ~SceneInfoDialog() override;

    QTreeWidget *Tree() const { return m_pTree; }

    /// Fills the tree from the current scene: every node that has a menu, below the nearest
    /// listed ancestor. Does nothing while a rebuild runs; without a scene the tree is empty.
    void Rebuild();

    /// A context-menu request on the tree opens the menu of the first selected item's node
    /// at the request's global position and is consumed; other events pass.
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;

private:
    QTreeWidget *m_pTree;
    bool m_bRebuilding = false;
};

} // namespace GUI
