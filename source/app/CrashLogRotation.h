#pragma once
// Moving the log of a crashed run aside at start-up. A run that ended normally removed its
// temporary files; when files of this application's own kinds are still in the temporary
// folder, the previous run crashed and its log is kept as a crash log.
// Thread-safety: GUI thread only, before the log is opened.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace kalvex::detail {

/// The name patterns of this application's own temporary files; other files of a shared
/// temporary folder are never looked at.
QStringList OwnTemporaryFilePatterns();

/// When the temporary folder holds files of `OwnTemporaryFilePatterns`: deletes the oldest
/// "crash*.log" of the log folder when five or more exist, moves "kalvex.log" to
/// "<log folder>/crash_<date>_<time>.log" (Qt's text date, text time with ':' as '_'),
/// then deletes those temporary files. True when it found such files.
bool RotateCrashLog(const QString &sTempFolder, const QString &sLogFolder, const QDateTime &cNow = QDateTime::currentDateTime());

} // namespace kalvex::detail
