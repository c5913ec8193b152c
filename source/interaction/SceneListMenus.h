#pragma once
// The pop-up menus the scene list opens on its objects (cameras, lights, materials, curves,
// selection sets, sculpt layers, stencils and image planes), the rename flows they share and
// the deletion of a material. Each menu is one function that builds its entries and one
// that carries out the chosen entry, so both run without a window; the `Show…` functions
// run the menu modally through the installed menu runner in between.
// Thread-safety: GUI thread only.

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QString>

#include "interaction/MaterialAssignment.h"

#include <functional>

namespace kalvex {
class Camera;
class Geometry;
class Light;
class Material;
class Node;
class NURBSCurve;
} // namespace kalvex

namespace kalvex::detail {
class InterfaceServices;
}

namespace GUI {

/// One entry of a pop-up menu: a text with the choice it stands for, or a separator
/// (empty text, choice 0).
struct MenuEntry
{
    QString m_sText;
    int m_iChoice = 0;
    bool m_bEnabled = true;
    QString m_sSubMenu; ///< the submenu the entry goes into; empty: the menu itself
    bool IsSeparator() const { return m_sText.isEmpty(); }
    bool operator==(const MenuEntry &) const = default;
};
using MenuEntries = QList<MenuEntry>;

/// What an entry of an object menu does; 0 is "nothing chosen".
enum ObjectMenuChoice
{
    omNone = 0,
    omLookThrough,
    omRename,
    omDelete,
    omProperties,
    omDuplicate,
};

/// The kinds of node the scene list opens a menu of this file on.
enum class ObjectMenuKind
{
    Camera,
    Light,
    Material,
    Curve,
    SelectionSet,
    SculptLayer,
    Stencil,
    ImagePlane,
};

/// The entries of the kind's menu for the node, in their order, with the disabled ones
/// ("Delete Camera" for the active camera, "Delete Light" for the only light, "Delete
/// Material" for the oldest material) marked.
MenuEntries ObjectMenuEntries(ObjectMenuKind eKind, kalvex::Node *pNode);
/// Carries out the chosen entry of the kind's menu on the node; 0, an unknown choice, a
/// null node or a disabled entry do nothing.
void CarryOutObjectMenu(ObjectMenuKind eKind, kalvex::Node *pNode, int iChoice);
/// Builds the menu, runs it at the global position and carries out the choice.
void ShowObjectMenu(ObjectMenuKind eKind, kalvex::Node *pNode, const QPoint &cGlobalPosition);

void ShowCameraMenu(kalvex::Node *pCamera, const QPoint &cGlobalPosition);
void ShowLightMenu(kalvex::Node *pLight, const QPoint &cGlobalPosition);
void ShowMaterialMenu(kalvex::Node *pMaterial, const QPoint &cGlobalPosition);
void ShowCurveMenu(kalvex::Node *pCurve, const QPoint &cGlobalPosition);
void ShowSelectionSetMenu(kalvex::Node *pSet, const QPoint &cGlobalPosition);
void ShowSculptLayerMenu(kalvex::Node *pLayer, const QPoint &cGlobalPosition);
void ShowStencilMenu(kalvex::Node *pStencil, const QPoint &cGlobalPosition);
void ShowImagePlaneMenu(kalvex::Node *pImagePlane, const QPoint &cGlobalPosition);

/// Action data of the plain object menu of a geometry; the material entries carry
/// `s_iNewMaterialData` or `s_iExistingMaterialData` plus their number.
enum GeometryMenuData
{
    gmEditMaterial = 1,
    gmRenameObject = 5,
    gmDeleteObject = 6,
    gmProperties = 7,
    gmUpload = 10,
};

/// The plain object menu of a geometry: the submenus "Assign New Material" and "Assign
/// Existing Material" (their entries name them in `m_sSubMenu`), "Edit Material", "Rename
/// Object", "Delete Object", "Properties" and, while the community window is available,
/// "Upload base mesh to Kalvex Community". outNewMaterials receives the classes the
/// new-material entries stand for.
MenuEntries GeometryMenuEntries(kalvex::Geometry *pGeometry, NewMaterialList &outNewMaterials);
/// Carries out the chosen entry of the geometry's plain menu; records no script line.
void CarryOutGeometryMenu(kalvex::Geometry *pGeometry, const NewMaterialList &cNewMaterials, int iChoice);
void ShowGeometryMenu(kalvex::Geometry *pGeometry, const QPoint &cGlobalPosition);
/// Deletes the geometry through an undoable operation, clears the cursor hits and
/// refreshes the scene list.
void DeleteGeometry(kalvex::Geometry *pGeometry);

/// Runs a pop-up menu modally at a global position and answers the chosen entry's choice
/// (0: closed without a choice). The built-in runner shows a `QMenu` over the main window
/// when widgets exist and answers 0 otherwise.
using EntryMenuRunner = std::function<int(const MenuEntries &aEntries, const QPoint &cGlobalPosition)>;
/// Installs the runner (empty: the built-in one) and returns the one installed before.
EntryMenuRunner SetEntryMenuRunner(EntryMenuRunner fRunner);
/// Runs the entries through the installed runner.
int RunEntryMenu(const MenuEntries &aEntries, const QPoint &cGlobalPosition);

/// False for a material name holding any of / \ ? * " | : < > or ending in a full stop.
bool IsValidMaterialName(const QString &sName);

/// Asks for a new name with the rename dialog, starting from sCurrent. True with a
/// non-empty accepted text in outName; false when cancelled or emptied.
bool AskNewName(const QString &sCurrent, QString &outName);

/// Renames the material through the rename dialog; a name the naming rule refuses shows the
/// error box and keeps the old one. The properties dialogs and the scene list are refreshed
/// in every case. True when the name changed.
bool RenameMaterial(kalvex::Material *pMaterial);
/// Renames the geometry through the rename dialog (no naming rule), then refreshes the
/// layer lists, the "Geometry" properties and the scene list in every case.
bool RenameGeometry(kalvex::Geometry *pGeometry);
/// Records "deletematerial", then deletes the material when no geometry of the scene uses
/// it (true); otherwise warns with the users' names and keeps it (false). Null: false,
/// nothing recorded.
bool DeleteMaterial(kalvex::Material *pMaterial);
/// Opens a floating properties panel for the node; without a main window (a test, or
/// before start-up ends) the interface services show its properties.
void ShowFloatingPanel(kalvex::Node *pNode);

} // namespace GUI
