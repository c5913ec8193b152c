#pragma once
// Whether the program may block on dialogs, and the one route of every message box.
// Tests, the -test and benchmark modes and runs without a user are non-interactive: every
// message box then becomes a log line, so nothing ever waits for a user.
// The foundation owns the switch and the route; the application installs the desktop side
// (whether a user can answer, the main window, the real box) while the library loads
// (app/Interactivity.h). Until something is installed every run counts as non-interactive.
// Thread-safety: the switch may be read from any thread; boxes belong to the GUI thread.

#include <QtCore/QString>

class QWidget;

namespace kalvex::detail {

enum class MessageBoxType
{
    Information = 0,
    Warning = 1,
    Question = 2,
    Critical = 3
};

/// The desktop side of the route; each pointer may be null.
struct InteractivityHooks
{
    /// True when a user can answer a dialog (a widget application exists).
    bool (*m_pHasUser)() = nullptr;
    /// The main window that parents dialogs, null before it exists and after it is gone.
    QWidget *(*m_pMainWindow)() = nullptr;
    /// Shows a modal box over the main window and returns the button chosen; called in
    /// interactive runs only. Buttons and default button as Qt's standard buttons (0 and 0:
    /// a single Ok); a non-empty detail text goes into the box's expandable details.
    int (*m_pShowMessageBox)(MessageBoxType eType, const QString &sTitle, const QString &sText, const QString &sDetails,
                             int iButtons, int iDefaultButton) = nullptr;
};

extern constinit InteractivityHooks s_cInteractivityHooks;

/// True when the switch is set or no user can answer (nothing installed, no widget application).
bool IsNonInteractive();
void SetNonInteractive(bool bOn);

/// The main window as installed; null while nothing is installed.
QWidget *MainWindow();

/// A modal box with a single Ok button, parented to the main window; in non-interactive
/// runs the title and text are logged instead and 0 is returned.
int ShowMessageBox(MessageBoxType eType, const QString &sTitle, const QString &sText);
/// The same with Qt's standard buttons and default button (0 gives a single Ok); in
/// non-interactive runs the default button is returned.
int ShowMessageBox(MessageBoxType eType, const QString &sTitle, const QString &sText, int iButtons, int iDefaultButton);
/// A single-Ok box whose detail text the user can expand; in non-interactive runs the
/// details are logged on the line after the text.
int ShowDetailedMessageBox(MessageBoxType eType, const QString &sTitle, const QString &sText, const QString &sDetails);

} // namespace kalvex::detail
