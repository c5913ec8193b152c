#pragma once
// The parts of the main window that the kernel's services reach: the progress bar of the
// status bar, the status line, the inactivity clock, the tab panel of views, the "Mesh" menu, the Create menu's
// "Mesh" list, and the busy mark that the application's event filter reads. The main window
// records its parts as it builds them; each stays null (or does nothing) until then, and
// tests record doubles. Pointers are guarded, so a part that is deleted reads as null.
// Thread-safety: GUI thread only.

#include "foundation/ElapsedClock.h"
#include "gui/dialogs/ProgressBar.h"
#include "gui/widgets/TabPanel.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QMenu>

namespace kalvex::detail {

struct MainWindowParts
{
    QPointer<GUI::ProgressBar> m_pProgressBar;
    QPointer<GUI::TabPanel> m_pViewTabs;
    /// The main menu "Mesh", whose entries' data name the functions they run.
    QPointer<QMenu> m_pMeshMenu;
    /// The Create menu's "Mesh" list of mesh files.
    QPointer<QMenu> m_pCreateMeshMenu;
    /// The status line: set it (type 0 normal, 1 yellow, 2 red) and read its text.
    void (*m_pSetStatus)(int iType, const QString &sText) = nullptr;
    QString (*m_pStatusText)() = nullptr;
    /// The time since the user's last mouse move, press or release over the main window.
    const ElapsedClock *m_pInputClock = nullptr;
};

MainWindowParts &CurrentMainWindowParts();

/// Sets the status line; nothing without one.
void SetMainWindowStatus(int iType, const QString &sText);
/// The status line's text; empty without one.
QString MainWindowStatus();

/// While the main window is busy (inside a progress update's event pass), the application
/// delivers only paint and update requests of widgets that are not OpenGL widgets.
bool IsMainWindowBusy();
void SetMainWindowBusy(bool bBusy);

} // namespace kalvex::detail
