/*
 * Keeps each action in the current interface's event handler while it lives, and gives the
 * defaults that subclasses build on. The constructor joins the action list; the destructor leaves
 * it and drops the hotkey entries bearing the action's name. DefaultHotkey and SetEnabled throw
 * unless overridden.
 */
#include "Action.h"

#include "Kernel.h"
#include "interaction/GUIInterface.h"

namespace kalvex {

Action::Action()
{
    GUI::Interface *pInterface = GUI::Interface::Current();
    if (!pInterface)
    {
        // Without a controller there is no list to join and no hotkey table to reach it.
        Kernel()->Log(QStringLiteral("An action was created while no interface exists; it stays unregistered\n"));
        return;
    }
    pInterface->Events().actions.append(this);
}

Action::~Action()
{
    GUI::Interface *pInterface = GUI::Interface::Current();
    if (!pInterface)
        return;
    GUI::EventHandler &cEvents = pInterface->Events();
    cEvents.actions.removeAll(this);
    const QString sName = Name();
    // Removing an entry moves the next one into its place, so the index advances only when nothing
    // was removed.
    for (uint32_t i = 0; i < cEvents.table.ItemCount();)
        if (cEvents.table[i].name == sName)
            cEvents.table.RemoveItem(i);
        else
            ++i;
}

int Action::DefaultHotkey() const
{
    ThrowNotOverridden("kalvex::Action::DefaultHotkey");
}

bool Action::IsSticky() const
{
    return false;
}

bool Action::IsHide() const
{
    return false;
}

bool Action::IsEnabled() const
{
    return true;
}

void Action::SetEnabled(bool)
{
    ThrowNotOverridden("kalvex::Action::SetEnabled");
}

void Action::OnActivate(bool)
{
}

void Action::OnDeactivate()
{
}

void Action::OnCursorMove(float, float, float, float)
{
}

void Action::OnOptions()
{
}

const QList<Action *> &Action::Actions()
{
    // The list is returned by reference, so the case without an interface needs an empty one that
    // outlives the call.
    static const QList<Action *> s_aNone;
    GUI::Interface *pInterface = GUI::Interface::Current();
    return pInterface ? pInterface->Events().actions : s_aNone;
}

} // namespace kalvex
