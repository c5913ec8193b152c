#pragma once
// A menu entry that a `QKvMenu` shows as an item of its own, optionally with an option box.

#include <QtGui/QAction>

class QMenu;

/// An action that knows whether its entry in a `QKvMenu` carries an option box (fixed at
/// construction). A click on the option box reports `optionBoxActivated()` here and
/// `optionBoxActivated(QAction*)` on the menu that owns the action; it triggers nothing.
/// Thread-safety: GUI thread only.
class QKvAction : public QAction
{
    Q_OBJECT

public:
    explicit QKvAction(QObject *pParent = nullptr);
    QKvAction(const QString &sText, bool bHasOptionBox, QObject *pParent);
    QKvAction(const QIcon &cIcon, const QString &sText, bool bHasOptionBox, QObject *pParent);
    ~QKvAction() override;

    bool hasOptionBox() const { return m_bHasOptionBox; }
    /// Sets the entry's submenu and reports `submenuCreated()`.
    void setMenu(QMenu *pMenu);

signals:
    void optionBoxActivated();
    void submenuCreated();

public slots:
    void activateOptionBox();
    /// Runs the action as a click on a plain menu entry does.
    void trigger();

private:
    bool m_bHasOptionBox = false;
};
