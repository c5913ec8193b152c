#pragma once
// The properties window: the settings of one node, or of one kind of object ("Brush").

#include "gui/dialogs/Dialog.h"
#include "gui/dialogs/DialogFactory.h"

#include <QtCore/QList>

class QLabel;
class QPoint;

namespace GUI {

class BrushProperties;

/// A window bound to a target node (or none) and showing one kind of properties. Its lock
/// type says whether it follows requests passed along the chain of open properties windows
/// (0, unlocked) or keeps what it shows (any other type). The target is let go when the
/// node goes away (`detail::DialogServices::RemovePropertiesTarget`), so a window never
/// holds a deleted node. This least window names its kind and target; the rows of the
/// attribute editor come with the editor itself.
/// Thread-safety: GUI thread only.
class PropertiesDialog : public Dialog
{
    Q_OBJECT

public:
    /// bTopRow: the window gets its row of kind and lock controls above the properties.
    explicit PropertiesDialog(QWidget *pParent = nullptr, const QString &sName = QString(), bool bTopRow = true);
    ~PropertiesDialog() override;

    /// Binds the window to the node; null: no target.
    void SetTarget(kalvex::Node *pNode);
    kalvex::Node *Target() const { return m_pTarget; }
    bool HasTarget() const { return m_pTarget != nullptr; }
    /// Shows the kind ("Brush", "Curve", "Geometry" ...) with the node (null: keeps the
    /// target, except that the brush kind takes the brush of the active tool), then passes
    /// the request on to the unlocked windows opened before it.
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
    /// The brush page, made the first time the window shows "Brush" or "Stamp"; else null.
    BrushProperties *BrushPage() const { return m_pBrushPage; }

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
    kalvex::Node *m_pTarget = nullptr;
    QString m_sKind;
    int m_iLockType = 0;
    QLabel *m_pCaption = nullptr;
    BrushProperties *m_pBrushPage = nullptr;
    QString m_sShownName;
};

} // namespace GUI
