#pragma once
// The command line of the program, read into start-up options. The leading arguments that
// do not begin with "-" are the start-up file list (joined with blanks, so that an unquoted
// path with blanks comes back whole); everything after them is the switch part, scanned for
// " -<name> <value>". Text behind a switch that takes no value names start-up files too. A pure function: what a switch does beyond setting an option (printing,
// dialogs, folders, the import hand-off) comes back as actions, in command-line order, with
// the log lines between them, for start-up to carry out.
// Thread-safety: none needed (no shared state).

#include "foundation/StartupOptions.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

namespace kalvex::detail {

struct StartupAction
{
    enum class Kind
    {
        Log,                ///< a log line
        PrintAppVersion,    ///< `-appversion`: print and end with 0
        PrintCutID,         ///< `-cutid`: print and end with 0
        PrintHelp,          ///< `-help`, `--help` or `-h`: print the switches and end with 0
        ChooseScriptToPlay, ///< `-benchmark` without a file: ask for one
        ChooseScriptToRecord, ///< `-savebenchmark` without a file: ask for one
        CreateTest,         ///< `-savetest`: ask for the test and write its file
        MakeBenchmarkFolder, ///< `-benchmarkfolder`: the value names the folder
        ChangeWorkingFolder, ///< `-workdir`
        SetLocale,          ///< `-locale`
        Import              ///< `-import`: hand the file off or import it here
    };
    Kind m_eKind;
    QString m_sValue;

    bool operator==(const StartupAction &) const = default;
};

struct CommandLineScan
{
    StartupOptions m_cOptions;
    QString m_sStartupFiles;       ///< the joined file names; empty when none
    int m_iPseudoLength = 0;       ///< pseudo-translation length (environment, or `-pt`)
    std::vector<StartupAction> m_aActions;

    QStringList LogLines() const;
};

/// Scans the arguments (the program first, as in argv), starting from cOptions. iPseudoLength
/// is the pseudo-translation length the environment gave (0: none), which `-pt` may set.
/// Scanning stops after `-appversion`, `-cutid` or a help switch, which end the program.
CommandLineScan ScanCommandLine(const QStringList &aArguments, int iPseudoLength, const StartupOptions &cOptions = {});

/// The usage line and one line for each switch the program knows: its value and its effect.
QString CommandLineHelp();

/// The script file a switch names: the name with ".kalvexscript" appended when it holds no ".".
QString ScriptFileName(const QString &sName);

} // namespace kalvex::detail
