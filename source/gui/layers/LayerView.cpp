/*
 * Shows a LayerModel as a tree and turns mouse input and menu choices into model writes, signals
 * or plug-in calls. setModel arranges the columns, and whether that model is paint or sculpt also
 * decides the menu's layout, so it should be set before the menu first opens. A press on lock or
 * visibility writes to the model at once, while presses on name and strength go to QTreeView. From
 * there currentChanged keeps a strength editor open on the current layer or mask row.
 * updateActions works out from the current row and the active geometry what the menu offers.
 */
#include "gui/layers/LayerView.h"

#include "Geometry.h"
#include "Interface.h"
#include "Kernel.h"
#include "Mesh.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "gui/layers/HeaderView.h"
#include "gui/layers/LayerItemKind.h"
#include "gui/layers/LayerModel.h"
#include "gui/layers/LayerViewDelegate.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/KernelState.h"

#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>

namespace {

/// What the active geometry allows: a geometry (A), with a material (M), whose lowest level
/// is not yet prepared for per-face painting (P).
struct LayerMenuGeometry
{
    bool m_bActive = false;
    bool m_bMaterial = false;
    bool m_bPlainPaint = false;
};

LayerMenuGeometry ReadLayerMenuGeometry()
{
    LayerMenuGeometry cState;
    // Each answer builds on the one before: the material is asked for only with a geometry, the
    // lowest level only with a material, so no null pointer is followed. Without an active
    // geometry all three stay false.
    const kalvex::Geometry *pGeometry = kalvex::detail::InterfaceServices::Current().ActiveGeometry();
    cState.m_bActive = pGeometry != nullptr;
    cState.m_bMaterial = cState.m_bActive && pGeometry->Material() != nullptr;
    if (cState.m_bMaterial)
    {
        const kalvex::SubdivisionLevel *pLowest = pGeometry->LowestLevel();
        cState.m_bPlainPaint = pLowest && pLowest->PtexcanvasStatus() < 2;
    }
    return cState;
}

} // namespace

LayerView::LayerView(QWidget *pParent) : QTreeView(pParent)
{
    m_pDelegate = new LayerViewDelegate(this);
    setItemDelegate(m_pDelegate);
    setHeader(new HeaderView(Qt::Horizontal, this));

    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::DragDrop);
    setEditTriggers(QAbstractItemView::DoubleClicked);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setIndentation(style()->pixelMetric(QStyle::PM_TreeViewIndentation, nullptr, this) - 5);
    setFocusPolicy(Qt::NoFocus);

    // These actions are direct children of the view, and updateActions relies on that to find and
    // disable them. An action given another parent would keep its old state there.
    m_pNewLayer = AddEntry(tr("New &Layer..."));
    m_pNewLayerMask = AddEntry(tr("New Layer Mask"));
    m_pDeleteItem = AddEntry(tr("&Delete Selected"));
    m_pDuplicate = AddEntry(tr("Du&plicate Selected"));
    m_pFreeze = AddEntry(tr("Freeze from Selected"));
    m_pRefresh = AddEntry(tr("&Refresh Selected"));
    m_pMergeVisible = AddEntry(tr("Merge Visible"));
    m_pMergeIntoParent = AddEntry(tr("Merge into Parent"));
    m_pMergeMaskLayers = AddEntry(tr("Merge Mask Layers"));
    m_pSoloSelected = AddEntry(tr("Solo Selected"));
    m_pSoloAsColor = AddEntry(tr("Solo As Diffuse"));
    m_pUnsolo = AddEntry(tr("Unsolo"));
    m_pFlatten = AddEntry(tr("&Flatten"));
    m_pImportLayer = AddEntry(tr("&Import Layer..."));
    m_pImportLayerMask = AddEntry(tr("Import Layer Mask..."));
    m_pExportItem = AddEntry(tr("&Export Selected..."));
    m_pExportChannelToPSD = AddEntry(tr("Export Channel to PSD..."));
    m_pImportChannelFromPSD = AddEntry(tr("Import Channel from PSD..."));
    mirrorGroup = new QActionGroup(this);
    AddAxes(mirrorGroup);
    flipGroup = new QActionGroup(this);
    AddAxes(flipGroup);

    connect(m_pNewLayer, &QAction::triggered, this, &LayerView::newLayer);
    connect(m_pNewLayerMask, &QAction::triggered, this, &LayerView::newLayerMask);
    connect(m_pDeleteItem, &QAction::triggered, this, &LayerView::deleteItem);
    connect(m_pDuplicate, &QAction::triggered, this, &LayerView::duplicateTriggered);
    connect(m_pFreeze, &QAction::triggered, this, &LayerView::freezeTriggered);
    connect(m_pRefresh, &QAction::triggered, this, &LayerView::refreshTriggered);
    connect(m_pMergeVisible, &QAction::triggered, this, &LayerView::mergeVisibleTriggered);
    connect(m_pMergeIntoParent, &QAction::triggered, this, &LayerView::mergeIntoParentTriggered);
    connect(m_pMergeMaskLayers, &QAction::triggered, this, &LayerView::mergeMaskLayersTriggered);
    connect(m_pSoloSelected, &QAction::triggered, this, &LayerView::soloSelectedTriggered);
    connect(m_pSoloAsColor, &QAction::triggered, this, &LayerView::soloAsColorTriggered);
    connect(m_pUnsolo, &QAction::triggered, this, &LayerView::unsoloSelectedTriggered);
    connect(m_pFlatten, &QAction::triggered, this, &LayerView::flattenTriggered);
    connect(m_pImportLayer, &QAction::triggered, this, &LayerView::importLayerTriggered);
    connect(m_pImportLayerMask, &QAction::triggered, this, &LayerView::importLayerMaskTriggered);
    connect(m_pExportItem, &QAction::triggered, this, &LayerView::exportItemTriggered);
    connect(m_pExportChannelToPSD, &QAction::triggered, this, &LayerView::ExportChannelToPSDTriggered);
    connect(m_pImportChannelFromPSD, &QAction::triggered, this, &LayerView::ImportChannelFromPSDTriggered);
    connect(mirrorGroup, &QActionGroup::triggered, this, &LayerView::mirrorTriggered);
    connect(flipGroup, &QActionGroup::triggered, this, &LayerView::flipTriggered);
    // QTreeView also expands and collapses rows itself, for instance on a click on the branch
    // arrow. These connections bring such changes to the view's own slots, so the channel icon
    // follows them too.
    connect(this, &QTreeView::expanded, this, &LayerView::expand);
    connect(this, &QTreeView::collapsed, this, &LayerView::collapse);
    connect(m_pDelegate, &LayerViewDelegate::updateItemName, this, &LayerView::updateItemName);

    // Plug-in entries are read once: entries registered later appear in views built later.
    const auto &aItems = kalvex::detail::s_aCustomLayerMenuItems;
    for (uint32_t i = 0; i < aItems.ItemCount(); ++i)
    {
        const kalvex::CustomLayerMenuItem &cItem = aItems[i];
        // Entries registered for another kind of list than the paint list get no action here.
        if (cItem.m_iType != kalvex::Interface::lsPaint)
            continue;
        QAction *pAction = new QAction(cItem.m_sText, this);
        // The function pointer travels as an untyped pointer in the action's data;
        // onPluginPaintCallback casts it back to a function without arguments or result, so both
        // ends must agree on that type.
        pAction->setData(QVariant::fromValue<void *>(reinterpret_cast<void *>(cItem.m_pCallback)));
        connect(pAction, &QAction::triggered, this, &LayerView::onPluginPaintCallback);
        pluginActions << pAction;
    }
}

LayerView::~LayerView() = default;

QAction *LayerView::AddEntry(const QString &sText)
{
    return new QAction(sText, this);
}

void LayerView::AddAxes(QActionGroup *pGroup)
{
    const QString aAxes[] = {tr("X"), tr("Y"), tr("Z"), tr("Tangent")};
    // The action's data tells the receiving slot the axis: 0 for X, 1 for Y, 2 for Z and 3 for
    // Tangent. The actions belong to the group, not to the view, so the general disabling in
    // updateActions passes them by.
    for (int i = 0; i < 4; ++i)
        pGroup->addAction(aAxes[i])->setData(i);
}

bool LayerView::IsPaint() const
{
    // Without a model, or with a model of another class, the answer is false, so the view then
    // behaves as a sculpt view.
    const LayerModel *pModel = qobject_cast<const LayerModel *>(model());
    return pModel && pModel->system() == LayerModel::SystemPaint;
}

void LayerView::setModel(QAbstractItemModel *pModel)
{
    // The base call has to come first: the header has no sections to move or hide before it knows
    // the model, and IsPaint below reads the new one.
    QTreeView::setModel(pModel);
    QHeaderView *pHeader = header();
    pHeader->ensurePolished();
    // moveSection takes positions on screen, not column numbers. Starting from 0 1 2 3, the first
    // move gives 1 2 0 3 and the second 2 1 0 3, so visibility, lock, name and strength stand from
    // left to right.
    pHeader->moveSection(pHeader->visualIndex(0), 2);
    pHeader->moveSection(0, 1);
    // The sculpt model ends at column 4, and the header ignores the numbers beyond it. Hidden
    // columns still hold data for those who ask the model.
    for (int iSection : {4, 5, 9, 6, 7, 8})
        pHeader->hideSection(iSection);

    const QFontMetrics cMetrics(pHeader->font());
    // Widths are counted in average characters so that they follow the font. With 7 pixels per
    // character the name gets 175 pixels in a paint view and 161 in a sculpt view, the strength
    // 42. The width of an "R" steps in when the font reports no average.
    int iChar = cMetrics.averageCharWidth();
    if (iChar <= 0)
        iChar = cMetrics.horizontalAdvance(QLatin1Char('R'));
    pHeader->resizeSection(0, (IsPaint() ? 25 : 23) * iChar);
    pHeader->resizeSection(2, pHeader->minimumSectionSize() + 2);
    pHeader->resizeSection(1, pHeader->minimumSectionSize() + 2);
    pHeader->resizeSection(3, 6 * iChar);
}

void LayerView::selectIndex(const QModelIndex &cIndex)
{
    QItemSelectionModel *pSelection = selectionModel();
    // Clearing also drops the current index, so currentChanged closes the old strength editor, and
    // setting the index below opens one again even when the same row is chosen. NoUpdate there
    // leaves the row selection just made untouched.
    pSelection->clear();
    pSelection->select(cIndex, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    pSelection->setCurrentIndex(cIndex, QItemSelectionModel::NoUpdate);
    setFocus();
}

void LayerView::closeCurrentEditor()
{
    const QModelIndex cCurrent = currentIndex();
    // The editor sits in column 3 whichever cell is current, because currentChanged opens it
    // there.
    if (cCurrent.isValid())
        closePersistentEditor(cCurrent.siblingAtColumn(3));
}

void LayerView::buildMenu(QMenu &cMenu, QMenu *&pMirror, QMenu *&pFlip)
{
    cMenu.setSeparatorsCollapsible(true);
    // The mirror and flip submenus exist in the sculpt layout only. For a paint view both pointers
    // come back null, so users of them must check.
    pMirror = pFlip = nullptr;
    if (!IsPaint())
    {
        cMenu.addActions({m_pNewLayer});
        cMenu.addSeparator();
        cMenu.addActions({m_pDeleteItem, m_pDuplicate, m_pFreeze});
        cMenu.addSeparator();
        cMenu.addActions({m_pMergeVisible, m_pFlatten});
        cMenu.addSeparator();
        cMenu.addActions({m_pImportLayer});
        cMenu.addSeparator();
        pMirror = cMenu.addMenu(tr("Mirror"));
        pMirror->addActions(mirrorGroup->actions());
        pFlip = cMenu.addMenu(tr("Flip"));
        pFlip->addActions(flipGroup->actions());
        return;
    }
    cMenu.addActions({m_pNewLayer, m_pNewLayerMask});
    cMenu.addSeparator();
    cMenu.addActions({m_pDeleteItem, m_pDuplicate, m_pFreeze, m_pRefresh});
    cMenu.addSeparator();
    cMenu.addActions({m_pMergeVisible, m_pMergeIntoParent, m_pMergeMaskLayers});
    cMenu.addSeparator();
    cMenu.addActions({m_pSoloSelected, m_pSoloAsColor, m_pUnsolo});
    cMenu.addSeparator();
    cMenu.addActions({m_pImportLayer, m_pImportLayerMask, m_pExportItem});
    cMenu.addSeparator();
    cMenu.addActions({m_pExportChannelToPSD, m_pImportChannelFromPSD});
    // No separator without entries after it, so the menu never ends in one.
    if (!pluginActions.isEmpty())
        cMenu.addSeparator();
    for (QAction *pAction : pluginActions)
        if (pAction)
            cMenu.addAction(pAction);
}

void LayerView::showMenu(const QPoint &p)
{
    // The menu is built once and then reused, so the enabled states have to be brought up to date
    // before each showing.
    updateActions();
    if (!contextMenu)
    {
        contextMenu = new QMenu(this);
        buildMenu(*contextMenu, mirrorMenu, flipMenu);
    }
    // exec returns only after the menu has closed, so code behind a showMenu call runs after the
    // chosen command.
    contextMenu->exec(p + QPoint(8, 8));
}

void LayerView::updateActions()
{
    const LayerMenuGeometry cGeometry = ReadLayerMenuGeometry();
    const QModelIndex cCurrent = currentIndex();
    // Kind and visibility are read from their own columns of the row, whichever cell is current.
    // Without a current row the kind is -1 and the visibility 0.
    const int iKind = cCurrent.isValid() ? cCurrent.siblingAtColumn(0).data(Qt::UserRole).toInt() : -1;
    const int iVisible = cCurrent.isValid() ? cCurrent.siblingAtColumn(2).data(Qt::DisplayRole).toInt() : 0;
    const bool bLayer = iKind == KindLayer;
    const bool bMask = iKind == KindMask;
    const bool bLayerOrMask = bLayer || bMask;
    const bool bVisible = iVisible != 0;
    const bool bSolo = iVisible == 2;
    const bool bMasks = cCurrent.isValid() && model()->hasChildren(cCurrent.siblingAtColumn(0));
    const bool bPaint = IsPaint();

    // Everything starts disabled, and the lines below switch on what fits. A new entry therefore
    // stays grey until it gets its own line here.
    for (QAction *pAction : findChildren<QAction *>(Qt::FindDirectChildrenOnly))
        pAction->setEnabled(false);
    const auto Set = [](QAction *pAction, bool bOn) {
        if (pAction)
            pAction->setEnabled(bOn);
    };
    // Delete and the plug-in entries are settled for every row, so no menu depends on the row
    // shown before it; a geometry row has nothing to delete.
    Set(m_pDeleteItem, bLayerOrMask);
    for (QAction *pAction : pluginActions)
        Set(pAction, bLayerOrMask);
    Set(m_pDuplicate, bLayerOrMask);
    Set(m_pFreeze, bLayerOrMask);
    Set(m_pMergeVisible, bLayerOrMask && bVisible);
    if (!bPaint)
    {
        const bool bRow = bLayer || iKind == KindGeometry;
        Set(m_pNewLayer, cGeometry.m_bActive);
        Set(m_pFlatten, bRow);
        Set(m_pImportLayer, cGeometry.m_bActive);
        // These actions are set one by one, on or off, because the sweep above does not reach
        // children of the groups.
        for (QActionGroup *pGroup : {mirrorGroup, flipGroup})
            for (QAction *pAction : pGroup->actions())
                pAction->setEnabled(bRow);
        // The paint commands are not touched on this path, so the sweep leaves them disabled in a
        // sculpt view.
        return;
    }
    // Example: for a mask with visibility 2, merging into the parent, merging mask layers and
    // unsolo are on, while solo selected stays off because it needs a layer.
    const bool bRow = bLayerOrMask || iKind == KindChannel;
    Set(m_pNewLayer, cGeometry.m_bMaterial);
    Set(m_pNewLayerMask, bRow);
    Set(m_pRefresh, bLayerOrMask);
    Set(m_pMergeIntoParent, bMask);
    Set(m_pMergeMaskLayers, (bLayer && bMasks) || bMask);
    Set(m_pSoloSelected, bLayer);
    Set(m_pSoloAsColor, bLayerOrMask);
    Set(m_pUnsolo, bLayerOrMask && bSolo);
    // On a layer row both imports need m_bPlainPaint, which already implies a material. On other
    // rows a material is enough for a layer, and a mask needs a layer, mask or channel row.
    Set(m_pImportLayer, bLayer ? cGeometry.m_bPlainPaint : cGeometry.m_bMaterial);
    Set(m_pImportLayerMask, bLayer ? cGeometry.m_bPlainPaint : bRow);
    Set(m_pExportItem, bLayerOrMask);
    Set(m_pExportChannelToPSD, bRow && cGeometry.m_bPlainPaint);
    Set(m_pImportChannelFromPSD, bRow && cGeometry.m_bPlainPaint);
}

// This slot and the next two pass their menu command on as a signal; the view itself creates and
// deletes nothing.
void LayerView::newLayer()
{
    emit newLayerTriggered();
}

void LayerView::newLayerMask()
{
    emit newLayerMaskTriggered();
}

void LayerView::deleteItem()
{
    emit deleteItemTriggered();
}

void LayerView::onPluginPaintCallback()
{
    // sender() names the action only while the slot runs through its signal; called directly, the
    // slot finds no action and returns.
    const QAction *pAction = qobject_cast<const QAction *>(sender());
    if (!pAction)
        return;
    const QVariant cData = pAction->data();
    if (!cData.canConvert<void *>())
        return;
    void *pFunction = cData.value<void *>();
    if (pFunction)
        reinterpret_cast<void (*)()>(pFunction)();
}

// Each path through mousePressEvent ends here, whether or not something changed. Without a scene
// just the view is repainted.
void LayerView::AfterPress()
{
    viewport()->update();
    if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
        pScene->ContentChanged();
}

void LayerView::mousePressEvent(QMouseEvent *pEvent)
{
    const QModelIndex cIndex = indexAt(pEvent->position().toPoint());
    if (pEvent->button() == Qt::RightButton)
    {
        // A right press never reaches QTreeView, which would otherwise change the selection by its
        // own rules. The matching release is held back in mouseReleaseEvent.
        pEvent->ignore();
        // The clicked row becomes current before the menu opens, so the commands apply to it. A
        // row that is already selected, or a click beside the name, leaves the current row as it
        // is.
        if (cIndex.isValid() && cIndex.column() == 0 &&
            !selectionModel()->isRowSelected(cIndex.row(), cIndex.parent()))
            setCurrentIndex(cIndex);
        updateActions();
        showMenu(pEvent->globalPosition().toPoint());
        AfterPress();
        return;
    }
    if (!cIndex.isValid())
    {
        // A click on empty space is reported with an invalid index, so receivers of clicked must
        // expect one.
        emit clicked(QModelIndex());
        AfterPress();
        return;
    }
    if (cIndex.column() == 2)
    {
        // Any modifier key asks for solo (2). Without one the press toggles: 0 becomes 1, while 1
        // and 2 both become 0. The model ignores a 2 for channels.
        const QVariant cValue = pEvent->modifiers() != Qt::NoModifier
                                    ? QVariant(2)
                                    : QVariant(cIndex.data(Qt::DisplayRole).toInt() == 0);
        model()->setData(cIndex, cValue, Qt::DisplayRole);
    }
    else if (cIndex.column() == 1)
        model()->setData(cIndex, !cIndex.data(Qt::DisplayRole).toBool(), Qt::DisplayRole);
    updateActions();
    if (cIndex.column() == 0 || cIndex.column() == 3)
    {
        // Lock and visibility were written above without this test, so they can be changed on a
        // disabled row too. Its name and strength cells swallow the press, so the row does not
        // become current that way.
        if (model()->flags(cIndex) & Qt::ItemIsEnabled)
            QTreeView::mousePressEvent(pEvent);
    }
    else
        emit clicked(cIndex);
    AfterPress();
}

void LayerView::mouseReleaseEvent(QMouseEvent *pEvent)
{
    // The base class saw no press for this button, so it gets no release either.
    if (pEvent->button() == Qt::RightButton)
    {
        pEvent->ignore();
        return;
    }
    QTreeView::mouseReleaseEvent(pEvent);
}

void LayerView::mouseDoubleClickEvent(QMouseEvent *pEvent)
{
    // A double click below the last row is handled as a plain release, so no editing starts.
    if (!indexAt(pEvent->position().toPoint()).isValid())
        mouseReleaseEvent(pEvent);
    else
        QTreeView::mouseDoubleClickEvent(pEvent);
}

void LayerView::mouseMoveEvent(QMouseEvent *pEvent)
{
    const QModelIndex cIndex = indexAt(pEvent->position().toPoint());
    // With the left button held, a move reaches QTreeView only over the name of a selected row,
    // where it can start a drag. Over other cells it would extend or change the selection, so it
    // stops here. The cell under the pointer counts, not the one first pressed.
    if ((pEvent->buttons() & Qt::LeftButton) && cIndex.isValid() &&
        (cIndex.column() != 0 || !selectionModel()->isRowSelected(cIndex.row(), cIndex.parent())))
    {
        pEvent->ignore();
        return;
    }
    QTreeView::mouseMoveEvent(pEvent);
}

void LayerView::dataChanged(const QModelIndex &cTopLeft, const QModelIndex &cBottomRight, const QList<int> &aRoles)
{
    // The model reports single cells, so a visibility change arrives with column 2. It repaints
    // all visible rows, not just the reported cell.
    if (cTopLeft.column() == 2)
        viewport()->update();
    QTreeView::dataChanged(cTopLeft, cBottomRight, aRoles);
}

void LayerView::rowsInserted(const QModelIndex &cParent, int iStart, int iEnd)
{
    QTreeView::rowsInserted(cParent, iStart, iEnd);
    // New rows are opened as they arrive. The base version is called on purpose; the channel icon
    // follows through the expanded signal.
    for (int iRow = iStart; iRow <= iEnd; ++iRow)
        QTreeView::expand(model()->index(iRow, 0, cParent));
}

void LayerView::currentChanged(const QModelIndex &cCurrent, const QModelIndex &cPrevious)
{
    // The signal goes out before any editor is closed or opened, and also when both indexes are
    // equal.
    emit currentIndexChanged(cCurrent, cPrevious);
    if (cCurrent != cPrevious)
    {
        if (cPrevious.isValid())
            closePersistentEditor(cPrevious.siblingAtColumn(3));
        if (cCurrent.isValid())
        {
            // Enabled layers and masks get a strength editor that stays open while they are
            // current. Channels, geometry rows and sculpt layers locked to another level get none.
            const int iKind = cCurrent.siblingAtColumn(0).data(Qt::UserRole).toInt();
            if ((iKind == KindLayer || iKind == KindMask) && (model()->flags(cCurrent) & Qt::ItemIsEnabled))
                openPersistentEditor(cCurrent.siblingAtColumn(3));
        }
    }
    QTreeView::currentChanged(cCurrent, cPrevious);
}

void LayerView::SetChannelIcon(const QModelIndex &cIndex, const QString &sIcon)
{
    // The model keeps an icon file for column 0 only and drops one written to another column, so
    // the index is moved there first. Rows other than channels keep their icon.
    const QModelIndex cName = cIndex.siblingAtColumn(0);
    if (cName.data(Qt::UserRole).toInt() == KindChannel)
        model()->setData(cName, sIcon, Qt::DecorationRole);
}

// Runs for direct calls and for the expanded signal. In the second case the row is already open
// and the base call returns without a further signal, so the two do not call each other endlessly.
void LayerView::expand(const QModelIndex &index)
{
    SetChannelIcon(index, QStringLiteral("Icons/triOpen.png"));
    QTreeView::expand(index);
}

void LayerView::collapse(const QModelIndex &index)
{
    // The counterpart of expand: the closed triangle is set first, and the base call has no effect
    // on a row that is already closed.
    SetChannelIcon(index, QStringLiteral("Icons/triClose.png"));
    const QModelIndex cCurrent = currentIndex();
    if (cCurrent.isValid())
        closePersistentEditor(cCurrent.siblingAtColumn(0));
    clearFocus();
    QTreeView::collapse(index);
}
