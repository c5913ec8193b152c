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

private:
    MarkingMenuManager();

    QStringList m_aGroupNames;
};

} // namespace GUI
