// The choice of the object list's context menu by the kind of the node.
#include "gui/dialogs/SceneInfoDialog.h"

#include "Camera.h"
#include "Geometry.h"
#include "Light.h"
#include "Material.h"
#include "NURBSCurve.h"
#include "interaction/SceneListMenus.h"
#include "mesh/Layer3D.h"
#include "objectmodel/InterfaceServices.h"
#include "render/ImagePlane.h"
#include "render/Stencil.h"
#include "scene/SelectionSet.h"

namespace GUI {

// Tests the node's dynamic type, one kind after another, and stops at the first match. A new kind
// that derives from one of these must be tested before its base, or the base's menu would be
// chosen for it.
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
    // Kept in a variable because two tests need it: it bars the stencil branch and then selects
    // the image plane's own menu.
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
    // Reached by a node of no listed kind, which callers treat in the same way as a null node.
    return SceneListMenu::None;
}

// Returns true once a menu function has been called, whatever the user then chose or even if the
// menu was dismissed.
bool ShowSceneListMenu(kalvex::Node *pNode, const QPoint &cGlobalPosition)
{
    switch (SceneListMenuOf(pNode))
    {
    // Covers the null node too, so the cases below can pass pNode on without a check of their own.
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
        // The interface takes a geometry, not a node, hence the cast; the same cast has already
        // succeeded in SceneListMenuOf.
        kalvex::detail::InterfaceServices::Current().ShowContextMenu(dynamic_cast<kalvex::Geometry *>(pNode),
                                                                     cGlobalPosition, false);
        break;
    case SceneListMenu::Curve:
        ShowCurveMenu(pNode, cGlobalPosition);
        break;
    }
    return true;
}

} // namespace GUI
