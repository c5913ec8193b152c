/*
 * Runs a menu through one replaceable function held for the whole program.
 */
#include "gui/dialogs/MenuRunner.h"

#include <QtWidgets/QMenu>

namespace GUI {

namespace {

MenuRunner &CurrentRunner()
{
    // Starts empty, which makes RunMenu fall back to QMenu::exec.
    static MenuRunner s_fRunner;
    return s_fRunner;
}

} // namespace

QAction *RunMenu(QMenu &cMenu, const QPoint &cGlobalPosition)
{
    if (const MenuRunner &fRunner = CurrentRunner())
        return fRunner(cMenu, cGlobalPosition);
    return cMenu.exec(cGlobalPosition);
}

MenuRunner SetMenuRunner(MenuRunner fRunner)
{
    // Moved out first, because the next line overwrites it.
    MenuRunner fPrevious = std::move(CurrentRunner());
    CurrentRunner() = std::move(fRunner);
    return fPrevious;
}

} // namespace GUI
