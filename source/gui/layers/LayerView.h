#pragma once
// The tree view of one layer model: its context menu and which entries it offers, the
// visibility and lock clicks, the opacity editor kept on the current row, the rounded channel
// blocks and tree lines it paints itself, and dragging rows with its drop indicator.

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtGui/QPainterPath>
#include <QtWidgets/QTreeView>

class QAction;
class QActionGroup;
class QDrag;
class QMenu;
class LayerViewDelegate;

/// A closed path in the rectangle's own coordinates (origin at its top-left corner) along its
/// bottom and sides whose two top corners are rounded with the radius.
QPainterPath roundedTopPath(const QRect &cRect, int iRadius);

class LayerView : public QTreeView
{
    Q_OBJECT

public:
    /// Where dragged rows land relative to the row under the cursor; the values travel with
    /// `dropItemEvent`.
    enum DropPosition
    {
        DropOnItem = 0, ///< over the middle of a row
        DropAbove = 1,  ///< within 10 pixels below a row's top
        DropBelow = 2,  ///< within 10 pixels above a row's bottom
        DropAtEnd = 3,  ///< over no row
    };

    explicit LayerView(QWidget *pParent = nullptr);
    ~LayerView() override;

    /// Takes the model, orders the columns Visible, Locked, Name, Strength, hides the rest and
    /// sizes the four from the header font.
    void setModel(QAbstractItemModel *pModel) override;
    /// Leaves exactly the index's row selected and current, and gives the view keyboard focus.
    void selectIndex(const QModelIndex &cIndex);
    /// Closes the opacity editor on the current row's Strength cell.
    void closeCurrentEditor();

    /// Fills the menu with the entries of the model's system: sub-menus come back through the
    /// two pointers (null in the paint view). Runs of separators are left to the menu, which
    /// collapses them.
    void buildMenu(QMenu &cMenu, QMenu *&pMirror, QMenu *&pFlip);
    /// The context menu once it was requested, else null.
    QMenu *menu() const { return contextMenu; }

    /// Whether the candidate is one of the index's proper ancestors.
    static bool isAncestor(const QModelIndex &cIndex, const QModelIndex &cCandidate);
    /// The last top-level row or, while it is expanded and has children, its last child, and
    /// so on down.
    QModelIndex lastVisibleRow() const;
    /// The drag `startDrag` runs: the selected rows without channels and without rows whose
    /// ancestor is selected too, with their payload and a picture of them at two thirds of
    /// their size. Null when nothing may be dragged. The caller owns it.
    QDrag *createDrag();
    /// Where the drop indicator is drawn; empty outside a drag or after a refused move.
    QRect dropIndicator() const { return dropIndicatorRect; }
    int currentDropPosition() const { return dropPosition; }

signals:
    void currentIndexChanged(const QModelIndex &current, const QModelIndex &previous);
    void newLayerTriggered();
    void newLayerMaskTriggered();
    void deleteItemTriggered();
    void duplicateTriggered();
    void freezeTriggered();
    void refreshTriggered();
    void mergeVisibleTriggered();
    void mergeIntoParentTriggered();
    void mergeMaskLayersTriggered();
    void soloSelectedTriggered();
    void soloAsColorTriggered();
    void unsoloSelectedTriggered();
    void flattenTriggered();
    void importLayerTriggered();
    void importLayerMaskTriggered();
    void exportItemTriggered();
    void ExportChannelToPSDTriggered();
    void ImportChannelFromPSDTriggered();
    void mirrorTriggered(QAction *pAction);
    void flipTriggered(QAction *pAction);
    void dropItemEvent(const QModelIndex &idx, int iPos);
    void updateItemName(const QModelIndex &index, const QString &proposedName, bool &accepted);

public slots:
    /// Refreshes the entries, then runs the menu at p + (8, 8), p being global.
    void showMenu(const QPoint &p);
    void expand(const QModelIndex &index);
    void collapse(const QModelIndex &index);

protected:
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void dataChanged(const QModelIndex &cTopLeft, const QModelIndex &cBottomRight,
                     const QList<int> &aRoles = QList<int>()) override;
    void rowsInserted(const QModelIndex &cParent, int iStart, int iEnd) override;
    void currentChanged(const QModelIndex &cCurrent, const QModelIndex &cPrevious) override;
    void paintEvent(QPaintEvent *pEvent) override;
    void dragEnterEvent(QDragEnterEvent *pEvent) override;
    void dragMoveEvent(QDragMoveEvent *pEvent) override;
    void dropEvent(QDropEvent *pEvent) override;
    void startDrag(Qt::DropActions eSupportedActions) override;
    void drawRow(QPainter *pPainter, const QStyleOptionViewItem &cOption, const QModelIndex &cIndex) const override;
    void drawBranches(QPainter *pPainter, const QRect &cRect, const QModelIndex &cIndex) const override;
    /// Draws `dropIndicatorRect` while a drag shows the indicator: a line for a rectangle of
    /// height 0, else a translucent yellow box with an outline.
    virtual void paintDropIndicator(QPainter &cPainter);

private slots:
    /// Enables the entries that make sense for the current row and the active geometry.
    void updateActions();
    void newLayer();
    void newLayerMask();
    void deleteItem();
    /// Runs the function carried by the plug-in entry that sent the signal.
    void onPluginPaintCallback();

private:
    QAction *AddEntry(const QString &sText);
    void AddAxes(QActionGroup *pGroup);
    bool IsPaint() const;
    /// Marks the viewport dirty and tells the scene its content changed.
    void AfterPress();
    /// Gives a channel row the open or closed triangle; other rows keep their icon.
    void SetChannelIcon(const QModelIndex &cIndex, const QString &sIcon);
    /// Empties the indicator and ignores the move; with `bIgnoreAction` the drop action
    /// becomes `Qt::IgnoreAction` first.
    void RefuseMove(QDragMoveEvent *pEvent, bool bIgnoreAction);
    bool AnySelectedHasChildren() const;
    bool IsLastChild(const QModelIndex &cIndex) const;

    QPointer<QAction> m_pNewLayer, m_pNewLayerMask, m_pDeleteItem, m_pDuplicate, m_pFreeze, m_pRefresh,
        m_pMergeVisible, m_pMergeIntoParent, m_pMergeMaskLayers, m_pSoloSelected, m_pSoloAsColor, m_pUnsolo,
        m_pFlatten, m_pImportLayer, m_pImportLayerMask, m_pExportItem, m_pExportChannelToPSD,
        m_pImportChannelFromPSD;
    QActionGroup *mirrorGroup = nullptr;
    QActionGroup *flipGroup = nullptr;
    QMenu *contextMenu = nullptr;
    QMenu *mirrorMenu = nullptr;
    QMenu *flipMenu = nullptr;
    QList<QPointer<QAction>> pluginActions;
    LayerViewDelegate *m_pDelegate = nullptr;
    QRect dropIndicatorRect;
    int dropPosition = DropOnItem;
};
