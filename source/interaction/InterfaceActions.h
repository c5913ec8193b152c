#pragma once
// The controller's own tool actions: the flood, one radial menu per tool group and the hot
// box. The controller makes and owns them; each is in the action list under its name, so
// hotkeys, menus and scripts reach it.
// Thread-safety: GUI thread only.

#include "Action.h"
#include "interaction/GUIInterface.h"

#include <QtCore/QString>

namespace GUI {

/// "Flood Action": floods the current brush over the mesh from the camera, on every
/// activation, the key's auto-repeats included.
class Interface::FloodAction : public kalvex::Action
{
public:
    FloodAction();
    int DefaultHotkey() const override;
    void OnActivate(bool bRepeat) override;
};

/// "Radial Cmd " + group: opens the marking menu of one tool group at the cursor and runs
/// the chosen function. While the menu is up (until the release) further activations do
/// nothing.
class Interface::RadialcmdAction : public kalvex::Action
{
public:
    explicit RadialcmdAction(const QString &sGroup);
    int DefaultHotkey() const override;
    void OnActivate(bool bRepeat) override;
    void OnDeactivate() override;
    const QString &Group() const { return m_sGroup; }
    bool IsActive() const { return m_bActive; }

private:
    QString m_sGroup;
    bool m_bActive = false;
};

/// "Hotbox": opens the hot box at the cursor, once until the release.
class Interface::HotboxAction : public kalvex::Action
{
public:
    HotboxAction();
    int DefaultHotkey() const override;
    bool IsSticky() const override;
    void OnActivate(bool bRepeat) override;
    void OnDeactivate() override;
    /// The key code of the last binding of the name; −1 without one.
    int BoundHotkey() const;
    bool IsActive() const { return m_bActive; }

private:
    bool m_bActive = false;
};

} // namespace GUI
