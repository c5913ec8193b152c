#pragma once
// The Windows menu: every registered window type, the properties windows and the trays.

class QMenu;
class QWidget;

namespace kalvex::detail {

/// A new menu (parent: the menu bar) titled "Windows" (disambiguation "Top Menu Bar
/// Item"), tear-off off, holding one entry per registered window type except "Tray",
/// "Properties" and "Node View" (text: the type's title, data: "<class>/<menu name>"), then
/// the sub-menu "Properties" with one entry per kind of target ("PropertiesDialog/<kind>")
/// and the sub-menu "Trays" with one entry per tray kind ("MTray/<kind>"). The caller
/// connects its signals and adds it to the bar.
QMenu *CreateWindowsMenu(QWidget *pMenuBar);

} // namespace kalvex::detail
