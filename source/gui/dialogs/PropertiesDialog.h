#pragma once
// The properties window: the settings of one node, or of one kind of object ("Brush").

#include "AttributePointer.h"
#include "gui/dialogs/Dialog.h"
#include "gui/dialogs/DialogChain.h"
#include "gui/dialogs/DialogFactory.h"

#include <QtCore/QList>

class QPoint;
class QVBoxLayout;

namespace kalvex {
class HelpButton;
}

namespace GUI {

class BrushProperties;
class CollapsableContainer;
class PropertyList;

/// The node every unlocked properties window shows: the object list sets it to the node the
/// user selects, the controller to the active brush operation.
kalvex::AttributePointer<kalvex::Node> &PropertiesSelection();

/// A window (or docked tab) bound to a target node (or none) showing either the generic
/// attribute editor of the node (`CollapsableContainer`) or the hand-made panel of a kind
/// ("Brush", "Stamp", "Curve"). The open windows form a chain, newest first; requests go to
/// the head `s_pFirst` and travel down, and each window takes what its lock allows: 0
/// follows every request, 1 only those of its kind (or of nodes of its target's class), 2
/// none. A named node given to `SetTarget` shows in every window that takes it, a nameless
/// one only in the first. The target's destruction and the application's end empty the
/// window, so no editor outlives its node; the editor is released later, so a row whose
/// edit makes the window change its target finishes its slot safely.
/// Thread-safety: GUI thread only.
class PropertiesDialog : public Dialog, public DialogChain<PropertiesDialog>
{
    Q_OBJECT

public:
    /// bHeader: an empty row above the panel.
    explicit PropertiesDialog(QWidget *pParent = nullptr, const QString &sName = QString(), bool bHeader = true);
    ~PropertiesDialog() override;

    /// Shows the node's attribute editor (of the holder's attributes when given) and passes
    /// a named node on down the chain; a null node, or one the lock refuses, goes straight
    /// on to the next window.
    void SetTarget(kalvex::Node *pNode, kalvex::Node *pHolder = nullptr);
    kalvex::Node *Target() const { return m_pTarget; }
    bool HasTarget() const { return m_pTarget != nullptr; }
    /// Shows the kind with the node (null: for "Brush", the current tool or the active brush
    /// operation; otherwise the panel refreshes) and passes the request on down the chain.
    void ShowType(const QString &sKind, kalvex::Node *pNode);
    /// What the window shows: a kind word, or the class name of the target.
    const QString &Kind() const { return m_sKind; }
    /// Shows the kind's panel ("Brush", "Stamp", "Curve") or, for "Displacement" and
    /// "Texture Baker", the node's attribute editor; any other kind stores kind and node and
    /// builds nothing. Nothing happens under lock 2, under lock 1 for another kind, or for a
    /// null node.
    void SetType(const QString &sKind, kalvex::Node *pNode);
    int LockType() const { return m_iLockType; }
    /// Names what the window shows, "Properties: <text>": as its own title, as the title of
    /// the window around a page holding it, or as its tab's text and icon in a tab panel.
    void SetTitle(const QString &sText);
    const QString &ShownName() const { return m_sTitle; }

    PropertyList *Panel() const { return m_pPanel; }
    /// The panel when it is the brush page; null otherwise.
    BrushProperties *BrushPage() const;
    /// The attribute editor of the target; null while there is none.
    CollapsableContainer *Editor() const { return m_pEditor; }
    kalvex::HelpButton *HelpPageButton() const { return m_pHelpButton; }

    /// Refreshes the panel, then the rest of the chain.
    void Refresh() override;
    /// Fixes the column to its size hint.
    void ShowAsWindow() override;
    /// "help/whatsthis/<kind>.<name>.html".
    QString HelpPath(const QString &sName) const override;
    void OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType) override;

    /// Offers the open trays in a menu at the point (at the menu's top level, or under
    /// "Store To") and stores the target into the one chosen: for "Stamp" the stamp's picture
    /// file, for "Falloff" a copy of the curve. Other kinds store nothing.
    void ShowTrayMenu(const QPoint &cPoint, const QString &sKind, kalvex::Node *pTarget, bool bTopLevel = true);
    /// Stores the target into the first opened tray of the name, as `ShowTrayMenu` does.
    static void StoreToTray(const QString &sTray, const QString &sKind, kalvex::Node *pTarget);

    /// The open properties windows, newest first: a walk of the chain.
    static QList<PropertiesDialog *> OpenDialogs();

    struct Factory : DialogFactory
    {
        QWidget *Create(const QString &sKind, QWidget *pParent, const QString &sName) const override;
    };

public slots:
    /// Sets the lock and titles the window again (a tab shows the lock).
    void OnSetLock(int iType);
    /// Empties the window: no target, "node" cleared, an empty title; the panel, the editor
    /// and the help button are hidden and released. The kind stays.
    void RemoveTarget();

protected slots:
    /// Nothing calls these.
    void OnSetType();
    void OnChangeName();

private:
    /// Builds the node's editor (of the holder's attributes when given) at the column's end.
    void BuildEditor(kalvex::Node &cNode, kalvex::Node *pHolder);
    bool HasContent() const { return m_pPanel || m_pEditor || m_pHelpButton; }

    kalvex::Node *m_pTarget = nullptr;
    QString m_sKind;
    QString m_sTitle;
    QVBoxLayout *m_pLayout;
    int m_iLockType = 0;
    PropertyList *m_pPanel = nullptr;
    CollapsableContainer *m_pEditor = nullptr;
    kalvex::HelpButton *m_pHelpButton = nullptr;
    /// Set while the target's own event (its end, its rebuild) is being handled.
    bool m_bNodeSpeaking = false;
    kalvex::AttributePointer<kalvex::Node> m_cSelection{this, QStringLiteral("selection")};
    kalvex::AttributePointer<kalvex::Node> m_cNode{this, QStringLiteral("node")};
};

} // namespace GUI
