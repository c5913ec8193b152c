#pragma once
// The object menu of one geometry as the 3D view and the hot box open it: a marking menu
// built from the templates "Geometry" (or "PtexPreview" during the per-face preview) whose
// chosen item is carried out here and then run as a named function. Over anything but the
// 3D view, and without a request for the marking menu, the plain pop-up of the scene list
// opens instead (`ShowGeometryMenu`). Preparing the menu and carrying out a choice are
// functions of their own, so that both run without a window; the controller's
// `ShowContextMenu` shows the menu in between.
// Thread-safety: GUI thread only.

#include "interaction/MaterialAssignment.h"

#include <QtCore/QPoint>
#include <QtCore/QString>

namespace kalvex {
class Geometry;
}

namespace GUI {

class Interface;
class MarkingMenuInstance;

/// Whether the object menu opens as a marking menu: when the deepest widget of the main
/// window under the global position is a 3D view, or when bRadialRequest asks for it.
bool UsesRadialMenu(const QPoint &cGlobalPosition, bool bRadialRequest);
/// The template of the geometry's marking menu: "PtexPreview" while its lowest level is in
/// the per-face preview (status 1), "Geometry" otherwise (also for no geometry).
QString RadialMenuTemplate(const kalvex::Geometry *pGeometry);
/// Sets the check marks of the menu's checkable items to the states their named functions
/// answer; for a geometry with an active level that is not in the per-face preview, adds
/// the new- and existing-material items and shows the transfer item only for a geometry
/// painted per face. Answers the classes of the new-material items that were added.
NewMaterialList PrepareRadialMenu(Interface &cInterface, MarkingMenuInstance &cMenu, kalvex::Geometry *pGeometry);
/// Carries out the chosen item's own effect on the geometry (none without a geometry or an
/// active level, or for a name this menu does not know). False when the handling was cut
/// short: an error box, a cancelled dialog or a failed upload.
bool HandleRadialChoice(kalvex::Geometry *pGeometry, const NewMaterialList &cNewMaterials, const QString &sName);
/// `HandleRadialChoice`, then, unless it was cut short and for a non-empty name, records
/// the line `menucommand "<name>"` and runs the named function of that name.
void CarryOutRadialChoice(Interface &cInterface, kalvex::Geometry *pGeometry, const NewMaterialList &cNewMaterials,
                          const QString &sName);

/// Exports the geometry's active level into a file asked for, with the export options
/// dialog; false when a dialog was cancelled or the export failed.
bool ExportActiveLevel(kalvex::Geometry *pGeometry);
/// Asks the per-face painting controller to move the geometry's per-face paint onto its
/// UVs; false after the error box when the active level has no UVs or the scene no active
/// paint layer.
bool TransferPaintToUVs(kalvex::Geometry *pGeometry);
/// Hands the geometry's base mesh, written as an OBJ file with its thumbnail into the
/// temporary folder, to the community window, then deletes both files. The active level
/// must be the lowest one and selected, and the only selected geometry; false after the
/// error box otherwise, or when the export or the hand-over failed.
bool UploadBaseMesh(kalvex::Geometry *pGeometry);

} // namespace GUI
