#pragma once
// The insight tests' own settings and data folders: before the first test, every settings
// hive and the per-user data folder (which holds the crash folder) point into one temporary
// folder, and the application gets its organisation and name, so nothing reaches the real
// user's settings; child processes inherit the environment. A recording usage session
// replaces the built-in one for a test's lifetime and records each facade call.

#include "Usagelog/UlgFacade.h"

#include <QtCore/QSettings>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

namespace kalvex::test {

/// The root of the temporary folder.
QString InsightTestRoot();
/// The per-user settings file that `SessionMetrics` and the user hive share.
QString InsightSettingsFile();
/// Removes every setting and every crash report.
void ClearInsightState();
/// Writes the user's opt-in answer.
void SetUsageOptIn(bool bOptedIn);

/// The waypoint, its states and attributes as one line: "W[S{a=v,b=v}]".
QString DescribeWaypoint(const orvt::Usagelog::UlgWaypoint &cWaypoint);

class RecordingSession : public orvt::Usagelog::UlgSession
{
public:
    RecordingSession() : m_pPrevious(Install(this)) {}
    ~RecordingSession() override
    {
        Install(m_pPrevious);
        Reset();
    }

    void Initialize(std::unique_ptr<orvt::Usagelog::UlgWaypoint> pStartup, const QString &sUcfgPath,
                    const QString &sMapFilePath, const QString &sProductId, int iLanguage, uint32_t iCrashCount,
                    int64_t iUptime, int64_t iCalendarUptime, int iMode, const QString &sExtra) override;
    void Uninitialize(std::unique_ptr<orvt::Usagelog::UlgWaypoint> pShutdown) override;
    void OnCrash(std::unique_ptr<orvt::Usagelog::UlgWaypoint> pCrash, uint32_t iCrashCount, int64_t iUptime,
                 int64_t iCalendarUptime) override;
    void WaypointReached(std::unique_ptr<orvt::Usagelog::UlgWaypoint> pWaypoint) override;
    void DisplayOptInDialog(QWidget *pParent, bool bFlag) override;
    bool IsUsagelogActive() override;
    void CheckPrevCloseStatus(QWidget *pParent, const QString &sProduct) override;
    void UpdateLanguage(int iLanguage, const QString &sResourceLibrary) override;

    /// Each call with its arguments, and "(flag set)" when the initialised flag was set then.
    QStringList m_aCalls;

private:
    void Record(const QString &sCall);

    orvt::Usagelog::UlgSession *m_pPrevious;
};

} // namespace kalvex::test
