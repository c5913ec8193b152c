#pragma once
// The folders start-up settles before the main window exists: the working folder, the
// product folder in the user's documents, the temporary folder (home of the command port)
// and the benchmark folder of `-benchmarkfolder`.
// Thread-safety: GUI thread only (changes the current folder).

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace kalvex::detail {

/// Makes a folder current that holds "Meshes/Cube.kvx": the current one, else the
/// application folder, else "../work dir" beside it (when that exists; else the application
/// folder stays current).
void SettleWorkingFolder(const QString &sApplicationFolder);

/// The user's documents folder followed by "/Kalvex", with "/" separators.
QString ProductDocumentsFolder();

/// "<documents>/<version folder>/data/Temp", unless the environment names another:
/// `KALVEX_DATA_PATH` alone gives its "data" folder + "/Temp", `KALVEX_WORKING_FILES_PATH` its
/// "Temp" folder. A relative value ends the process (`EnvironmentFolder`).
QString StartupTemporaryFolder(const QString &sDocumentsFolder, const QString &sVersionFolder);

/// Creates the temporary folder when it is missing (readable by its owner only, since other
/// users must not drop requests into its command port); a folder that cannot be made is
/// reported in a warning box and start-up goes on. False when it is missing afterwards.
bool MakeTemporaryFolder(const QString &sFolder);

/// `-benchmarkfolder`: "[TIME]" and "[DATE]" in the name become the time (":" as "-") and
/// date of cNow in Qt's text form; the folder is made (when missing) relative to the start-up
/// working folder and its absolute path returned. The current folder is kept.
QString MakeBenchmarkFolder(const QString &sName, const QString &sStartupFolder, const QDateTime &cNow);

} // namespace kalvex::detail
