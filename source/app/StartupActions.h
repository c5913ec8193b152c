#pragma once
// Carries out what the command-line scan (app/CommandLineScan.h) left to do, in command-line
// order: its log lines, the answers of `-appversion` and `-cutid`, the script dialogs, the
// test definition, the benchmark folder, the working folder, the locale and the import
// hand-off. The start-up options in force (foundation/StartupOptions.h) receive the results.
// Thread-safety: GUI thread only.

#include <QtCore/QString>

#include <optional>

namespace kalvex::detail {

struct CommandLineScan;

struct StartupActionResult
{
    std::optional<int> m_iExitCode; ///< set when start-up ends here, with this code
    QString m_sImportFile;          ///< the absolute path this instance imports; empty: none
};

/// A path of the command line as the user meant it: relative to the folder the program was
/// started in, which start-up leaves for the folder that holds the default cube.
QString FromStartupFolder(const QString &sPath, const QString &sStartupFolder);

/// sStartupFolder is the current folder the program was started in (benchmark folders and
/// the import file are taken relative to it).
StartupActionResult RunStartupActions(const CommandLineScan &cScan, const QString &sStartupFolder);

} // namespace kalvex::detail
