#pragma once
/// \file Action.h
/// The base of named tool actions that hotkeys, menus and scripts trigger.

#include "Node.h"

#include <QtCore/QList>

namespace kalvex {

/// A node whose name is a function name of the interaction code: hotkeys, menus, scripts and
/// the function dispatcher address the action by it. An action made while the interaction
/// controller exists is in its action list (`Actions`) from its construction to its
/// destruction, in construction order; the list does not own it. Its destruction also removes
/// every hotkey binding of its name. One made without a controller stays unregistered. A subclass sets the name in its constructor and overrides
/// `DefaultHotkey` (and `SetEnabled` when it can be disabled): the base bodies of those two
/// throw "Pure virtual function %1 is not overriden in derived class %2" (code 4).
/// Thread-safety: GUI thread only.
class Action : public virtual Node
{
    KALVEX_DECLARE_CLASS(Action)

public:
    Action();
    ~Action() override;

    /// The default hotkey code (key code plus mouse-button and modifier bits; 0 for none).
    virtual int DefaultHotkey() const;
    /// A sticky binding ends only when its key is released.
    virtual bool IsSticky() const;
    /// A hidden binding is left out of the hotkey editor.
    virtual bool IsHide() const;
    virtual bool IsEnabled() const;
    virtual void SetEnabled(bool bEnabled);
    /// A press or a menu choice (bRepeat false) or the held key's auto-repeat (true).
    virtual void OnActivate(bool bRepeat);
    /// The release of the binding.
    virtual void OnDeactivate();
    /// The cursor moved while the binding is active: position and change as fractions of
    /// the 3D view's width and height.
    virtual void OnCursorMove(float fX, float fY, float fDX, float fDY);
    /// The option box of the action's menu entry.
    virtual void OnOptions();

    /// The actions of the current controller in construction order; empty without one.
    static const QList<Action *> &Actions();
};

} // namespace kalvex
