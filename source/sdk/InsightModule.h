#pragma once
/// \file InsightModule.h
/// The usage-data module and the crash handling of the application.

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace kalvex {

/// The one usage-data and crash-report object of the process. Usage waypoints (start, user
/// actions, mouse clicks, help location, shut-down) go to the usage library's facade only
/// between `Initialize` and `Shutdown`; the facade keeps them in memory while the user has
/// opted in and sends nothing over the network. `Initialize` also installs the crash handler,
/// which leaves a text report in a private folder of the user; the next start counts it and
/// tells the user once. One instance, made on first use and never destroyed; tests may
/// install their own.
/// Thread-safety: GUI thread only, except the crash callbacks, which run on the failing thread.
class InsightModule
{
public:
    InsightModule();
    virtual ~InsightModule();
    InsightModule(const InsightModule &) = delete;
    InsightModule &operator=(const InsightModule &) = delete;

    /// The installed module, else the one made on first use.
    static InsightModule &Instance();
    /// Makes the object the instance (null: the built-in one again) and returns the previous
    /// installation. The object must outlive its installation.
    static InsightModule *Install(InsightModule *pModule);

    /// Counts the session start and the crashes the previous runs reported, saves the
    /// counters, installs the crash handler (unless `-donthandleexceptions`), starts the
    /// usage library with the start waypoint and marks it initialised.
    virtual void Initialize();
    /// Counts a clean close and saves; when initialised, ends the usage session and clears the mark.
    virtual void Shutdown();
    /// Sends the usage waypoint "Kalvex.Action" (state "Kalvex.Action.Info", attribute
    /// "Kalvex.Action.Name" = the text) while initialised and the text is not empty.
    virtual void ReportAction(const QString &sAction);
    /// Sends one mouse click while initialised.
    virtual void ReportMouseClick();
    /// Sends whether help is read online while initialised.
    virtual void ReportHelpLocation();
    /// Has the usage library show its opt-in dialog (bStartup: as at start-up).
    virtual void ShowOptInDialog(bool bStartup);
    /// Tells the user once when the previous run crashed, then has the usage library check
    /// how the previous session ended when it is active.
    virtual void CheckPreviousClose();

    /// Installs the crash handler; false when the crash folder cannot be made private.
    bool InstallExceptionFilter();
    /// The crash callback: the log line and the report. Async-signal-safe.
    static void UnhandledExceptionFilter(int iSignal, const void *pFaultAddress);
    /// Writes the crash report; false when none was written. Async-signal-safe.
    static bool WriteMiniDump(int iSignal, const void *pFaultAddress);
    /// Empties the list and fills it with the six arguments of the crash-report sender.
    void CrashSenderArguments(QStringList &outArguments) const;
    /// No crash-report sender exists here: starts nothing and answers false.
    bool StartCrashSender();
    /// Fills the language table (locale name to language identifier).
    void FillLanguageTable();

    /// The crash report the last `Initialize` counted, else empty.
    const QString &DumpPath() const { return m_sDumpPath; }
    const QString &ProductId() const { return m_sProductId; }
    const QMap<QString, int> &LanguageTable() const { return m_aLanguageTable; }

private:
    int CountPreviousCrashes();

    QString m_sUcfgConfigPath;
    QString m_sMapFilePath;
    QString m_sProductId;
    QString m_sDumpPath;
    QString m_sProductName;
    QMap<QString, int> m_aLanguageTable;
    bool m_bCrashNoticeDue = false;
};

} // namespace kalvex
