#pragma once
// The services the main window gives the folders below it while it exists: the status bar
// for the application services, the window's placement for the settings file, and the
// layer panel for the layer operations. The
// window installs them in its construction and removes them in its destruction.
// Thread-safety: GUI thread only.

class Kalvex;

namespace kalvex::detail {

/// Installs the services of the window and records its status line in the window parts.
void InstallMainWindowServices(Kalvex *pWindow);
/// Removes them again when they are the window's; the built-in services answer after.
void RemoveMainWindowServices(Kalvex *pWindow);

} // namespace kalvex::detail
