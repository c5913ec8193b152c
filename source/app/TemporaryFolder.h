#pragma once
// The application's temporary folder as the start-up entry settled it
// (`StartupOptions::tempFolder`): the command port lies there.
// Thread-safety: set once at start-up on the GUI thread.

#include <QtCore/QString>

namespace kalvex::detail {

/// The folder start-up settled; until then the preferences' "temppath" when they exist, else
/// the system's temporary folder.
QString ApplicationTemporaryFolder();
/// Sets `StartupOptions::tempFolder` (tests; start-up sets it with the other options).
void SetApplicationTemporaryFolder(const QString &sFolder);

} // namespace kalvex::detail
