#pragma once
// Opening a file in the application the desktop associates with its type.

#include <QtCore/QString>

namespace GUI {

/// Starts the desktop's opener ("xdg-open") detached with the file's absolute path as its
/// one argument, never through a shell, once the desktop names an application for the
/// file's type. False when there is no opener, no such application or the start failed.
bool OpenWithDesktopApplication(const QString &sFile);

} // namespace GUI
