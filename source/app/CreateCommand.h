#pragma once
// The Create menu's commands: every entry carries a data text that names what it creates (a
// mesh or scene file to merge, a camera, a light, a material class by index, a selection
// set). Nothing here records an undo step.
// Thread-safety: GUI thread only.

#include <QtCore/QString>

class QWidget;

namespace kalvex::detail {

/// The most lights a scene holds, of which at most one image-based light.
inline constexpr unsigned s_iMaxLights = 8;

/// Runs every branch whose test the data text passes (compared case-sensitively): ending
/// in ".obj" imports the file, in ".kvx" merges the scene file (a scene then holding one
/// geometry makes it active); "Camera", "Point Light", "Directional Light" and "Image Based
/// Light" add that object, named by the scene's counts, within the light limits (a refusal
/// shows a warning box); "Material<n>" creates the n-th class derived from the material
/// base in registry order, with a unique name and a floating panel over the main window;
/// "SelectionSet" runs "Create selection set". Always ends with a redraw of the active
/// camera that survives one more frame, a rebuilt object list and the menus' check marks
/// (fUpdateMenuChecks, when given); the wait cursor is balanced.
void RunCreateCommand(const QString &sData, QWidget *pMainWindow, void (*fUpdateMenuChecks)() = nullptr);

} // namespace kalvex::detail
