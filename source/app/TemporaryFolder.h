#pragma once
// The application's temporary folder as the start-up entry settled it: the command port
// lies there. Thread-safety: set once at start-up on the GUI thread.

#include <QtCore/QString>

namespace kalvex::detail {

/// The folder set by `SetApplicationTemporaryFolder`; until then the preferences' "temppath"
/// when they exist, else the system's temporary folder.
QString ApplicationTemporaryFolder();
void SetApplicationTemporaryFolder(const QString &sFolder);
/// `KALVEX_WORKING_FILES_PATH` when set, else "Temp" in the data folder, made absolute. A
/// folder that does not exist yet is created readable by its owner only; an existing one is
/// used as it is. Returns the folder, empty when it could not be created.
QString SettleTemporaryFolder(const QString &sDataFolder);

} // namespace kalvex::detail
