#pragma once
// A menu whose entries are drawn by child widgets of its own (`QKvMenuItem`), so that an
// entry can carry an option box beside its text.

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtGui/QIcon>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>

class QKvAction;
class QKvMenuItem;
class QKvMenuReference;
class QVBoxLayout;

/// Every entry is an item widget in the menu's vertical layout plus an action of the hidden
/// reference menu, in one order. Choosing an item triggers its action, which the reference
/// menu announces through this menu's `triggered(QAction*)` (and the menu bar's above), and
/// hides the menu; clicking an item's option box reports `optionBoxActivated(QAction*)`.
/// The keyboard works it as any menu: Up and Down (Home and End) move the current entry over
/// the enabled ones, wrapping round; Return, Enter (and Space where the style says so) choose
/// it, or open its submenu at its first entry, as Right does; Left and Escape close a submenu
/// and go back to the menu that opened it; an entry's "&" letter chooses it. Other keys, and
/// Left, Right and Escape in a menu of the menu bar, are the menu bar's as for any menu. The
/// pointer over an entry makes it the current one.
/// Thread-safety: GUI thread only.
class QKvMenu : public QMenu
{
    Q_OBJECT

public:
    explicit QKvMenu(QWidget *pParent = nullptr);
    ~QKvMenu() override;

    /// Adds an existing action; its option box is as the action says, its shortcut unchanged.
    void addAction(QKvAction *pAction);
    /// A new action (the menu its parent); the shortcut is set only when not empty.
    QKvAction *addAction(const QString &sText, bool bHasOptionBox = false, const QKeySequence &cShortcut = QKeySequence());
    QKvAction *addAction(const QIcon &cIcon, const QString &sText, bool bHasOptionBox = false,
                         const QKeySequence &cShortcut = QKeySequence());
    /// A new action whose `triggered()` runs the receiver's member; the shortcut is always set.
    QKvAction *addAction(const QString &sText, const QObject *pReceiver, const char *pMember, bool bHasOptionBox = false,
                         const QKeySequence &cShortcut = QKeySequence());
    QKvAction *addAction(const QIcon &cIcon, const QString &sText, const QObject *pReceiver, const char *pMember,
                         bool bHasOptionBox = false, const QKeySequence &cShortcut = QKeySequence());
    QKvAction *addSeparator();
    /// A new submenu (a child of this menu) behind a new entry with its title.
    QKvMenu *addMenu(const QString &sTitle);
    /// Puts an existing action right before `pBefore` (at the end when that is no entry).
    void insertAction(QAction *pBefore, QKvAction *pAction);
    QKvAction *insertAction(QAction *pBefore, const QString &sText, bool bHasOptionBox = false,
                            const QKeySequence &cShortcut = QKeySequence());
    QKvAction *insertSeparator(QAction *pBefore);

    /// The entries, in order (the reference menu's actions).
    QList<QAction *> actions() const;
    /// The entries of any menu: a `QKvMenu`'s own, or the plain actions of another menu.
    static QList<QAction *> EntriesOf(const QMenu &cMenu);
    QKvMenuReference *reference() const { return m_pReference; }
    /// The last option-box action hovered; null at first.
    QKvAction *hoveredAction() const { return m_pHoveredAction; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// The entry the keyboard or the pointer is on; null when none is.
    QKvMenuItem *currentItem() const;
    /// Makes the item the current entry (null: none) and shows it so.
    void setCurrentItem(QKvMenuItem *pItem);
    /// The first entry that can be chosen becomes the current one (none when there is none).
    void setCurrentToFirst();

signals:
    void optionBoxActivated(QAction *pA);

private slots:
    void slotActionHovered();

protected:
    void keyPressEvent(QKeyEvent *pEvent) override;
    void showEvent(QShowEvent *pEvent) override;

private:
    /// The entries that the keyboard can reach, in order.
    QList<QKvMenuItem *> ReachableItems() const;
    /// Chooses the item's entry: opens its submenu at the first entry, or triggers it.
    void ChooseItem(QKvMenuItem *pItem);
    /// Closes this menu when it is a submenu of another `QKvMenu`; false otherwise.
    bool CloseAsSubmenu();

    /// The core step of every add and insert: an item and the reference's action.
    void AddEntry(QKvAction *pAction, QAction *pBefore);
    QKvAction *NewAction(const QIcon &cIcon, const QString &sText, bool bHasOptionBox);

    QKvMenuReference *m_pReference = nullptr;
    QVBoxLayout *m_pLayout = nullptr;
    QKvAction *m_pHoveredAction = nullptr;
    QPointer<QKvMenuItem> m_pCurrentItem;
};
