#pragma once
// The usage client's operations on its one process-wide object, made on first use (its
// folder comes from the environment, which no code reads while the library loads) and
// destroyed when the library unloads. The application sets the initialised flag once usage
// reporting has started and clears it when reporting stops; every usage event is sent only
// while it reads true. Nothing here shows anything, raises errors or talks to a network.
// Thread-safety: the flag operations on any thread; the rest from one thread.

#include "app/usage/UlgSettings.h"

#include <QtCore/QString>

#include <cstdint>

namespace kalvex::detail {

class UlgStaticDisplayDialogLogicWin;

UlgStaticDisplayDialogLogicWin &UlgProcessLogic();

void UlgSetInitialized(bool bValue);
bool UlgIsInitialized();

bool UlgIsEnabled();
bool UlgIsOptedIn(UlgReleaseKind eKind);
bool UlgIsNotificationDue(UlgReleaseKind eKind, const QString &sProductPath);
bool UlgIsActive(UlgReleaseKind eKind, const QString &sProductPath);

int64_t UlgReadNextDisplayDate(const QString &sProductPath);
bool UlgWriteNextDisplayDate(const QString &sProductPath, int64_t iTime);
bool UlgClearNextDisplayDate(const QString &sProductPath);

} // namespace kalvex::detail
