/*
 * Shows tree nodes as rows with a name, a visibility toggle and a lock toggle, and keeps rows and
 * nodes in step both ways. A click on a toggle goes from the delegate's button through
 * setModelData to OutlinerItem::setData, which writes to the node and redraws the view. A content
 * change of the node arrives in OutlinerItem::OnNodeEvent, which stores the flags in the row and
 * opens its buttons again. The buttons are persistent editors, so a row that enters the view or
 * moves within it needs them opened.
 */
#include "gui/dialogs/Outliner.h"

#include "ClassDesc.h"
#include "gui/dialogs/OutlinerButtonStyle.h"
#include "gui/widgets/IconFiles.h"
#include "objectmodel/LoadTimeObjects.h"
#include "objectmodel/SceneServices.h"

#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QSignalBlocker>
#include <QtGui/QDropEvent>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace GUI {
namespace {

// Logical column numbers, not places on screen: SetupColumns shows both toggles before the name,
// which is column 0, and these numbers still hold.
constexpr int s_iVisibleColumn = 1;
constexpr int s_iLockedColumn = 2;
constexpr int s_iFirstExtraColumn = 3;

bool IsToggleColumn(int iColumn)
{
    return iColumn == s_iVisibleColumn || iColumn == s_iLockedColumn;
}

/// The open or shut eye of the visibility toggle; the lock toggle shows its lock only when on.
void SetToggleIcon(QToolButton *pButton, int iColumn, bool bOn)
{
    if (iColumn == s_iVisibleColumn)
        pButton->setIcon(IconFromFile(bOn ? QStringLiteral("Icons/visibilityOn.png") : QStringLiteral("Icons/visibilityOff.png")));
    else
        pButton->setIcon(bOn ? IconFromFile(QStringLiteral("Icons/lockSmall.png")) : QIcon());
}

} // namespace

Outliner::Outliner(QWidget *pParent) : QKvTreeWidget(pParent)
{
    auto *pHeader = new QTreeWidgetItem;
    pHeader->setIcon(s_iVisibleColumn, IconFromFile(QStringLiteral("Icons/eye.png")));
    pHeader->setIcon(s_iLockedColumn, IconFromFile(QStringLiteral("Icons/lock.png")));
    setHeaderItem(pHeader);
    setDropIndicatorShown(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setFocusPolicy(Qt::NoFocus);
    // The view measures one row and uses its height for the rest, which fits the fixed height of
    // 20 from the delegate.
    setUniformRowHeights(true);
    header()->setSectionsMovable(false);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setIndentation(12);
    QPalette cPalette = QApplication::palette();
    cPalette.setBrush(QPalette::Active, QPalette::Highlight, QColor(131, 163, 175));
    setPalette(cPalette);
    setItemDelegate(new OutlinerDelegate(this));
}

Outliner::~Outliner() = default;

void Outliner::SetupColumns()
{
    QStringList aTitles{tr("Name"), QString(), QString()};
    aTitles += m_aExtraColumnTitles;
    // Extra columns without a stored choice start out shown, and earlier choices stay: with two
    // flags and three titles one true is appended.
    for (qsizetype i = m_aExtraColumnShown.size(); i < m_aExtraColumnTitles.size(); ++i)
        m_aExtraColumnShown.append(true);
    setColumnCount(int(aTitles.size()));
    setHeaderLabels(aTitles);
    // The logical order 0, 1, 2 becomes 1, 0, 2 and then 1, 2, 0 on screen: eye, lock, name.
    // Places are looked up each time, so running this again leaves the order as it is.
    header()->moveSection(header()->visualIndex(s_iVisibleColumn), 0);
    header()->moveSection(header()->visualIndex(s_iLockedColumn), 1);
    const int iToggleWidth = int(QPixmap(QStringLiteral("Icons/eye.png")).width() * 1.5);
    // The minimum is lowered first, since the header would widen a smaller section to it; a
    // picture 16 pixels wide gives toggles of 24. std::min keeps the minimum from being raised.
    header()->setMinimumSectionSize(std::min(header()->minimumSectionSize(), iToggleWidth));
    header()->resizeSection(s_iVisibleColumn, iToggleWidth);
    header()->resizeSection(s_iLockedColumn, iToggleWidth);
}

void Outliner::ApplyColumnVisibility()
{
    // Flag i belongs to logical column 3 + i, so the second extra column is column 4. SetupColumns
    // has to run first, as it creates the columns and fills up the flags.
    for (qsizetype i = 0; i < m_aExtraColumnShown.size(); ++i)
        header()->setSectionHidden(s_iFirstExtraColumn + int(i), !m_aExtraColumnShown[i]);
}

void Outliner::OpenEditors(QTreeWidgetItem *pItem)
{
    // Depth first with an explicit stack: a deep tree must not exhaust the call stack.
    QList<QTreeWidgetItem *> aPending;
    if (pItem)
        aPending.append(pItem);
    while (!aPending.isEmpty())
    {
        QTreeWidgetItem *pRow = aPending.takeLast();
        openPersistentEditor(pRow, s_iVisibleColumn);
        openPersistentEditor(pRow, s_iLockedColumn);
        // Children are pushed last to first, so that takeLast hands out the first child next and
        // rows are handled from top to bottom.
        for (int i = pRow->childCount() - 1; i >= 0; --i)
            aPending.append(pRow->child(i));
    }
}

bool Outliner::ItemFlag(QTreeWidgetItem *pItem, int iColumn) const
{
    // Reads the flag stored in the row, not the node. EditRole is needed because
    // OutlinerItem::data blanks the toggles for DisplayRole. No item gives false.
    const QModelIndex cIndex = pItem ? indexFromItem(pItem, iColumn) : QModelIndex();
    return cIndex.isValid() && model()->data(cIndex, Qt::EditRole).toBool();
}

void Outliner::SetItemFlag(QTreeWidgetItem *pItem, int iColumn, bool bOn)
{
    // Goes through the model and so reaches OutlinerItem::setData, which passes the flag on to the
    // node and redraws the view.
    if (const QModelIndex cIndex = pItem ? indexFromItem(pItem, iColumn) : QModelIndex(); cIndex.isValid())
        model()->setData(cIndex, bOn, Qt::EditRole);
}

bool Outliner::ItemVisible(QTreeWidgetItem *pItem) const
{
    return ItemFlag(pItem, s_iVisibleColumn);
}

bool Outliner::ItemLocked(QTreeWidgetItem *pItem) const
{
    return ItemFlag(pItem, s_iLockedColumn);
}

void Outliner::SetItemVisible(QTreeWidgetItem *pItem, bool bVisible)
{
    SetItemFlag(pItem, s_iVisibleColumn, bVisible);
}

void Outliner::SetItemLocked(QTreeWidgetItem *pItem, bool bLocked)
{
    SetItemFlag(pItem, s_iLockedColumn, bLocked);
}

void Outliner::RemoveItem(QTreeWidgetItem *pItem)
{
    if (!pItem)
        return;
    // A row has to be detached from its parent or, at the top level, from the tree; neither call
    // deletes it.
    if (QTreeWidgetItem *pParent = pItem->parent())
        pParent->removeChild(pItem);
    else
        takeTopLevelItem(indexOfTopLevelItem(pItem));
    // Deletes the rows below it as well, so pointers to any of them are invalid afterwards.
    delete pItem;
    viewport()->repaint();
}

void Outliner::dropEvent(QDropEvent *pEvent)
{
    const QMimeData *pData = pEvent->mimeData();
    const bool bOwnRows = pData && pData->hasFormat(kalvex::detail::s_sTreeWidgetItemMimeType) && IsOwnDrag(pEvent);
    // Read before the base moves the rows; only addresses of live rows are used.
    const QList<quint64> aMoved = bOwnRows ? PayloadAddresses(*pData) : QList<quint64>();
    QKvTreeWidget::dropEvent(pEvent);
    if (!bOwnRows)
        return;
    // Moved rows are taken out and inserted again, which loses their persistent editors, so they
    // are opened anew for each moved row and everything below it.
    for (quint64 iAddress : aMoved)
        OpenEditors(LiveItem(iAddress));
    // Set after the base call, so that it replaces whatever action the base left in the event.
    pEvent->setDropAction(pEvent->proposedAction());
    pEvent->accept();
    viewport()->repaint();
}

OutlinerItem::OutlinerItem(QTreeWidget *pView, kalvex::TreeNode *pNode) : QTreeWidgetItem(pView)
{
    // The base constructor has already put the row into the view, so SetNode can open the toggles
    // at once.
    SetNode(pNode);
}

OutlinerItem::OutlinerItem(QTreeWidgetItem *pParent, kalvex::TreeNode *pNode) : QTreeWidgetItem(pParent)
{
    // Under a parent that is in no view yet the toggles stay closed; once the branch is in the
    // tree, OpenEditors has to be called for it.
    SetNode(pNode);
}

OutlinerItem::~OutlinerItem() = default;

void OutlinerItem::SetNode(kalvex::TreeNode *pNode)
{
    m_bNodeGone = false;
    // The order counts: StoreFlags reads the node bound here, and the buttons opened after it take
    // their state from the stored flags. With a null node no flags are stored.
    m_pNode.SetValue(pNode, 0);
    StoreFlags();
    SetEditorsOpen(true);
    const QString sClass = pNode && pNode->RuntimeClass() ? pNode->RuntimeClass()->Name() : QString();
    // A class without a picture file gets no icon (not one that paints nothing).
    const QString sIcon = QStringLiteral("Icons/object_%1.png").arg(sClass);
    setIcon(0, QFile::exists(sIcon) ? IconFromFile(sIcon) : QIcon());
    setDisabled(false);
}

QVariant OutlinerItem::data(int iColumn, int iRole) const
{
    if (iRole == Qt::DisplayRole)
    {
        // The toggles are shown by their buttons alone, also on a row whose node has gone:
        // the stored flags would read "true" and "false" under them.
        if (IsToggleColumn(iColumn) && (BoundNode() || m_bNodeGone))
            return QString();
        // The name is asked of the node at each reading, so a rename needs no copy in the row. The
        // text last shown is kept for OnNodeEvent, which needs it once the node can no longer be
        // asked.
        if (iColumn == 0 && BoundNode())
            return m_sShownName = BoundNode()->Name();
    }
    return QTreeWidgetItem::data(iColumn, iRole);
}

void OutlinerItem::setData(int iColumn, int iRole, const QVariant &cValue)
{
    // With a node bound, names and toggles are written to the node first and then stored in the
    // row. Other roles, such as the icon, and rows without a node go straight to the base.
    kalvex::TreeNode *pNode = BoundNode();
    if (pNode && (iRole == Qt::DisplayRole || iRole == Qt::EditRole))
    {
        if (iColumn == 0)
        {
            // A blank name would leave the node nameless in every list: the old name stays
            // and is shown again.
            const QString sName = cValue.toString();
            // A name of spaces counts as blank, but one that passes is set untrimmed: " a " keeps
            // its spaces.
            if (sName.trimmed().isEmpty())
                return;
            pNode->SetName(sName);
        }
        else if (IsToggleColumn(iColumn))
        {
            if (iColumn == s_iVisibleColumn)
                pNode->SetVisible(cValue.toBool());
            else
                pNode->SetLocked(cValue.toBool());
            kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
        }
    }
    QTreeWidgetItem::setData(iColumn, iRole, cValue);
}

void OutlinerItem::OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType)
{
    if (&cAttribute != &m_pNode)
        return;
    if (eType == kalvex::etNodeDestroyed)
    {
        // The row keeps showing the name it showed until the list is filled again (the node
        // is half destroyed here and is not asked).
        m_bNodeGone = true;
        // Calls the base directly, as the row's own setData could write the name back to the node
        // being destroyed.
        QTreeWidgetItem::setData(0, Qt::DisplayRole, m_sShownName);
        return;
    }
    if (eType != kalvex::etContentChanged || m_bNodeGone)
        return;
    // The flags are stored while the buttons are closed; the new buttons then read the new values
    // when they open.
    SetEditorsOpen(false);
    StoreFlags();
    SetEditorsOpen(true);
}

void OutlinerItem::StoreFlags()
{
    // Stored past setData: the values come from the node and need not be written back to it.
    if (kalvex::TreeNode *pNode = BoundNode())
    {
        QTreeWidgetItem::setData(s_iVisibleColumn, Qt::EditRole, pNode->Visible());
        QTreeWidgetItem::setData(s_iLockedColumn, Qt::EditRole, pNode->Locked());
    }
}

void OutlinerItem::SetEditorsOpen(bool bOpen)
{
    // A row under a parent that is in no view yet has nowhere to hold editors.
    QTreeWidget *pView = treeWidget();
    if (!pView)
        return;
    for (int iColumn : {s_iVisibleColumn, s_iLockedColumn})
    {
        if (bOpen)
            pView->openPersistentEditor(this, iColumn);
        else
            pView->closePersistentEditor(this, iColumn);
    }
}

OutlinerDelegate::OutlinerDelegate(QObject *pParent) : QItemDelegate(pParent)
{
}

OutlinerDelegate::~OutlinerDelegate() = default;

QWidget *OutlinerDelegate::createEditor(QWidget *pParent, const QStyleOptionViewItem &, const QModelIndex &cIndex) const
{
    // No editor for the other columns, so a name cannot be edited in place through this delegate.
    if (!IsToggleColumn(cIndex.column()))
        return nullptr;
    auto *pButton = new QToolButton(pParent);
    pButton->setCheckable(true);
    pButton->setChecked(false);
    pButton->setFocusPolicy(Qt::NoFocus);
    pButton->setStyle(new OutlinerButtonStyle(pButton));
    pButton->setIconSize(QSize(12, 12));
    if (cIndex.column() == s_iVisibleColumn)
    {
        pButton->setIcon(IconFromFile(QStringLiteral("Icons/visibilityOff.png")));
        connect(pButton, &QToolButton::toggled, this, &OutlinerDelegate::slotVisibleButtonToggled);
    }
    else
        connect(pButton, &QToolButton::toggled, this, &OutlinerDelegate::slotLockedButtonToggled);
    // Slots run in the order they were connected, so the icon has switched before the value is
    // committed.
    connect(pButton, &QToolButton::toggled, this, &OutlinerDelegate::emitCommitData);
    return pButton;
}

void OutlinerDelegate::setEditorData(QWidget *pEditor, const QModelIndex &cIndex) const
{
    auto *pButton = qobject_cast<QToolButton *>(pEditor);
    if (!pButton || !IsToggleColumn(cIndex.column()))
        return;
    // The button only shows the row's value here: writing the same value back would switch
    // the node to the state it has, record that as a command again and redraw the view.
    const bool bOn = cIndex.data(Qt::EditRole).toBool();
    {
        // With signals blocked the icon slots do not run either, which is why the icon is set by
        // hand below.
        const QSignalBlocker cQuiet(pButton);
        pButton->setChecked(bOn);
    }
    SetToggleIcon(pButton, cIndex.column(), bOn);
}

void OutlinerDelegate::setModelData(QWidget *pEditor, QAbstractItemModel *pModel, const QModelIndex &cIndex) const
{
    // From here the value reaches OutlinerItem::setData and through it the node.
    if (auto *pButton = qobject_cast<QToolButton *>(pEditor); pButton && IsToggleColumn(cIndex.column()))
        pModel->setData(cIndex, pButton->isChecked(), Qt::EditRole);
}

QSize OutlinerDelegate::sizeHint(const QStyleOptionViewItem &cOption, const QModelIndex &) const
{
    return {cOption.rect.width(), 20};
}

bool OutlinerDelegate::eventFilter(QObject *pObject, QEvent *pEvent)
{
    // Stops Hide events before the button and the base filter see them, so that hiding a toggle is
    // not taken as the end of an edit.
    if (pEvent->type() == QEvent::Hide)
        return true;
    return QItemDelegate::eventFilter(pObject, pEvent);
}

void OutlinerDelegate::emitCommitData()
{
    // The sender is the button just toggled, so this has to run as a slot of its signal. The view
    // answers commitData by calling setModelData for that button.
    emit commitData(qobject_cast<QWidget *>(sender()));
}

void OutlinerDelegate::slotVisibleButtonToggled(bool bOn)
{
    // One delegate serves the buttons of all rows, so the sender tells which one to give the new
    // icon.
    if (auto *pButton = qobject_cast<QToolButton *>(sender()))
        SetToggleIcon(pButton, s_iVisibleColumn, bOn);
}

void OutlinerDelegate::slotLockedButtonToggled(bool bOn)
{
    if (auto *pButton = qobject_cast<QToolButton *>(sender()))
        SetToggleIcon(pButton, s_iLockedColumn, bOn);
}

} // namespace GUI
