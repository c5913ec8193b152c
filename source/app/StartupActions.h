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

/// sStartupFolder is the current folder the program was started in (benchmark folders are
/// made relative to it).
StartupActionResult RunStartupActions(const CommandLineScan &cScan, const QString &sStartupFolder);

} // namespace kalvex::detail
