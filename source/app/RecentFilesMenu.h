#pragma once
// The main window's recent-files submenu: refilled each time it opens, newest file first, and
// opening the file of a chosen entry.
// Thread-safety: GUI thread only.

class QAction;
class QMenu;

namespace kalvex::detail {

class RecentFilesMenu
{
public:
    /// Empties the menu and adds one entry per recent file, newest first: "1. <path>", ...,
    /// each carrying its path as data.
    static void Fill(QMenu &cMenu);
    /// Opens the entry's file as a new scene; a file that no longer exists is taken out of the
    /// list (every equal entry) and the status line says so in red.
    static void Open(const QAction &cAction);
};

} // namespace kalvex::detail
