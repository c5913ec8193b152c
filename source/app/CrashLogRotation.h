#pragma once
// Moving the log of a crashed run aside at start-up. A run that ended normally removed its
// temporary files and its log holds the shutdown line; when files of this application's
// own kinds are still in the temporary folder and the log lacks that line, the
// previous run crashed and its log is kept as a crash log.
// Thread-safety: GUI thread only, before the log is opened.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace kalvex::detail {

/// How the line begins that a run ending normally writes to its log at shutdown.
inline constexpr char s_pShutdownLine[] = "Shutdown, memory used";

/// The line the crash handler appends to the log.
inline constexpr char s_pCrashLine[] = "System exception";

/// True when the log at the path holds the shutdown line and no crash line after it; what
/// else was logged after the shutdown line does not matter.
bool EndedCleanly(const QString &sLogPath);

/// The name patterns of this application's own temporary files; other files of a shared
/// temporary folder are never looked at.
QStringList OwnTemporaryFilePatterns();

/// When the temporary folder holds files of `OwnTemporaryFilePatterns` and "kalvex.log" of
/// the log folder did not end cleanly (`EndedCleanly`): deletes the oldest
/// "crash*.log" of the log folder when five or more exist, moves "kalvex.log" to
/// "<log folder>/crash_<date>_<time>.log" (Qt's text date, text time with ':' as '_'),
/// then deletes those temporary files. True when it filed the log; after a clean end the
/// leftover temporary files are deleted and the log stays where it is.
bool RotateCrashLog(const QString &sTempFolder, const QString &sLogFolder, const QDateTime &cNow = QDateTime::currentDateTime());

} // namespace kalvex::detail
