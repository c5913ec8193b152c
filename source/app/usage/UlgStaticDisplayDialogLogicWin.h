#pragma once
// The usage client's object as this platform builds it. Its flag lock is
// "UsagelogInitializedMutex_" and the process id, a lock of this process alone. The shared
// flag is a byte of the framework library, which every module of the process that carries
// the client shares and no other process sees: OpenSharedFlag always succeeds, so a flag set
// through one module reads the same through every other.
// Thread-safety: as its base.

#include "app/usage/UlgStaticDisplayDialogLogic.h"

namespace kalvex::detail {

class UlgStaticDisplayDialogLogicWin : public UlgStaticDisplayDialogLogic
{
public:
    explicit UlgStaticDisplayDialogLogicWin(UlgClock pClock = &UlgSystemClock);
    ~UlgStaticDisplayDialogLogicWin() override;

    bool OpenSharedFlag() override;
};

} // namespace kalvex::detail
