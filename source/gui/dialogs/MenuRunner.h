#pragma once
// The one place where pop-up menus are run, replaceable so that tests choose an entry
// without a modal loop.

#include <QtCore/QPoint>

#include <functional>

class QAction;
class QMenu;

namespace GUI {

/// Opens the menu at a global position and answers the action chosen, or null for none.
/// The built-in runner is `QMenu::exec`.
using MenuRunner = std::function<QAction *(QMenu &, const QPoint &)>;

QAction *RunMenu(QMenu &cMenu, const QPoint &cGlobalPosition);
/// Makes the runner current (empty: the built-in one again) and returns the previous one.
MenuRunner SetMenuRunner(MenuRunner fRunner);

} // namespace GUI
