#pragma once
// The running processes as a process folder ("/proc", or a copy a test builds) shows them:
// one numbered folder per process, whose "exe" names the executable file. Two processes run
// the same program when their "exe" entries lead to the same file (device and inode), so that
// links, renamed paths and other programs whose names merely look alike compare right.
// Processes whose executable cannot be examined (other users', kernel threads) never match.
// Thread-safety: no shared state.

#include <QtCore/QString>

#include <vector>

namespace kalvex::detail {

/// The process ids in the folder, ascending.
std::vector<long long> ProcessIds(const QString &sProcFolder);
/// The first process in `ProcessIds` order, other than iOwnPid, that runs the same executable
/// file as iOwnPid; 0 when there is none or iOwnPid's own executable cannot be examined.
long long FirstOtherInstance(const QString &sProcFolder, long long iOwnPid);

} // namespace kalvex::detail
