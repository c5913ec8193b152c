#pragma once
// The second-instance hand-off: `kalvex -import <file>` started while the program already
// runs appends a request for that instance to the command port "fakeCommandPort" in the
// temporary folder and ends; the running instance's main window watches the port and imports
// the file. Another instance is a process that runs our very executable file for the same
// user with the same data folder (`FirstOtherInstance`, foundation/ProcessFolder.h); a
// temporary folder another user owns or may write is never used. Requests are appended
// under the port's lock file "fakeCommandPort.lock", which the reader takes too, so each
// request is read once.
// Thread-safety: GUI thread only.

#include <QtCore/QString>

#include <cstdint>

namespace kalvex::detail {

/// True when no other process of this user runs our executable with the same data folder
/// (`FirstOtherInstance`); otherwise false with the first other one's id stored through
/// pOtherPid (when given). sProcFolder is "/proc" but in tests.
bool IsOnlyInstance(uint32_t *pOtherPid, const QString &sProcFolder = QStringLiteral("/proc"));

/// Why the file cannot be imported ("Import Error \n" + what is wrong with it), or an empty
/// text for an existing, readable file whose suffix is "pqx" in any case.
QString ImportFileProblem(const QString &sFile);

/// What the switch `-import <file>` comes to.
enum class ImportOutcome
{
    Refused,    ///< a box said why; start-up goes on without an import
    ImportHere, ///< this instance imports the file once its main window exists
    HandedOff   ///< the running instance imports it; this process ends with 0
};

/// Checks the file, then hands it to a running instance or keeps it for this one: for
/// `ImportHere`, outImportFile receives the absolute path.
ImportOutcome HandleImportSwitch(const QString &sFile, const QString &sTempFolder, QString &outImportFile,
                                 const QString &sProcFolder = QStringLiteral("/proc"));

} // namespace kalvex::detail
