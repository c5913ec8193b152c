#pragma once
// The properties window: the settings of one node, or of one kind of object ("Brush").

#include "gui/dialogs/Dialog.h"
#include "gui/dialogs/DialogFactory.h"

#include <QtCore/QList>

class QLabel;
class QPoint;

namespace kalvex {
class BrushOperation;
}

namespace GUI {

class BrushProperties;

/// A window bound to a target node (or none) and showing one kind of properties. Its lock
/// type says whether it follows requests passed along the chain of open properties windows
/// (0, unlocked) or keeps what it shows (any other type). The target is let go when the
/// node goes away (`detail::DialogServices::RemovePropertiesTarget`), so a window never
/// holds a deleted node. It names its kind and target, and shows either the attribute editor
/// of its target (one row per shown attribute) or the brush page of the current tool.
/// Thread-safety: GUI thread only.
class PropertiesDialog : public Dialog
{
    Q_OBJECT

public:
    /// bTopRow: the window gets its row of kind and lock controls above the properties.
    explicit PropertiesDialog(QWidget *pParent = nullptr, const QString &sName = QString(), bool bTopRow = true);
    ~PropertiesDialog() override;

    /// Binds the window to the node and shows its attribute editor in place of the brush page
    /// or an earlier editor; null: no target and no editor.
    void SetTarget(kalvex::Node *pNode);
    kalvex::Node *Target() const { return m_pTarget; }
    bool HasTarget() const { return m_pTarget != nullptr; }
    /// Shows the kind ("Brush", "Curve", "Geometry" ...) with the node (null: keeps the
    /// target, except for the brush kind), then passes the request on to the unlocked windows
    /// opened before it. The brush kind, for the current tool (or the tool given) when that
    /// tool runs the active brush operation, or for no tool while an operation is active,
    /// shows the operation's attributes (`SetTarget` with the node it names for its settings,
    /// else the operation) under the tool's name, so its colour row shows in every open
    /// window; otherwise the tool on the brush page.
    void ShowType(const QString &sKind, kalvex::Node *pNode);
    const QString &Kind() const { return m_sKind; }
    /// Shows the kind with the node, unless the window keeps what it shows (lock type 2, or
    /// lock type 1 for another kind) or the node is null.
    void SetType(const QString &sKind, kalvex::Node *pNode);
    int LockType() const { return m_iLockType; }
    /// Shows the kind and target again.
    void Refresh() override;
    /// Names what the window shows: "Properties: <name>" as its title, or as its tab's text
    /// (with the current tool's icon for the brush kind) inside a tab panel.
    void SetTitle(const QString &sName);
    const QString &ShownName() const { return m_sShownName; }
    /// The brush page, made the first time the window shows "Brush" or "Stamp" for a built-in
    /// tool; null while the window shows an attribute editor.
    BrushProperties *BrushPage() const { return m_pBrushPage; }
    /// The attribute editor of the target; null while there is none.
    QWidget *Editor() const { return m_pEditor; }

    /// Offers the open trays in a menu at the point (at the menu's top level, or under
    /// "Store To") and stores the target into the one chosen: for "Stamp" the stamp's picture
    /// file, for "Falloff" a copy of the curve. Other kinds store nothing.
    void ShowTrayMenu(const QPoint &cPoint, const QString &sKind, kalvex::Node *pTarget, bool bTopLevel = true);
    /// Stores the target into the first opened tray of the name, as `ShowTrayMenu` does.
    static void StoreToTray(const QString &sTray, const QString &sKind, kalvex::Node *pTarget);

    /// The open properties windows, newest first.
    static const QList<PropertiesDialog *> &OpenDialogs();

    struct Factory : DialogFactory
    {
        QWidget *Create(const QString &sKind, QWidget *pParent, const QString &sName) const override;
    };

public slots:
    /// Sets the lock type and refreshes.
    void OnSetLock(int iLockType);

private:
    /// Shows the operation's attributes unless the window keeps what it shows.
    void ShowOperation(kalvex::BrushOperation &cOperation);
    /// Hands the request to the next unlocked window of the chain.
    void PassOn(const QString &sKind, kalvex::Node *pNode);
    /// Takes the editor and the brush page away.
    void RemoveEditors();

    kalvex::Node *m_pTarget = nullptr;
    QString m_sKind;
    int m_iLockType = 0;
    QLabel *m_pCaption = nullptr;
    BrushProperties *m_pBrushPage = nullptr;
    QWidget *m_pEditor = nullptr;
    QString m_sShownName;
};

} // namespace GUI
