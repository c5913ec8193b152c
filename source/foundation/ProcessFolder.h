#pragma once
// The running processes as a process folder ("/proc", or a copy a test builds) shows them:
// one numbered folder per process, whose "exe" names the executable file. Two processes run
// the same program when their "exe" entries lead to the same file (device and inode), so that
// links, renamed paths and other programs whose names merely look alike compare right.
// Processes whose executable or environment cannot be examined (kernel threads, other users'
// unless this is the superuser) never match.
// Thread-safety: no shared state.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

namespace kalvex::detail {

/// The process ids in the folder, ascending.
std::vector<long long> ProcessIds(const QString &sProcFolder);
/// The environment variables that decide the program's data folder (and so its temporary
/// folder, command port and logs): two processes that agree on them share those.
QStringList DataFolderVariables();

/// The first process in `ProcessIds` order, other than iOwnPid, that runs the same executable
/// file as iOwnPid for the same user (the owner of its folder), and whose start-up
/// environment ("environ") gives each of `DataFolderVariables` the value iOwnPid's gives it:
/// an instance of the program that shares iOwnPid's data folder. 0 when there is none or
/// iOwnPid's own executable, user or environment cannot be examined.
long long FirstOtherInstance(const QString &sProcFolder, long long iOwnPid);

} // namespace kalvex::detail
