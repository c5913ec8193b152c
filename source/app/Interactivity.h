#pragma once
// The desktop side of the message route (foundation/Interactivity.h): a user can answer
// once a widget application exists, dialogs are parented to the recorded main window, and
// boxes are Qt's message boxes. This is the only place that shows a `QMessageBox`.

#include "foundation/Interactivity.h"

class QWidget;

namespace kalvex::detail {

/// Records the main window (null: none); the record clears itself when the window is deleted.
void SetMainWindow(QWidget *pWindow);

/// Installs the desktop side into the route; done once while the library loads.
void InstallDesktopInteractivity();

} // namespace kalvex::detail
