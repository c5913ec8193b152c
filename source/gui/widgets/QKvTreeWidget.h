#pragma once
// The framework's tree widget: rows are reordered and reparented by dragging them with the
// middle mouse button.

#include <QtGui/QPixmap>
#include <QtWidgets/QTreeWidget>

class QMimeData;

/// A QTreeWidget whose rows the user drags with the middle mouse button. While a drag of its
/// own rows is over the tree, a line shows where they will land: above, below or onto (as the
/// last child of) the row under the cursor. The drop moves the items itself, children and
/// all, and reports each item with one pair of signals, the form with the new index first.
/// A multiple selection is kept to rows of one depth. The dragged payload names items by
/// their address, so it is only ever read back by the tree it came from, and every address
/// is checked against the tree's live items before use.
/// Thread-safety: GUI thread only.
class QKvTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    /// Where on the target row a drop lands.
    enum DropZone
    {
        ZoneNone = 0,  ///< not computed yet; drops like ZoneOnto
        ZoneAbove = 1, ///< upper quarter: before the target among its siblings
        ZoneBelow = 2, ///< lower quarter: after the target among its siblings
        ZoneOnto = 3,  ///< middle half: the target's last child
    };

    explicit QKvTreeWidget(QWidget *pParent = nullptr);
    ~QKvTreeWidget() override;

    /// The number of the item's ancestors; 0 for a top-level item.
    static int itemDepth(const QTreeWidgetItem *pItem);
    /// Whether pOther lies anywhere below pItem.
    static bool containsItem(const QTreeWidgetItem *pItem, const QTreeWidgetItem *pOther);

    /// The payload of a middle-button drag over the row: the count of selected items, then
    /// the row itself when one item is selected, else the selected items in `selectedItems`
    /// order. Null (no drag) without a row or with an empty selection; the caller owns it.
    QMimeData *DragPayload(QTreeWidgetItem *pRow) const;
    /// The picture that follows the cursor: the row's column-0 text as a label of the row's
    /// height.
    QPixmap DragPixmap(QTreeWidgetItem *pRow) const;

signals:
    /// The item now is the top-level row at iNewPos.
    void itemMoved(QTreeWidgetItem *item, int iNewPos);
    /// The item now is a top-level row next to itemabove: after it when bBefore.
    void itemMoved(QTreeWidgetItem *item, QTreeWidgetItem *itemabove, bool bBefore);
    /// The item now is the child of parent at iNewPos.
    void itemReparented(QTreeWidgetItem *item, QTreeWidgetItem *parent, int iNewPos);
    /// The item now is a child of parent, next to itemabove; null when dropped onto parent.
    void itemReparented(QTreeWidgetItem *item, QTreeWidgetItem *parent, QTreeWidgetItem *itemabove);

public slots:
    /// Lays the rows out again.
    void slotHeaderSectionResized(int, int, int);
    /// Keeps a multiple selection to the depth of the row that was selected alone before.
    void slotItemSelectionChanged();

protected:
    void mousePressEvent(QMouseEvent *pEvent) override;
    void dragEnterEvent(QDragEnterEvent *pEvent) override;
    void dragMoveEvent(QDragMoveEvent *pEvent) override;
    void dragLeaveEvent(QDragLeaveEvent *pEvent) override;
    /// Moves the dragged items; a subclass that reads the payload again calls this first.
    void dropEvent(QDropEvent *pEvent) override;
    void paintEvent(QPaintEvent *pEvent) override;

    /// Whether the drag came from this widget; only then is its payload read.
    virtual bool IsOwnDrag(const QDropEvent *pEvent) const;

    QTreeWidgetItem *dropTarget = nullptr; ///< the row under the cursor during an own drag
    int dropZone = ZoneNone;               ///< where on dropTarget the drop lands
    QTreeWidgetItem *anchorItem = nullptr; ///< the row that was selected alone last
    int anchorDepth = -1;                  ///< itemDepth of anchorItem; -1 without one
    int indicatorWidth = 2;                ///< pen width of the drop line

    /// The item addresses of a payload of dragged rows, as far as it can be read.
    static QList<quint64> PayloadAddresses(const QMimeData &cData);
    /// The live item of the address; null when no item of this tree has it.
    QTreeWidgetItem *LiveItem(quint64 iAddress) const;

private:
    /// Forgets the drop target when its row (or a row above it) leaves the tree.
    void ForgetRemovedTarget(const QModelIndex &cParent, int iFirst, int iLast);
    /// Moves the item next to or onto the drop target and reports the move.
    void MoveToTarget(QTreeWidgetItem *pItem);
};
