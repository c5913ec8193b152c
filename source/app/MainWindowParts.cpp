/*
 * Keeps one record of window parts, built on first use, and a separate busy flag. The status
 * functions read their callback from that record on each call, so one set or cleared later takes
 * effect at once.
 */
#include "app/MainWindowParts.h"

namespace kalvex::detail {
namespace {

constinit bool s_bMainWindowBusy = false;

} // namespace

MainWindowParts &CurrentMainWindowParts()
{
    static MainWindowParts s_cParts;
    return s_cParts;
}

void SetMainWindowStatus(int iType, const QString &sText)
{
    if (const auto pSetStatus = CurrentMainWindowParts().m_pSetStatus)
        pSetStatus(iType, sText);
}

QString MainWindowStatus()
{
    const auto pStatusText = CurrentMainWindowParts().m_pStatusText;
    return pStatusText ? pStatusText() : QString();
}

bool IsMainWindowBusy()
{
    return s_bMainWindowBusy;
}

void SetMainWindowBusy(bool bBusy)
{
    s_bMainWindowBusy = bBusy;
}

} // namespace kalvex::detail
