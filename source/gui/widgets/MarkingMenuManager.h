#pragma once
// The process-wide manager of marking menus over the marking-menu library's controller.

#include <QtCore/QStringList>

namespace GUI {

/// Made on first use with `Instance` and never destroyed. Its construction takes the
/// library's controller and applies its options with theme 1 and layout 0.
/// Thread-safety: GUI thread only.
class MarkingMenuManager
{
public:
    static MarkingMenuManager &Instance();

    /// The names of the radial menus, one per tool group, in the order they are offered.
    const QStringList &GroupNames() const { return m_aGroupNames; }
    /// Set while a marking menu is shown: a press then starts no drag in the 3D view.
    bool IsBusy() const { return m_bBusy; }
    void SetBusy(bool bBusy) { m_bBusy = bBusy; }

private:
    MarkingMenuManager();

    QStringList m_aGroupNames;
    bool m_bBusy = false;
};

} // namespace GUI
