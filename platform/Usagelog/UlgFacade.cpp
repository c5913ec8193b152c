/*
 * Passes usage records from static entry points to one current session, which either stores or
 * frees them. The facade methods look the session up on each call, so an installed replacement
 * takes effect at once. In the built-in session the calls that bring a waypoint end in Keep, which
 * checks the cached opt-in answer and limits the list. Initialize, Reset and the opt-in dialog
 * call discard that answer, so the next question reads it again.
 */
#include "Usagelog/UlgFacade.h"

#include "app/usage/UlgClient.h"

#include <utility>

namespace orvt::Usagelog {
namespace {
// Not owned: Install neither deletes the old object nor takes over the new one.
UlgSession *s_pInstalledUlgSession = nullptr;
} // namespace

UlgSession::~UlgSession() = default;

UlgSession &UlgSession::Current()
{
    if (s_pInstalledUlgSession)
        return *s_pInstalledUlgSession;
    // Built at the first call that finds nothing installed, and it keeps its records while a
    // replacement is installed later.
    static UlgSession s_cSession;
    return s_cSession;
}

// Passing the returned pointer to a later Install restores the earlier state, null included.
UlgSession *UlgSession::Install(UlgSession *pSession)
{
    return std::exchange(s_pInstalledUlgSession, pSession);
}

bool UlgSession::IsOptedIn()
{
    // Read once and kept: the answer changes only through the opt-in dialog, after which it
    // is read again. A record costs no settings look-up.
    if (m_iOptedIn < 0)
        m_iOptedIn = kalvex::detail::UlgIsOptedIn(kalvex::detail::UlgReleaseKind::Release) ? 1 : 0;
    return m_iOptedIn == 1;
}

// Takes the waypoint by value, so each early return frees it together with its states.
void UlgSession::Keep(std::unique_ptr<UlgWaypoint> pWaypoint)
{
    if (!pWaypoint || !IsOptedIn())
        return;
    // Room is made before adding: with 1024 kept, the oldest goes and the count stays at 1024.
    if (m_aKept.size() == s_iKeptWaypoints)
        m_aKept.pop_front();
    m_aKept.push_back(std::move(pWaypoint));
}

void UlgSession::Reset()
{
    m_aKept.clear();
    m_iOptedIn = -1;
}

void UlgSession::Initialize(std::unique_ptr<UlgWaypoint> pStartup, const QString &, const QString &, const QString &,
                            int, uint32_t, int64_t, int64_t, int, const QString &)
{
    // Forgotten before the startup record is kept, so that record is already judged by a fresh
    // answer.
    m_iOptedIn = -1;
    Keep(std::move(pStartup));
}

void UlgSession::Uninitialize(std::unique_ptr<UlgWaypoint> pShutdown)
{
    // The shut-down record joins the list like any other; the list is not emptied here.
    Keep(std::move(pShutdown));
}

void UlgSession::OnCrash(std::unique_ptr<UlgWaypoint> pCrash, uint32_t, int64_t, int64_t)
{
    Keep(std::move(pCrash));
}

void UlgSession::WaypointReached(std::unique_ptr<UlgWaypoint> pWaypoint)
{
    Keep(std::move(pWaypoint));
}

void UlgSession::DisplayOptInDialog(QWidget *, bool)
{
    m_iOptedIn = -1;
}

bool UlgSession::IsUsagelogActive()
{
    return IsOptedIn();
}

void UlgSession::CheckPrevCloseStatus(QWidget *, const QString &)
{
}

void UlgSession::UpdateLanguage(int, const QString &)
{
}

void UlgFacade::Initialize(std::unique_ptr<UlgWaypoint> pStartup, const QString &sUcfgPath, const QString &sMapFilePath,
                           const QString &sProductId, int iLanguage, uint32_t iCrashCount, int64_t iUptime,
                           int64_t iCalendarUptime, int iMode, const QString &sExtra)
{
    UlgSession::Current().Initialize(std::move(pStartup), sUcfgPath, sMapFilePath, sProductId, iLanguage, iCrashCount,
                                     iUptime, iCalendarUptime, iMode, sExtra);
}

void UlgFacade::Uninitialize(std::unique_ptr<UlgWaypoint> pShutdown)
{
    UlgSession::Current().Uninitialize(std::move(pShutdown));
}

void UlgFacade::OnCrash(std::unique_ptr<UlgWaypoint> pCrash, uint32_t iCrashCount, int64_t iUptime,
                        int64_t iCalendarUptime)
{
    UlgSession::Current().OnCrash(std::move(pCrash), iCrashCount, iUptime, iCalendarUptime);
}

void UlgFacade::WaypointReached(std::unique_ptr<UlgWaypoint> pWaypoint)
{
    UlgSession::Current().WaypointReached(std::move(pWaypoint));
}

void UlgFacade::DisplayOptInDialog(QWidget *pParent, bool bFlag)
{
    UlgSession::Current().DisplayOptInDialog(pParent, bFlag);
}

bool UlgFacade::IsUsagelogActive()
{
    return UlgSession::Current().IsUsagelogActive();
}

void UlgFacade::CheckPrevCloseStatus(QWidget *pParent, const QString &sProduct)
{
    UlgSession::Current().CheckPrevCloseStatus(pParent, sProduct);
}

void UlgFacade::UpdateLanguage(int iLanguage, const QString &sResourceLibrary)
{
    UlgSession::Current().UpdateLanguage(iLanguage, sResourceLibrary);
}

} // namespace orvt::Usagelog
