#pragma once
// The system information window: what a support request needs to know about this computer
// and this build.

#include <QtWidgets/QDialog>

namespace kalvex {
class Node;
}

namespace GUI {

/// A window over its parent listing the operating system, the processor, the memory, the Qt
/// version and the program's version; it deletes itself when closed. Each one is separate.
/// Thread-safety: GUI thread only.
class SysInfoWindow : public QDialog
{
    Q_OBJECT

public:
    /// The target node and the name are kept for the window registry's calling form; the
    /// window shows the same for every target.
    SysInfoWindow(QWidget *pParent, kalvex::Node *pTarget, const QString &sName);

    /// The lines the window shows.
    static QStringList InformationLines();
};

} // namespace GUI
