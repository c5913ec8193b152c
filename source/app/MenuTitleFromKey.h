#pragma once
// The title of a main menu from the key a plug-in names it by (`Kernel::menuFile` ...).

#include <QtCore/QString>

namespace kalvex::detail {

/// The translation context of the main menus' titles. The menu bar and the titles of plug-in
/// requests translate in this one context, so that a request always reaches the menu the bar
/// built and never makes a second menu of the same meaning.
inline constexpr char s_pMainMenuContext[] = "Kalvex";
/// The disambiguation of the top menu "Windows".
inline constexpr char s_pTopMenuBarItem[] = "Top Menu Bar Item";

/// The translated title of the top menu that one of the twelve keys names; any other text
/// (another "kKalVexMenu…" text included) is returned unchanged, as a title of its own.
QString MenuTitleFromKey(const QString &sKey);

} // namespace kalvex::detail
