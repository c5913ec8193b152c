#include "app/usage/UlgStaticDisplayDialogLogicWin.h"

#include <unistd.h>

namespace kalvex::detail {
namespace {

/// The process's shared flag: byte 0 holds it as 0 or 1, byte 1 is never written.
constinit unsigned char s_aUlgSharedSection[2] = {0, 0};

} // namespace

UlgStaticDisplayDialogLogicWin::UlgStaticDisplayDialogLogicWin(UlgClock pClock) : UlgStaticDisplayDialogLogic(pClock)
{
    m_sFlagLockName = QStringLiteral("UsagelogInitializedMutex_") + QString::number(qint64(getpid()));
    // The shared flag exists as long as the library: it is opened, never created, and keeps
    // the value that another object of the process gave it.
    OpenSharedFlag();
}

UlgStaticDisplayDialogLogicWin::~UlgStaticDisplayDialogLogicWin()
{
    m_pSharedView = nullptr;
}

bool UlgStaticDisplayDialogLogicWin::OpenSharedFlag()
{
    m_pSharedView = s_aUlgSharedSection;
    return true;
}

} // namespace kalvex::detail
