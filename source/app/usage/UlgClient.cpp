/*
 * Gives callers free functions that forward to one shared logic object, so that they need only a
 * forward declaration of its type.
 */
#include "app/usage/UlgClient.h"

#include "app/usage/UlgStaticDisplayDialogLogicWin.h"

namespace kalvex::detail {

UlgStaticDisplayDialogLogicWin &UlgProcessLogic()
{
    // Built on the first call, and C++ makes concurrent first calls wait for that one
    // construction. Even a plain query such as UlgIsInitialized can therefore trigger it.
    static UlgStaticDisplayDialogLogicWin s_cLogic;
    return s_cLogic;
}

void UlgSetInitialized(bool bValue)
{
    UlgProcessLogic().SetInitialized(bValue);
}

bool UlgIsInitialized()
{
    return UlgProcessLogic().IsInitialized();
}

bool UlgIsEnabled()
{
    return UlgProcessLogic().IsEnabled();
}

bool UlgIsOptedIn(UlgReleaseKind eKind)
{
    return UlgProcessLogic().IsOptedIn(eKind);
}

bool UlgIsNotificationDue(UlgReleaseKind eKind, const QString &sProductPath)
{
    return UlgProcessLogic().IsNotificationDue(eKind, sProductPath);
}

bool UlgIsActive(UlgReleaseKind eKind, const QString &sProductPath)
{
    return UlgProcessLogic().IsActive(eKind, sProductPath);
}

// The result is passed on unchanged, including any special value the logic object returns in place
// of a date.
int64_t UlgReadNextDisplayDate(const QString &sProductPath)
{
    return UlgProcessLogic().ReadNextDisplayDate(sProductPath);
}

bool UlgWriteNextDisplayDate(const QString &sProductPath, int64_t iTime)
{
    return UlgProcessLogic().WriteNextDisplayDate(sProductPath, iTime);
}

bool UlgClearNextDisplayDate(const QString &sProductPath)
{
    return UlgProcessLogic().ClearNextDisplayDate(sProductPath);
}

} // namespace kalvex::detail
