/*
 * Sends addresses through one process-wide std::function that can be swapped at run time, falling
 * back to QDesktopServices while it is empty.
 */
#include "app/UrlOpener.h"

#include "app/HelpSystem.h"

#include <QtGui/QDesktopServices>

namespace kalvex::detail {
namespace {

UrlOpener &InstalledOpener()
{
    static UrlOpener s_fOpener;
    return s_fOpener;
}

} // namespace

void OpenUrl(const QUrl &cUrl)
{
    if (InstalledOpener())
        InstalledOpener()(cUrl);
    else
        QDesktopServices::openUrl(cUrl);
}

UrlOpener SetUrlOpener(UrlOpener fOpener)
{
    UrlOpener fPrevious = std::move(InstalledOpener());
    // The move above leaves the slot in an unspecified state, so this assignment must follow
    // before the next OpenUrl.
    InstalledOpener() = std::move(fOpener);
    return fPrevious;
}

void OpenDocumentation(const QString &sHelpID)
{
    const QUrl cUrl = HelpUrl(sHelpID);
    if (!cUrl.isEmpty())
        OpenUrl(cUrl);
}

} // namespace kalvex::detail
