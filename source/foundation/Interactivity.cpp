/*
 * Sends each message box through one function that either calls the installed hook or logs the
 * text and returns the default button. The switch is atomic, but the hooks are plain pointers.
 */
#include "foundation/Interactivity.h"

#include "LogFile.h"

#include <atomic>

namespace kalvex::detail {
namespace {

constinit std::atomic<bool> s_bNonInteractive{false};

int RouteMessageBox(MessageBoxType eType, const QString &sTitle, const QString &sText, const QString &sDetails,
                    int iButtons, int iDefaultButton)
{
    // The hook is tested separately because a user may be present while no box function is
    // installed.
    if (IsNonInteractive() || !s_cInteractivityHooks.m_pShowMessageBox)
    {
        const QString sShown = sDetails.isEmpty() ? sText : sText + QLatin1Char('\n') + sDetails;
        utils::LogFile::Log(QStringLiteral("%1: %2\n").arg(sTitle, sShown));
        return iDefaultButton;
    }
    return s_cInteractivityHooks.m_pShowMessageBox(eType, sTitle, sText, sDetails, iButtons, iDefaultButton);
}

} // namespace

// Constant initialization happens before any dynamic initializer runs, so hooks installed while
// the library loads are not overwritten later.
constinit InteractivityHooks s_cInteractivityHooks;

bool IsNonInteractive()
{
    // The order matters: the null test must come before the call through the pointer.
    return s_bNonInteractive.load() || !s_cInteractivityHooks.m_pHasUser || !s_cInteractivityHooks.m_pHasUser();
}

void SetNonInteractive(bool bOn)
{
    s_bNonInteractive.store(bOn);
}

QWidget *MainWindow()
{
    return s_cInteractivityHooks.m_pMainWindow ? s_cInteractivityHooks.m_pMainWindow() : nullptr;
}

int ShowMessageBox(MessageBoxType eType, const QString &sTitle, const QString &sText)
{
    return RouteMessageBox(eType, sTitle, sText, QString(), 0, 0);
}

int ShowMessageBox(MessageBoxType eType, const QString &sTitle, const QString &sText, int iButtons, int iDefaultButton)
{
    return RouteMessageBox(eType, sTitle, sText, QString(), iButtons, iDefaultButton);
}

int ShowDetailedMessageBox(MessageBoxType eType, const QString &sTitle, const QString &sText, const QString &sDetails)
{
    return RouteMessageBox(eType, sTitle, sText, sDetails, 0, 0);
}

} // namespace kalvex::detail
