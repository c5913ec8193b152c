#pragma once
// The desktop side of the message route (foundation/Interactivity.h): a user can answer
// once a widget application exists, dialogs are parented to the recorded main window, and
// boxes are Qt's message boxes. This is the only place that shows a `QMessageBox`.

#include "foundation/Interactivity.h"

class QMessageBox;
class QWidget;

namespace kalvex::detail {

/// Records the main window (null: none); the record clears itself when the window is deleted.
void SetMainWindow(QWidget *pWindow);

/// Installs the desktop side into the route; done once while the library loads.
void InstallDesktopInteractivity();

/// Runs the kernel's own message boxes (those it builds itself, such as the one-time box).
/// The built-in presenter runs the box modally; a test installs one that answers without a
/// modal loop.
class MessageBoxPresenter
{
public:
    virtual ~MessageBoxPresenter() = default;
    /// Shows the box and returns the standard button chosen.
    virtual int Present(QMessageBox &cBox);
};

/// Installs the presenter (null: none) and returns the one installed before. While one is
/// installed it runs the kernel's boxes also in non-interactive runs.
MessageBoxPresenter *InstallMessageBoxPresenter(MessageBoxPresenter *pPresenter);
bool HasMessageBoxPresenter();
/// Whether the kernel may build a box: a presenter is installed, or a user can answer.
bool CanPresentMessageBox();
/// Runs the box through the installed presenter, else modally.
int PresentMessageBox(QMessageBox &cBox);

} // namespace kalvex::detail
