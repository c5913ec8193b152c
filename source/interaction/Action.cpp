#include "Action.h"

namespace kalvex {

namespace {

/// Never destroyed: actions may outlive every static destructor.
QList<Action *> &ActionList()
{
    static auto *s_pActions = new QList<Action *>();
    return *s_pActions;
}

} // namespace

Action::Action()
{
    ActionList().append(this);
}

Action::~Action()
{
    ActionList().removeAll(this);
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
    return ActionList();
}

} // namespace kalvex
