/*
 * Decides whether usage reporting is active and keeps the flag that says it was started. IsActive
 * asks the machine policy first, then the user's answer, then IsNotificationDue, which picks
 * either the product's schedule or the user's. Both schedules compare a due time with the injected
 * clock and record a first due time when none exists, so a check can write settings.
 */
#include "app/usage/UlgStaticDisplayDialogLogic.h"

#include "app/usage/UlgLockRegistry.h"
#include "app/usage/UlgWStringFormater.h"

#include <QtCore/QDateTime>

#include <algorithm>

#include <unistd.h>

namespace kalvex::detail {

namespace {
constexpr int64_t s_iUlgSecondsPerDay = 86'400;
} // namespace

int64_t UlgSystemClock()
{
    return QDateTime::currentSecsSinceEpoch();
}

UlgStaticDisplayDialogLogic::UlgStaticDisplayDialogLogic(UlgClock pClock)
    : m_sSectionName("UsagelogInitializedMappingObject_" + QByteArray::number(qint64(getpid()))),
      m_pClock(pClock ? pClock : &UlgSystemClock)
{
}

UlgStaticDisplayDialogLogic::~UlgStaticDisplayDialogLogic() = default;

bool UlgStaticDisplayDialogLogic::OpenSharedFlag()
{
    return false;
}

void UlgStaticDisplayDialogLogic::SetInitialized(bool bValue)
{
    const UlgLockRegistry::Guard cGuard(m_sFlagLockName);
    if (!cGuard.Holds())
        return;
    m_bInitialized = bValue;
    // OpenSharedFlag has to succeed before m_pSharedView is used, since the pointer is null until
    // then. The object's own copy is set either way.
    if (OpenSharedFlag())
        m_pSharedView[0] = bValue ? 1 : 0;
}

bool UlgStaticDisplayDialogLogic::IsInitialized()
{
    const UlgLockRegistry::Guard cGuard(m_sFlagLockName);
    if (!cGuard.Holds())
        return false;
    // The shared byte wins over the object's copy, so a value set through another object of the
    // process is picked up here.
    if (OpenSharedFlag())
        m_bInitialized = m_pSharedView[0] != 0;
    return m_bInitialized;
}

bool UlgStaticDisplayDialogLogic::IsEnabled() const
{
    return UlgSettingOrDefault(UlgSettings::Enabled) != 0;
}

bool UlgStaticDisplayDialogLogic::IsOptedIn(UlgReleaseKind eKind) const
{
    return UlgIsReleaseKind(int(eKind)) && UlgSettingOrDefault(UlgSettings::OptIn[int(eKind)]) != 0;
}

bool UlgStaticDisplayDialogLogic::IsNotificationDue(UlgReleaseKind eKind, const QString &sProductPath)
{
    if (!UlgIsReleaseKind(int(eKind)) || !IsEnabled())
        return false;
    // Tested before the notification policy and the opt-in answer: while this value is missing or
    // 0, neither of them can hold the notification back.
    if (UlgSettingOrDefault(UlgSettings::RePrompted) == 0)
        return true;
    if (UlgSettingOrDefault(UlgSettings::ActiveNotification) == 0 || IsOptedIn(eKind))
        return false;
    const UlgSetting &cWait = eKind == UlgReleaseKind::Release ? UlgSettings::WaitTimeRelease : UlgSettings::WaitTimeBeta;
    // The product is formed in 64 bits: the default of 2 days gives 172,800 seconds, and even the
    // largest DWORD times 86,400 fits.
    const int64_t iWaitSeconds = int64_t(uint32_t(UlgSettingOrDefault(cWait))) * s_iUlgSecondsPerDay;
    if (UlgSettingOrDefault(UlgSettings::ProductSpecificNotification) != 0)
        return IsDueOnProductSchedule(sProductPath, iWaitSeconds);
    return IsDueOnUserSchedule(eKind, iWaitSeconds);
}

bool UlgStaticDisplayDialogLogic::IsDueOnProductSchedule(const QString &sProductPath, int64_t iWaitSeconds)
{
    int64_t iDue = ReadNextDisplayDate(sProductPath);
    const int64_t iNow = m_pClock();
    if (iDue == s_iUnreadable || iDue == s_iNotListed)
    {
        iDue = iNow + iWaitSeconds;
        WriteNextDisplayDate(sProductPath, iDue); // not listed after all: checked again next time
        return iNow >= iDue;
    }
    if (iDue == s_iNoDate)
        return false;
    return iNow >= iDue;
}

bool UlgStaticDisplayDialogLogic::IsDueOnUserSchedule(UlgReleaseKind eKind, int64_t iWaitSeconds)
{
    const int iKind = int(eKind);
    if (UlgSettingOrDefault(UlgSettings::RemindOn[iKind]) == 0)
        return false;
    const std::optional<QString> sNextText = UlgReadSettingText(UlgSettings::NextDisplayDate[iKind]);
    const int64_t iNext = sNextText ? UlgWStringFormater::Number(*sNextText).value_or(0) : 0;
    const std::optional<uint64_t> iDisplayed = UlgReadSetting(UlgSettings::DisplayedDate);
    // The later of the two dates counts: 500 and 900 give 900. Missing or unparsable text counts
    // as 0, and 0 from both means that nothing is scheduled yet.
    int64_t iDue = std::max(iNext, iDisplayed ? int64_t(*iDisplayed) : 0);
    const int64_t iNow = m_pClock();
    if (iDue == 0)
    {
        // With a wait of 2 days the first check at 1,000,000 records 1,172,800 and answers false;
        // with a wait of 0 the due time is now and the answer is true at once.
        iDue = iNow + iWaitSeconds;
        if (iDisplayed)
            UlgWriteSetting(UlgSettings::DisplayedDate, uint64_t(iDue));
        UlgWriteSettingText(UlgSettings::NextDisplayDate[iKind], UlgWStringFormater::Text(iDue));
    }
    return iNow >= iDue;
}

bool UlgStaticDisplayDialogLogic::IsActive(UlgReleaseKind eKind, const QString &sProductPath)
{
    if (m_bDecisionComputed)
        return m_bCachedDecision;
    // The opt-in answer needs its own branch: IsNotificationDue can return false for a user who
    // has opted in, although reporting is active for that user.
    if (!IsEnabled())
        m_bCachedDecision = false;
    else if (IsOptedIn(eKind))
        m_bCachedDecision = true;
    else
        m_bCachedDecision = IsNotificationDue(eKind, sProductPath);
    m_bDecisionComputed = true;
    return m_bCachedDecision;
}

} // namespace kalvex::detail
