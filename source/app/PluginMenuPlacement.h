#pragma once
// Places the menu entries that plug-ins requested into the main menus, once, when the main
// window builds its menus.

#include "Kernel.h"
#include "Store.h"

#include <QtCore/QList>

#include <functional>

class QMenu;
class QMenuBar;
class QObject;

namespace kalvex::detail {

/// What the placement needs of the main window.
struct PluginMenuHost
{
    QMenuBar *m_pMenuBar = nullptr;
    /// The window's top menus in menu-bar order; searched by title.
    const QList<QMenu *> *m_pTopMenus = nullptr;
    /// Appends a new top menu to the window's list and to the menu bar.
    std::function<void(QMenu *)> m_fAddTopMenu;
    /// Every callback entry's `triggered()` goes to this slot (a `SLOT(...)` text).
    QObject *m_pReceiver = nullptr;
    const char *m_pCallbackSlot = nullptr;
};

/// Places every request in order: into the top menu of its title (made at the end of the
/// bar when missing), a class request as a class sub-menu, a callback request as an entry,
/// in the sub-menu it names when it names one (made at its sub-menu position when
/// missing). An entry goes before the action at its position, framed by separators when the
/// request asks for them, or, with a position out of range, at the end after one separator
/// when asked. A request whose sub-menu was made here loses its separator flag, so that the
/// entry inside gets none. Then the window plug-ins' entries (`AddWindowPluginEntries`).
void PlacePluginMenuItems(const PluginMenuHost &cHost, Store<CustomMenuItem> &aItems);

/// Adds one entry (text: title, data: name) per available window plug-in that asks for one
/// to the first top menu whose lower-case title contains "window"; nothing without one.
void AddWindowPluginEntries(const QList<QMenu *> &aTopMenus);

} // namespace kalvex::detail
