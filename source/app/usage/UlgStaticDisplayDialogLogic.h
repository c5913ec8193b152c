#pragma once
// The usage client's object: the per-process flag that says whether usage reporting has been
// started, and the decisions whether reporting is on and whether the opt-in notification is
// due. The flag lives in the object and, once the shared flag can be opened
// (OpenSharedFlag), in the shared byte that every module of the process sees; it is read and
// written only under its named lock. A decision of IsActive is made once per object.
// Thread-safety: the flag operations on any thread; the decisions from one thread.

#include "app/usage/UlgDisplayOptInDialogLogic.h"
#include "app/usage/UlgSettings.h"

#include <QtCore/QByteArray>

#include <cstdint>

namespace kalvex::detail {

/// Seconds since 1970-01-01 00:00 UTC.
using UlgClock = int64_t (*)();
int64_t UlgSystemClock();

class UlgStaticDisplayDialogLogic : public UlgDisplayOptInDialogLogic
{
public:
    explicit UlgStaticDisplayDialogLogic(UlgClock pClock = &UlgSystemClock);
    ~UlgStaticDisplayDialogLogic() override;

    /// Opens the flag that the modules of the process share; false here, so that the flag
    /// lives in the object alone.
    virtual bool OpenSharedFlag();

    /// Stores the flag; does nothing when its lock can't be taken.
    void SetInitialized(bool bValue);
    /// The flag; false when its lock can't be taken.
    bool IsInitialized();

    /// Machine policy: reporting is on ("UsagelogEnabled", default on).
    bool IsEnabled() const;
    /// The user's answer for the kind (default no); false for a number that names no kind.
    bool IsOptedIn(UlgReleaseKind eKind) const;
    /// Whether the opt-in notification is due now; the first check of a schedule records its
    /// first due time.
    bool IsNotificationDue(UlgReleaseKind eKind, const QString &sProductPath);
    /// Enabled, and opted in or due; decided on the first call, the same answer afterwards.
    bool IsActive(UlgReleaseKind eKind, const QString &sProductPath);

    const QString &FlagLockName() const { return m_sFlagLockName; }

protected:
    QString m_sFlagLockName;           ///< empty here
    QByteArray m_sSectionName;         ///< "UsagelogInitializedMappingObject_" and the process id
    bool m_bCachedDecision = false;
    bool m_bDecisionComputed = false;
    bool m_bInitialized = false;
    unsigned char *m_pSharedView = nullptr; ///< byte 0 is the shared flag; none until opened

private:
    bool IsDueOnProductSchedule(const QString &sProductPath, int64_t iWaitSeconds);
    bool IsDueOnUserSchedule(UlgReleaseKind eKind, int64_t iWaitSeconds);

    UlgClock m_pClock;
};

} // namespace kalvex::detail
