#pragma once
// The base of the application's tool windows and dialogs: a Qt dialog that is also a node,
// so a dialog can own attributes, link to other nodes' attributes and hear their events.

#include "Node.h"

#include <QtWidgets/QDialog>

namespace GUI {

/// A dialog named at construction: the name is both the node's name and the Qt object
/// name that identifies the dialog (help files, trays). Closing a dialog destroys it.
/// Kinds that keep a chain of their open dialogs link them through `NextDialog`, newest
/// first, by deriving from `DialogChain`; the base only starts the link empty.
/// Return and Enter never press a default button (a field's Return would close the dialog
/// by accident); Alt+F1 enters What's This mode.
/// Thread-safety: GUI thread only.
class Dialog : public QDialog, public virtual kalvex::Node
{
    Q_OBJECT

public:
    Dialog(QWidget *pParent, const QString &sName);
    ~Dialog() override;

    /// Refreshes this dialog and the rest of its chain; the base passes the call on.
    virtual void Refresh();
    /// Presents the dialog as a free window; the base does nothing.
    virtual void ShowAsWindow();
    /// The help file of the dialog's widget of that name: "help/whatsthis/<dialog>.<widget>.html".
    virtual QString HelpPath(const QString &sName) const;

    Dialog *NextDialog() const { return m_pNextDialog; }

    /// Gives every child widget below the root, depth first (a child's own children before
    /// it), the What's This text of the dialog's help page for the child's object name (a
    /// trailing "_label" removed), when that page exists and is not empty. The dialog's
    /// `HelpPath` names the pages when it is a `Dialog`, else the plain help path.
    static void AssignWhatsThis(QWidget *pDialog, QObject *pRoot);

    /// Key presses of the objects the dialog watches go to the dialog's own key handling.
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;

protected:
    /// A dialog placed inside another widget (a panel in a tray) is not a window that Escape
    /// could close: the key goes on to the widgets around it, as from any other panel. A
    /// dialog of its own window closes on Escape as usual.
    void keyPressEvent(QKeyEvent *pEvent) override;

    Dialog *m_pNextDialog = nullptr;

    template <class Kind>
    friend class DialogChain;
};

/// The What's This text of the dialog's widget of that name (a trailing "_label" removed):
/// the whole help page named by the dialog's `HelpPath` (the plain help path for a widget
/// that is no `Dialog`), read as UTF-8; empty when the page is missing or unreadable.
QString WhatsThisText(const QWidget *pDialog, const QString &sWidgetName);

} // namespace GUI
