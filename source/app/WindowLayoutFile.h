#pragma once
// "ui.sav" in the settings folder: the main window's layout (docks and toolbars), one
// `QByteArray` of `QMainWindow::saveState(0)` in a `QDataStream` of a fixed version, so that
// a newer Qt still reads what an older one wrote. Written through a temporary sibling that
// replaces the file only when complete: a failed write keeps the previous layout.
// Thread-safety: GUI thread only.

#include <QtCore/QString>

class QMainWindow;

namespace kalvex::detail {

/// Restores the layout from "<sFolder>/ui.sav"; false (nothing changed) when the file is
/// missing or holds no layout the window takes.
bool RestoreWindowLayout(QMainWindow &cWindow, const QString &sFolder);
/// Writes the layout to "<sFolder>/ui.sav"; false when it could not be written.
bool SaveWindowLayout(const QMainWindow &cWindow, const QString &sFolder);

} // namespace kalvex::detail
