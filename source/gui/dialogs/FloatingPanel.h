#pragma once
// A properties window of one node that floats beside the main window, such as the panel a
// new material opens with.

#include <QtWidgets/QDialog>

namespace kalvex {
class Node;
}

namespace GUI {

/// A tool window over its parent, titled with the node's name and carrying the node's class
/// name as its object name; it deletes itself when closed. It keeps no pointer to the node,
/// which the scene may delete while the window is open.
/// Thread-safety: GUI thread only.
class FloatingPanel : public QDialog
{
    Q_OBJECT

public:
    /// iFlags is kept for the panel kinds that read it; 0 is a plain panel.
    FloatingPanel(QWidget *pParent, kalvex::Node *pNode, int iFlags);
};

} // namespace GUI
