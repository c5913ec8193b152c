// The scene list's tree and the choice of the menu its context menu opens.
#include "interaction/SceneInfoDialog.h"

#include "Camera.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Light.h"
#include "Material.h"
#include "NURBSCurve.h"
#include "Scene.h"
#include "interaction/SceneListMenus.h"
#include "mesh/Layer3D.h"
#include "objectmodel/InterfaceServices.h"
#include "render/ImagePlane.h"
#include "render/Stencil.h"
#include "scene/SelectionSet.h"

#include <QtCore/QVariant>
#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QTreeWidgetItemIterator>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace GUI {

// The first cast that succeeds decides, so for a class that is of two listed kinds the order of
// the tests picks the menu. Rebuild also uses the result as its filter: a node that gets None has
// no item in the tree.
SceneListMenu SceneListMenuOf(const kalvex::Node *pNode)
{
    if (!pNode)
        return SceneListMenu::None;
    if (dynamic_cast<const kalvex::Camera *>(pNode))
        return SceneListMenu::Camera;
    if (dynamic_cast<const kalvex::Light *>(pNode))
        return SceneListMenu::Light;
    if (dynamic_cast<const kalvex::Material *>(pNode))
        return SceneListMenu::Material;
    // Found out before the stencil test, which would otherwise claim the image plane and make the
    // branch below it unreachable.
    const bool bImagePlane = dynamic_cast<const kalvex::ImagePlane *>(pNode) != nullptr;
    if (!bImagePlane && dynamic_cast<const kalvex::Stencil *>(pNode))
        return SceneListMenu::Stencil;
    if (bImagePlane)
        return SceneListMenu::ImagePlane;
    if (dynamic_cast<const kalvex::SelectionSet *>(pNode))
        return SceneListMenu::SelectionSet;
    if (dynamic_cast<const Layer3D *>(pNode))
        return SceneListMenu::SculptLayer;
    if (dynamic_cast<const kalvex::Geometry *>(pNode))
        return SceneListMenu::Geometry;
    if (dynamic_cast<const kalvex::NURBSCurve *>(pNode))
        return SceneListMenu::Curve;
    return SceneListMenu::None;
}

// The switch has no default: a kind added to the enumeration needs its own case here, or the
// function would return true with no menu shown.
bool ShowSceneListMenu(kalvex::Node *pNode, const QPoint &cGlobalPosition)
{
    switch (SceneListMenuOf(pNode))
    {
    case SceneListMenu::None:
        return false;
    case SceneListMenu::Camera:
        ShowCameraMenu(pNode, cGlobalPosition);
        break;
    case SceneListMenu::Light:
        ShowLightMenu(pNode, cGlobalPosition);
        break;
    case SceneListMenu::Material:
        ShowMaterialMenu(pNode, cGlobalPosition);
        break;
    case SceneListMenu::Stencil:
        ShowStencilMenu(pNode, cGlobalPosition);
        break;
    case SceneListMenu::ImagePlane:
        ShowImagePlaneMenu(pNode, cGlobalPosition);
        break;
    case SceneListMenu::SelectionSet:
        ShowSelectionSetMenu(pNode, cGlobalPosition);
        break;
    case SceneListMenu::SculptLayer:
        ShowSculptLayerMenu(pNode, cGlobalPosition);
        break;
    case SceneListMenu::Geometry:
        // The cast cannot give null here, because SceneListMenuOf chose this case by the same
        // cast.
        kalvex::detail::InterfaceServices::Current().ShowContextMenu(dynamic_cast<kalvex::Geometry *>(pNode),
                                                                     cGlobalPosition, false);
        break;
    case SceneListMenu::Curve:
        ShowCurveMenu(pNode, cGlobalPosition);
        break;
    }
    return true;
}

SceneInfoDialog::SceneInfoDialog(QWidget *pParent) : QWidget(pParent), m_pTree(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("SceneInfoDialog"));
    m_pTree->setHeaderHidden(true);
    // Several items can be selected at once, yet the context menu acts on just one of them;
    // eventFilter picks which.
    m_pTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pTree);
    // The request reaches the viewport first when made with the mouse and the tree itself
    // when made with the keyboard.
    m_pTree->installEventFilter(this);
    m_pTree->viewport()->installEventFilter(this);
}

SceneInfoDialog::~SceneInfoDialog() = default;

void SceneInfoDialog::Rebuild()
{
    // Guards against a nested call, which would clear the tree while the loop below still holds
    // pointers to its items.
    if (m_bRebuilding)
        return;
    m_bRebuilding = true;
    // Deletes the old items, so a QTreeWidgetItem pointer kept from before a rebuild must not be
    // used after it.
    m_pTree->clear();
    if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
    {
        // Depth first with an explicit stack: sibling chains (layer stacks) can be long.
        std::vector<std::pair<kalvex::TreeNode *, QTreeWidgetItem *>> aPending;
        // A null parent item stands for the top level of the tree.
        for (kalvex::TreeNode *pChild = pScene->FirstChild(); pChild; pChild = pChild->NextSibling())
            aPending.emplace_back(pChild, nullptr);
        // The stack is popped from its back, so the children are reversed to come out in scene
        // order: A, B, C are stored as C, B, A and A is taken first.
        std::reverse(aPending.begin(), aPending.end());
        while (!aPending.empty())
        {
            // The pair is copied, so the names stay valid after the pop and while new entries are
            // added.
            auto [pNode, pParentItem] = aPending.back();
            aPending.pop_back();
            // A node without a menu hands its parent's item on to its children. With a listed node
            // A, an unlisted child B and a listed grandchild C, the item of C sits directly below
            // that of A.
            QTreeWidgetItem *pItem = pParentItem;
            if (SceneListMenuOf(pNode) != SceneListMenu::None)
            {
                pItem = pParentItem ? new QTreeWidgetItem(pParentItem) : new QTreeWidgetItem(m_pTree);
                pItem->setText(0, pNode->Name());
                pItem->setData(0, s_iNodeIDRole, pNode->ID());
            }
            // Marks where this node's children begin, so that the reversal below leaves the
            // siblings already waiting in their order.
            const std::size_t iFirst = aPending.size();
            for (kalvex::TreeNode *pChild = pNode->FirstChild(); pChild; pChild = pChild->NextSibling())
                aPending.emplace_back(pChild, pItem);
            std::reverse(aPending.begin() + std::ptrdiff_t(iFirst), aPending.end());
        }
        // Done once the items exist, as expanding has no effect on items added later.
        m_pTree->expandAll();
    }
    m_bRebuilding = false;
}

bool SceneInfoDialog::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    if (pEvent->type() != QEvent::ContextMenu || (pWatched != m_pTree && pWatched != m_pTree->viewport()))
        return QWidget::eventFilter(pWatched, pEvent);
    pEvent->accept();
    // The first selected item in the order the tree shows them.
    QTreeWidgetItemIterator it(m_pTree, QTreeWidgetItemIterator::Selected);
    // The iterator yields null when nothing is selected; the request is still consumed, with no
    // menu opened.
    if (*it)
        if (const QVariant cID = (*it)->data(0, s_iNodeIDRole); cID.isValid())
            ShowSceneListMenu(kalvex::Node::ByID(cID.toInt()), static_cast<QContextMenuEvent *>(pEvent)->globalPos());
    return true;
}

} // namespace GUI
