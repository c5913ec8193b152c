#pragma once
// The instance suffix: a process-wide text appended to the names of temporary files (level
// files, transfer streams, the log), so that two running instances of the program never
// share one. Empty when no other process runs our executable at start-up, else ".<pid>" with
// this process's id. The main window sets it once at start-up with `InitInstanceSuffix`;
// tests set it directly. Thread-safety: set on the GUI thread before anything reads it.

#include <QtCore/QString>

namespace kalvex::detail {

/// The current suffix (empty until set).
const QString &InstanceSuffix();
void SetInstanceSuffix(const QString &sSuffix);

/// Scans the process folder: ".<own pid>" when another process there runs the same
/// executable file as the process iOwnPid (`FirstOtherInstance`, foundation/ProcessFolder.h),
/// else empty.
QString ScanInstanceSuffix(const QString &sProcFolder, long long iOwnPid);
/// The id of another process in the process folder that runs the same executable file as
/// the process iOwnPid (compared as `ScanInstanceSuffix` does); 0 when there is none.
long long FindOtherInstance(const QString &sProcFolder, long long iOwnPid);
/// `ScanInstanceSuffix` of "/proc" for this process, stored as the suffix; returns it.
const QString &InitInstanceSuffix();

} // namespace kalvex::detail
