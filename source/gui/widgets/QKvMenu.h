#pragma once
// A menu whose entries are rows of their own (`QKvMenuItem`), so that a row can carry an
// option box next to its text.

#include <QtCore/QList>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>

class QKvAction;

/// Keeps its own list of `QKvAction` entries, each shown as a row. Choosing a row triggers
/// its action, which the menu reports with `triggered(QAction*)` like any menu entry, and
/// hides the menu; clicking a row's option box reports `optionBoxActivated(QAction*)`.
/// Thread-safety: GUI thread only.
class QKvMenu : public QMenu
{
    Q_OBJECT

public:
    explicit QKvMenu(QWidget *pParent = nullptr);
    ~QKvMenu() override;

    /// Adds an existing action as a row.
    void AddAction(QKvAction *pAction);
    /// A new action with the text and option-box flag as a row; the shortcut is set only
    /// when not empty.
    QKvAction *AddAction(const QString &sText, bool bOptionBox, const QKeySequence &cShortcut = QKeySequence());
    /// The same, inserted before the given action (appended when it is not in the menu).
    QKvAction *InsertAction(QKvAction *pBefore, const QString &sText, bool bOptionBox, const QKeySequence &cShortcut = QKeySequence());
    void AddSeparator();
    void InsertSeparator(QKvAction *pBefore);
    /// The menu's actions in row order.
    const QList<QKvAction *> &Actions() const { return m_aActions; }

signals:
    void optionBoxActivated(QAction *pAction);

public slots:
    void slotActionHovered();

private:
    void Connect(QKvAction *pAction);
    QKvAction *NewAction(const QString &sText, bool bOptionBox, const QKeySequence &cShortcut);

    QList<QKvAction *> m_aActions;
};
