#pragma once
// The base of the pages of the properties window.

#include <QtWidgets/QFrame>

namespace GUI {

/// A page of the properties window showing the settings of one kind of object. The page
/// keeps the window that owns it, whose title and menus it uses.
/// Thread-safety: GUI thread only.
class PropertyList : public QFrame
{
    Q_OBJECT

public:
    explicit PropertyList(QWidget *pOwner);
    ~PropertyList() override;

    /// Shows the object's settings again; the base does nothing.
    virtual void Refresh();

protected:
    QWidget *m_pOwner;
};

} // namespace GUI
