#pragma once
// A tray window: a named collection of items (stamps, stencils, camera bookmarks) that
// outlives scenes.

#include "gui/dialogs/DialogChain.h"
#include "gui/dialogs/DialogFactory.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QList>
#include <QtCore/QPointer>

class QAction;
class QMenu;
class QScrollArea;
class QToolButton;

namespace GUI {

class QTrayItem;
class TrayItem;
class TrayItemList;

/// Its object name is the name it was made with ("unknown_tray" for a null name). A tray
/// made without a kind whose name is a kind text takes that kind. A tray starts with the
/// items of its own file, "Trays/<name>.txt" in the data folder (in the settings folder when
/// the data folder has none), or else as the kernel's file references resolve that name (see
/// `TrayFile.h`). When it is destroyed it writes its items back to its file in the tray
/// folder, all but those of the scene: the data folder, or the settings folder for the trays
/// the main window destroys last in its shut-down. The application
/// keeps every tray in one list, oldest first. A tray owns its items, in the order of its item
/// list, which shows them as buttons beside the menu button; picking a button makes it the
/// tray's current item, releases the one before and applies the item, and picking the
/// current button applies it again. The menu adds items (of the tray's kind, or of any kind
/// from a submenu), deletes and renames the current one, and in stamp and stencil trays hands
/// it to the community browser while that is available.
/// The trays form one chain, newest first from `s_pFirst`.
/// Thread-safety: GUI thread only.
class MTray : public Dialog, public DialogChain<MTray>
{
    Q_OBJECT

public:
    /// The dialog kind table's row "MTray": a tray of the name, its kind taken from the name.
    struct Factory : DialogFactory
    {
        QWidget *Create(const QString &sKind, QWidget *pParent, const QString &sName) const override;
    };

    MTray(QWidget *pParent, const QString &sName, const QString &sType);
    /// Saves the tray first.
    ~MTray() override;

    /// Every open tray, oldest first: the chain walked from its end.
    static QList<MTray *> Trays();
    /// Refreshes the rest of the chain, then repaints this tray's buttons.
    void Refresh() override;
    /// Takes every item with the scene flag out of every tray and deletes it.
    static void RemoveSceneItems();
    /// Draws again the buttons of the items of the kind (every button for the empty kind) in
    /// every open tray.
    static void RepaintItems(const QString &sType);

    const QString &Kind() const { return m_sType; }
    const QList<TrayItem *> &Items() const;
    /// Adds and owns the item; refuses one whose non-empty name an item of the tray has
    /// already, with a critical box, and forgets a held mouse button (false; the item stays
    /// the caller's).
    bool AddItem(TrayItem *pItem);
    /// Adds and owns the item at the index (past the end: last), without the name check.
    void InsertItem(TrayItem *pItem, int iIndex);
    /// Whether an item of the tray has exactly this name.
    bool HasItemNamed(const QString &sName) const;
    /// Takes the item out of the tray and deletes it, its button later; nothing for an item of
    /// another tray.
    void RemoveItem(TrayItem *pItem);
    /// Adds the items of a tray file (the empty name: the tray's own file in the data folder,
    /// or in the settings folder when the data folder has none), as the constructor reads its
    /// own; nothing when the file cannot be opened. A line whose kind makes no item or whose
    /// name the tray has is skipped with a log line. Every load takes the data folder as the
    /// tray folder, the folder trays are saved to.
    void LoadTray(const QString &sFileName);
    /// Points the tray folder elsewhere until the next load: the main window's shut-down
    /// gives the settings folder to the trays it destroys after the preferences.
    static void SetTrayFolder(const QString &sFolder);
    /// Writes the items that are not the scene's to the tray's own file in the tray folder,
    /// making its folders below the tray folder when missing (a "/" in the name is a folder
    /// below "Trays"); nothing without a tray folder or for a name that leads out of "Trays".
    /// The file is replaced only once complete; a failure is logged and keeps the file there
    /// was.
    void SaveTray() const;
    /// Enables "Delete", "Rename" and the upload exactly while there is a current item.
    void UpdateActions();
    /// Records the script command that picks the item again (a name below the working
    /// folder relative to it).
    static void RecordToggleCommand(const TrayItem &cItem);

    /// The buttons of the items, in item order.
    TrayItemList *ItemList() const { return m_pList; }
    QMenu *Menu() const { return m_pMenu; }
    QToolButton *MenuButton() const { return m_pMenuButton; }
    /// The button picked last, or null.
    QTrayItem *CurrentItem() const;

    /// Fills the list of tray kinds and their titles (`TrayKinds`) once; the main window calls
    /// it at start-up.
    static void RegisterKinds();
    /// In every tray: presses and checks each button whose item has the kind and the name
    /// (compared locale-aware), which makes it current there and applies it (a button already
    /// pressed is left as it is); releases every other button and unchecks, without a signal,
    /// those of the kind. With ensure visible a chosen button is scrolled into view with a
    /// margin of 50. A call made while one runs (an applied tool selecting itself again)
    /// applies nothing: for the same item it leaves the choice to the walk under way, for
    /// another it only shows it. Answers whether a tray holds such an item.
    static bool SelectItem(const QString &sType, const QString &sName, bool bEnsureVisible);
    /// As `SelectItem`, but the matching buttons become current, pressed and checked with
    /// their signals blocked: nothing is applied or recorded.
    static void ShowItemChecked(const QString &sType, const QString &sName, bool bEnsureVisible);
    /// In every tray of that name, activates the item at the 1-based index and shows it
    /// chosen, the current index becoming the previous one and the toggle-back mark cleared;
    /// an index the tray has no item at releases its buttons and changes nothing else.
    static void SelectByIndex(const QString &sTray, int iIndex, bool bEnsureVisible);
    /// Marks every tray of that name: its choice is temporary.
    static void MarkToggleBack(const QString &sTray);
    /// In every marked tray of that name, selects the previous index again.
    static void ToggleBack(const QString &sTray);
    /// Adds an item of the kind, name and image (the name when empty) to every tray of that
    /// kind, skipping with a log line a tray that holds the name already, then selects it.
    static void AddToTraysOfKind(const QString &sType, const QString &sName, const QString &sImagePath);
    /// The names the tool-slot hotkeys use: `SelectByIndex`, `MarkToggleBack`, `ToggleBack`.
    static void PressItem(const QString &sTray, int iIndex, bool bEnsureVisible) { SelectByIndex(sTray, iIndex, bEnsureVisible); }
    static void MarkHeld(const QString &sTray) { MarkToggleBack(sTray); }
    static void ReleaseHeld(const QString &sTray) { ToggleBack(sTray); }
    /// The 1-based indexes chosen now and before (both start at 1; 0 once the current item
    /// was removed) and the toggle-back mark.
    int CurrentPosition() const { return m_iCurrentPosition; }
    int PreviousPosition() const { return m_iPreviousPosition; }
    bool IsHeld() const { return m_bHeld; }

protected slots:
    /// Adds items of the kind: chosen image files for stamps and stencils, a copy of the
    /// current tool's falloff, a named preset, bookmark or tool for the other kinds.
    void slotAdd(QString sType);
    void slotDelete();
    void slotRename();
    /// The sending button's own delete and rename.
    void slotDeleteSenderQTrayItem();
    void slotRenameSenderQTrayItem();
    void slotUploadSelected();

private slots:
    /// A button's check changed: picking.
    void slotTrayItemToggled(bool t);
    void slotInsertNewItem(QTrayItem *pItem);

protected:
    void resizeEvent(QResizeEvent *pEvent) override;
    /// A press on the menu button runs the menu and is consumed.
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;

private:
    /// Activates and shows the item at the position; false when there is none.
    bool PressPosition(int iPosition, bool bEnsureVisible);
    /// Shows the button of the 1-based position pressed and every other one released.
    void ShowPressed(int iPosition, bool bEnsureVisible);
    /// Scrolls the button into view with a margin of 50; the vertical bar stays at 0.
    void EnsureVisible(QTrayItem *pButton);
    /// The walk of `SelectItem` in this tray; applies through the buttons' signals or only
    /// shows. Answers whether the tray holds the item.
    bool ShowSelected(const QString &sType, const QString &sName, bool bEnsureVisible, bool bApply);
    void BuildMenu();
    /// Asks for a name of the kind; false when cancelled, or for a preset or bookmark name
    /// that cannot be a folder (with a box).
    bool AskItemName(const QString &sType, QString &outName);

    QString m_sType;
    TrayItemList *m_pList;
    QScrollArea *m_pScroll;
    QToolButton *m_pMenuButton = nullptr;
    QMenu *m_pMenu = nullptr;
    QAction *m_pDeleteAction = nullptr;
    QAction *m_pRenameAction = nullptr;
    QAction *m_pUploadAction = nullptr;
    QPointer<QTrayItem> m_pCurrent;
    int m_iCurrentPosition = 1;
    int m_iPreviousPosition = 1;
    bool m_bHeld = false;
};

} // namespace GUI
