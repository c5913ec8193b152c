#pragma once
// The crash path of this process. Once installed, a fatal signal (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT) or an uncaught C++ exception runs the crash callback on an alternate
// signal stack, then ends the process by the same signal with its default action. The
// callback writes "System exception\n" to the log and one text report into the private crash
// folder; it shows nothing, saves no settings and starts no program, since any of these may
// deadlock in a broken process. Counting the crash and telling the user happen at the next
// start, from the report.
// Everything the handler uses is prepared at installation: the folder and log descriptors,
// the build identifier, the process start. Another library may install its own handlers
// later; nothing is done to prevent that.
// Thread-safety: installed on the GUI thread; the handler runs on whichever thread failed.

#include <QtCore/QString>

#include <cstdint>

namespace kalvex {
class SessionMetrics;
}

namespace kalvex::detail {

/// The start of every report's file name.
inline constexpr char s_pCrashReportPrefix[] = "kalvex-crash";

struct CrashHandlerSetup
{
    QString m_sFolder;        ///< the private crash folder, made with mode 0700 when missing
    int m_iLogDescriptor = -1; ///< the log file's descriptor (duplicated); -1: standard error
    QString m_sBuild;         ///< the build identifier written into each report
    const SessionMetrics *m_pMetrics = nullptr; ///< its accounting marks date the report's times
};

/// Prepares the state and installs the signal handlers and the terminate handler, once per
/// process; false (and nothing installed) when the crash folder cannot be made private.
bool InstallCrashHandler(const CrashHandlerSetup &cSetup);
bool IsCrashHandlerInstalled();

/// Appends "System exception\n" to the log. Async-signal-safe.
void WriteCrashLogLine();
/// Writes one report for the signal and fault address into a new file of the crash folder;
/// false when none could be made. Async-signal-safe.
bool WriteCrashReport(int iSignal, const void *pFaultAddress);

/// The private folder that holds the reports of this application.
QString CrashReportFolder();

} // namespace kalvex::detail
