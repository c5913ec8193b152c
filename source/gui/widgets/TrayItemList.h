#pragma once
// The inside of a tray window: the tray's items in order beside their buttons in a flow
// layout, and the drops that reorder them.

#include <QtCore/QList>
#include <QtWidgets/QWidget>

class FlowBoxLayout;
class QDragEnterEvent;
class QDropEvent;

namespace GUI {

class QTrayItem;
class TrayItem;

/// The ordered items (what is saved, counted and indexed; owned by the tray) and the buttons
/// (what the user sees, owned by the list) in as many rows as fit into the list's height. A
/// button dragged with the middle button over its own list leaves the order at once; dropped
/// on another place of the list its item is made again there, dropped on itself or on
/// nothing the item goes back to where it was.
/// Thread-safety: GUI thread only.
class TrayItemList : public QWidget
{
    Q_OBJECT

public:
    explicit TrayItemList(QWidget *pParent);
    ~TrayItemList() override;

    const QList<TrayItem *> &Items() const { return m_aItems; }
    /// Puts the item into the order at the position (past the end: last) and gives it a
    /// button there; an item whose picture cannot be shown gets a placeholder button with the
    /// file's name.
    QTrayItem *InsertItem(TrayItem *pItem, int iPosition);
    /// Makes the list the button's parent, puts it into the layout at the position and shows it.
    void InsertWidget(int iPosition, QTrayItem *pButton);
    /// Takes a button of the list out of the layout; any button loses its parent.
    void RemoveWidget(QTrayItem *pButton);
    /// Takes every button out of the layout and deletes it.
    void RemoveAllWidgets();
    /// The item's position in the order, or −1.
    int IndexOf(const TrayItem *pItem) const;
    /// The button of the item, or null.
    QTrayItem *ButtonOf(const TrayItem *pItem) const;
    /// The buttons in layout order.
    QList<QTrayItem *> Buttons() const;
    /// Fixes the height, and the width the layout needs at that height.
    void FitToHeight(int iHeight);
    /// Where a dragged item goes back to (−1: the end).
    int RestorePosition() const { return m_iRestorePosition; }

    /// The drag handlers with the drag's source given (what `QDropEvent::source` answers).
    void HandleDragEnter(QDragEnterEvent *pEvent, QObject *pSource);
    void HandleDrop(QDropEvent *pEvent, QObject *pSource);

signals:
    void insertNewItem(QTrayItem *pItem);

public slots:
    /// Takes the item out of the order; it is not deleted and its button stays.
    void Delete(TrayItem *pItem);

protected:
    void customEvent(QEvent *pEvent) override;
    void dragEnterEvent(QDragEnterEvent *pEvent) override;
    void dropEvent(QDropEvent *pEvent) override;
    void resizeEvent(QResizeEvent *pEvent) override;
    void showEvent(QShowEvent *pEvent) override;

private:
    /// The list's button at or above the widget, or null.
    QTrayItem *ButtonAt(QWidget *pWidget) const;

    QList<TrayItem *> m_aItems;
    int m_iRestorePosition = -1;
    /// Set from the first entry of a drag of one of the list's buttons until the drag ends.
    const QTrayItem *m_pDragged = nullptr;
    FlowBoxLayout *m_pLayout;
};

} // namespace GUI
