#pragma once
// A menu of every registered class, each a class menu of its live named nodes.

#include <QtWidgets/QMenu>

namespace GUI {

/// An untitled menu holding one `ClassMenu` per registered class, in registry order, titled
/// with the class name; each offers "Create New Instance" when creation is allowed. A choice
/// is left in `ClassMenu::s_pChosenNode`.
/// Thread-safety: GUI thread only.
class NodeMenu : public QMenu
{
    Q_OBJECT

public:
    NodeMenu(bool bAllowCreate, bool bOpenProperties, QWidget *pParent = nullptr);
};

} // namespace GUI
