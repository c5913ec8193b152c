#pragma once
// The facade of the usage-data library. The program hands it the waypoints of a session
// (start, user actions, clicks, help, shut-down, the crash notice of a previous session);
// the facade owns each one from then on. It keeps them in memory, in a bounded list, only
// while the user has opted in to usage reporting ("UsagelogOptIn", off by default), and
// frees them otherwise at once. It loads no library, shows no dialog and sends nothing.
// The work is done by the current session object, which tests may replace to record calls.
// Thread-safety: GUI thread only.

#include "Usagelog/UlgRecords.h"

#include <QtCore/QString>

#include <cstdint>
#include <deque>
#include <memory>

class QWidget;

namespace orvt::Usagelog {

/// What the library is told, in the order of its calls; the built-in session keeps the
/// records of an opted-in user and frees all others.
class UlgSession
{
public:
    /// Waypoints kept at most; the oldest goes first.
    static constexpr std::size_t s_iKeptWaypoints = 1024;

    virtual ~UlgSession();

    virtual void Initialize(std::unique_ptr<UlgWaypoint> pStartup, const QString &sUcfgPath, const QString &sMapFilePath,
                            const QString &sProductId, int iLanguage, uint32_t iCrashCount, int64_t iUptime,
                            int64_t iCalendarUptime, int iMode, const QString &sExtra);
    virtual void Uninitialize(std::unique_ptr<UlgWaypoint> pShutdown);
    virtual void OnCrash(std::unique_ptr<UlgWaypoint> pCrash, uint32_t iCrashCount, int64_t iUptime,
                         int64_t iCalendarUptime);
    virtual void WaypointReached(std::unique_ptr<UlgWaypoint> pWaypoint);
    /// Shows nothing; the user's answer is read again afterwards.
    virtual void DisplayOptInDialog(QWidget *pParent, bool bFlag);
    /// True while the user has opted in.
    virtual bool IsUsagelogActive();
    virtual void CheckPrevCloseStatus(QWidget *pParent, const QString &sProduct);
    /// The language picks only the texts of the library's own dialogs, which this facade
    /// does not show: nothing is kept, and the resource library is neither opened nor loaded.
    virtual void UpdateLanguage(int iLanguage, const QString &sResourceLibrary);

    /// The waypoints kept, oldest first.
    const std::deque<std::unique_ptr<UlgWaypoint>> &KeptWaypoints() const { return m_aKept; }
    /// Frees the kept waypoints and reads the user's answer again at the next record.
    void Reset();

    /// The installed session, else the built-in one.
    static UlgSession &Current();
    /// Makes the object current (null: the built-in one again) and returns the previous
    /// installation. The object must outlive its installation.
    static UlgSession *Install(UlgSession *pSession);

protected:
    /// Keeps the waypoint when the user has opted in, else frees it.
    void Keep(std::unique_ptr<UlgWaypoint> pWaypoint);

private:
    bool IsOptedIn();

    std::deque<std::unique_ptr<UlgWaypoint>> m_aKept;
    int m_iOptedIn = -1; ///< the user's answer: -1 not read yet, 0 no, 1 yes
};

/// The library's entry points, each handed to the current session.
class UlgFacade
{
public:
    static void Initialize(std::unique_ptr<UlgWaypoint> pStartup, const QString &sUcfgPath, const QString &sMapFilePath,
                           const QString &sProductId, int iLanguage, uint32_t iCrashCount, int64_t iUptime,
                           int64_t iCalendarUptime, int iMode, const QString &sExtra);
    static void Uninitialize(std::unique_ptr<UlgWaypoint> pShutdown);
    static void OnCrash(std::unique_ptr<UlgWaypoint> pCrash, uint32_t iCrashCount, int64_t iUptime,
                        int64_t iCalendarUptime);
    static void WaypointReached(std::unique_ptr<UlgWaypoint> pWaypoint);
    static void DisplayOptInDialog(QWidget *pParent, bool bFlag);
    static bool IsUsagelogActive();
    static void CheckPrevCloseStatus(QWidget *pParent, const QString &sProduct);
    static void UpdateLanguage(int iLanguage, const QString &sResourceLibrary);
};

} // namespace orvt::Usagelog
