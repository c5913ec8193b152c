#pragma once
// The help system of the main window: the address of a help page from the help preferences
// ("helptype", "helplocation", "langhelp") and the help tables of the resources file, the
// named web links of the Help menu, and the what's-this texts of menu entries and panels.
// Every help that cannot be reached is reported in a box over the main window, and the
// answer is then an empty address; nothing is thrown.
// Thread-safety: GUI thread only.

#include <QtCore/QString>
#include <QtCore/QUrl>

namespace kalvex::detail {

/// The pointer file of the help installed on this computer, below the folders for data of
/// all users, the first that exists; "" when there is none.
inline constexpr char s_pInstalledHelpPointer[] = "Orvantis/Help/Kalvex/2012/HelpLocation.txt";

/// The address of the help page of the identifier (empty: the start page) from the help
/// source the preferences choose: 0 the web site (its server must resolve), 1 the installed
/// help, any other value the custom location. Empty, after a box, when the help or the page
/// cannot be found.
QUrl HelpUrl(const QString &sHelpID);
/// The link of the name for the help language; "" when the tables lack it.
QString HelpLink(const QString &sName);
/// The what's-this page "help/whatsthis/<id>.html" below the current folder, read as 8-bit
/// text; "" when it cannot be read.
QString WhatsThisText(const QString &sID);

} // namespace kalvex::detail
