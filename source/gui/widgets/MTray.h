#pragma once
// A tray window: a named collection of items (stamps, stencils, camera bookmarks) that
// outlives scenes.

#include <QtCore/QCoreApplication>
#include <QtCore/QList>
#include <QtWidgets/QWidget>

class QScrollArea;

namespace GUI {

class QTrayItem;
class TrayItem;
class TrayItemList;

/// Its object name is the name it was made with ("unknown_tray" for a null name). A tray
/// made without a kind whose name is a kind text takes that kind. A tray starts with the
/// items of its own file, "Trays/<name>.txt" in the settings folder, or else as the kernel's
/// file references resolve that name: UTF-8 lines "kind;name;image;label;extra;edited" up to
/// the first empty line. When it is destroyed it writes its items back to that file in the
/// settings folder, all but those of the scene. The application keeps every tray in one list,
/// oldest first. A tray owns its items, in the order of its item list, which shows them as
/// buttons; clicking one makes it the tray's current item and activates it.
/// Thread-safety: GUI thread only.
class MTray : public QWidget
{
    Q_OBJECT

public:
    MTray(QWidget *pParent, const QString &sName, const QString &sType);
    ~MTray() override;

    /// Every open tray, oldest first.
    static const QList<MTray *> &Trays();
    /// Takes every item with the scene flag out of every tray and deletes it.
    static void RemoveSceneItems();
    /// Draws again the entries of the items of the kind (every entry for the empty kind) in
    /// every open tray.
    static void RepaintItems(const QString &sType);

    const QString &Type() const { return m_sType; }
    const QList<TrayItem *> &Items() const;
    /// Adds and owns the item; refuses (false, with a warning box, the item stays the caller's)
    /// one whose non-empty name an item of the tray has already.
    bool AddItem(TrayItem *pItem);
    /// Adds and owns the item at the index (past the end: last), without the name check.
    void InsertItem(TrayItem *pItem, int iIndex);
    /// Whether an item of the tray has exactly this name.
    bool HasItem(const QString &sName) const;
    /// Takes the item out of the tray and deletes it; nothing for an item of another tray.
    void RemoveItem(TrayItem *pItem);
    /// Adds the items of a tray file (the empty name: the tray's own file in the settings
    /// folder), as the constructor reads its own; nothing when the file cannot be opened.
    /// Every load takes the settings folder as the folder trays are saved to.
    void LoadTray(const QString &sFileName);
    /// Writes the items that are not the scene's to the tray's own file, making its folders
    /// below the settings folder when missing (a "/" in the name is a folder below "Trays");
    /// nothing without a settings folder, for a name that leads out of "Trays", or when the
    /// file cannot be written.
    void SaveTray() const;

    /// The buttons of the items, in item order.
    TrayItemList *ItemList() const { return m_pList; }

    /// In every tray of that name, activates the item at the 1-based position and shows it
    /// chosen, remembering the position chosen before and clearing the held mark; a position
    /// the tray has no item at changes nothing there.
    static void PressItem(const QString &sTray, int iPosition, bool bEnsureVisible);
    /// Marks every tray of that name as held: its choice is temporary.
    static void MarkHeld(const QString &sTray);
    /// In every held tray of that name, presses the position chosen before again.
    static void ReleaseHeld(const QString &sTray);
    /// In every tray, shows the item of that kind and name as chosen without activating it.
    static void ShowItemChecked(const QString &sCategory, const QString &sValue, bool bEnsureVisible);
    /// Shows the first item of the name chosen and activates it; nothing without one.
    void SelectItem(const QString &sName);
    /// The 1-based positions chosen now and before (0: none) and the held mark.
    int CurrentPosition() const { return m_iCurrentPosition; }
    int PreviousPosition() const { return m_iPreviousPosition; }
    bool IsHeld() const { return m_bHeld; }

protected:
    void resizeEvent(QResizeEvent *pEvent) override;

private:
    /// Activates and shows the item at the position; false when there is none.
    bool PressPosition(int iPosition, bool bEnsureVisible);
    /// Shows the button of the 1-based position pressed and every other one released.
    void ShowPressed(int iPosition, bool bEnsureVisible);
    /// A new button: a click picks its item.
    void ConnectButton(QTrayItem *pButton);

    QString m_sType;
    TrayItemList *m_pList;
    QScrollArea *m_pScroll;
    int m_iCurrentPosition = 0;
    int m_iPreviousPosition = 0;
    bool m_bHeld = false;
};

} // namespace GUI
