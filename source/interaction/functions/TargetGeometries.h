#pragma once
// The geometries a command means, and the small walks the level commands share. A command
// means the geometries with selected faces; without a face selection the geometries selected
// as objects; without those the active geometry and the one under the cursor (which becomes
// active); and in a scene of one geometry always that one.
// Thread-safety: GUI thread only.

#include "Store.h"

#include <functional>

class XSubdivisionLevel;

namespace kalvex {
class Geometry;
class XGeometry;
class XScene;
} // namespace kalvex

namespace GUI {

class FunctionBlocks;
class Interface;

/// Some geometry of the scene has a selected face on some level.
bool AnyFaceSelection(const kalvex::XScene &cScene);

/// The geometry that owns the mesh of the nearest hit under the cursor; null when no surface
/// point lies under it.
kalvex::XGeometry *GeometryUnderCursor(Interface &cInterface);

/// Visits the target geometries in scene order. Without a face selection and an object
/// selection, the geometry under the cursor is made active first. The object selection is
/// read as each geometry is visited and the geometry count after each visit, so a visit that
/// changes the selection or the scene changes which of the later geometries are targets.
void ForEachTarget(Interface &cInterface, kalvex::XScene &cScene, const std::function<void(kalvex::XGeometry &)> &fVisit);

/// Every geometry of the scene, in index order (the count read again after each one).
void ForEachGeometry(kalvex::XScene &cScene, const std::function<void(kalvex::XGeometry &)> &fVisit);

/// The geometry's levels from the lowest upwards, without creating any.
void ForEachLevel(kalvex::XGeometry &cGeometry, const std::function<void(XSubdivisionLevel &)> &fVisit);

/// Repeats the pick under the cursor at its current position, as a cursor move would.
void RepeatCursorPick(Interface &cInterface);
/// Asks the active camera's view for a redraw.
void RedrawActiveCamera();
/// The main window's status text: type 0 plain, 2 red.
void ShowStatus(const QString &sText, int iType = 0);

/// The scene of the running program when it is a framework scene.
kalvex::XScene *CurrentScene();

/// The body of a command on the controller and the current framework scene.
using SceneBlockBody = void (*)(Interface &, kalvex::XScene &);
/// Adds the block of the name that runs the body on press and menu events while a controller
/// and a framework scene exist.
void AddSceneBlock(FunctionBlocks &cBlocks, const char *pName, SceneBlockBody fBody);

} // namespace GUI
