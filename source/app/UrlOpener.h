#pragma once
// Opening addresses with the desktop's default handler, behind one replaceable function so
// that tests record what would be opened instead of starting a browser.
// Thread-safety: GUI thread only.

#include <QtCore/QUrl>

#include <functional>

namespace kalvex::detail {

using UrlOpener = std::function<void(const QUrl &)>;

/// Opens the address with the installed opener (the desktop's handler by default).
void OpenUrl(const QUrl &cUrl);
/// Installs the opener (empty: the desktop's handler again) and returns the previous one.
UrlOpener SetUrlOpener(UrlOpener fOpener);

/// Opens the help page of the identifier when `HelpUrl` finds one.
void OpenDocumentation(const QString &sHelpID);

} // namespace kalvex::detail
