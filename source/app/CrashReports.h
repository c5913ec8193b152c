#pragma once
// The crash reports a previous run left in the crash folder, read at the next start: each is
// counted once for the build that wrote it and then marked counted by its name
// ("<name>.counted.txt" for "<name>.txt"), so a later start skips it.
// Thread-safety: GUI thread only.

#include <QtCore/QString>

#include <cstdint>
#include <vector>

namespace kalvex::detail {

struct CrashReportRecord
{
    QString m_sFile;
    QString m_sBuild;
    int64_t m_iUptime = 0;         ///< processor time since the run's last accounting, 100 ns
    int64_t m_iCalendarUptime = 0; ///< elapsed time since the run's last accounting, 100 ns
};

/// The reports of the folder not yet counted, oldest name first; only regular files, never
/// links, and only the head of each is read.
std::vector<CrashReportRecord> UncountedCrashReports(const QString &sFolder);
/// Renames the report to its counted name; the name it now has, empty when the rename failed.
QString MarkCrashReportCounted(const QString &sFile);

} // namespace kalvex::detail
