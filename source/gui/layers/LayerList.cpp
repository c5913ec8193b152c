/*
 * Builds the panel around an outliner and keeps its rows, selection and opacity slider in step
 * with one layer container. Rebuild() refills the rows at once or leaves that to showEvent(), then
 * passes on to the next list of the chain. A press on the menu button runs a popup whose chosen
 * entry becomes a number, and RunEntryCode() maps that number to a virtual hook. Dragged rows and
 * slider changes go straight to the layer bound to the row.
 */
#include "gui/layers/LayerList.h"

#include "Error.h"
#include "Layer.h"
#include "app/HelpSystem.h"
#include "gui/dialogs/Outliner.h"
#include "gui/widgets/TextSlider.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSignalBlocker>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace GUI {

LayerList::LayerList(QWidget *pParent, const QString &sName) : Dialog(pParent, sName), DialogChain(this)
{
    m_pContainer.SetValue(nullptr, 0);
    setObjectName(sName);
    m_bLocked = false;

    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(5, 5, 5, 5);
    pLayout->setAlignment(Qt::AlignTop);
    auto *pTop = new QHBoxLayout;
    pTop->setContentsMargins(0, 0, 0, 0);
    pTop->setSizeConstraint(QLayout::SetFixedSize);
    m_pMenuButton = new QToolButton(this);
    m_pMenuButton->setFixedSize(20, 20);
    m_pMenuButton->setAutoRaise(true);
    m_pMenuButton->setIcon(QIcon(QStringLiteral("Icons/menuTriangle.png")));
    // No click signal is connected; the menu opens only through eventFilter().
    m_pMenuButton->installEventFilter(this);
    pTop->addWidget(m_pMenuButton, 0, Qt::AlignLeft | Qt::AlignTop);
    m_pSubclassStrip = new QHBoxLayout;
    pTop->addLayout(m_pSubclassStrip);
    pLayout->addLayout(pTop);
    m_pControlGrid = new QGridLayout;
    m_pControlGrid->setSpacing(4);
    pLayout->addLayout(m_pControlGrid);
    pLayout->setAlignment(m_pControlGrid, Qt::AlignLeft);
    pLayout->addSpacing(4);
    m_pOutliner = new Outliner(this);
    m_pOutliner->setRootIsDecorated(true);
    pLayout->addWidget(m_pOutliner);

    m_pOpacityLabel = new QLabel(tr("Opacity"), this);
    m_pOpacitySlider = new TextSlider(0, this);
    m_pOpacitySlider->setFixedWidth(120);
    m_pOpacitySlider->SetRange(0.0f, 100.0f);
    m_pOpacitySlider->m_bAdjustRange = true;
    // Stays disabled until OnSelect() finds a layer the slider may change.
    m_pOpacitySlider->setEnabled(false);
    m_pControlGrid->addWidget(m_pOpacityLabel, 0, 0, Qt::AlignLeft);
    m_pControlGrid->addWidget(m_pOpacitySlider, 0, 1, Qt::AlignLeft);
    connect(m_pOpacitySlider, &TextSlider::valueChanged, this, &LayerList::OnSetOpacity);

    // A click on a row that is already selected changes no selection, so the click signal is
    // needed to run the hook again. A click that does change the selection can run it twice, which
    // overrides have to bear.
    connect(m_pOutliner, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelect(); });
    connect(m_pOutliner, &QTreeWidget::itemClicked, this, [this] { OnSelect(); });
    connect(m_pOutliner,
            qOverload<QTreeWidgetItem *, QTreeWidgetItem *, QTreeWidgetItem *>(&QKvTreeWidget::itemReparented), this,
            &LayerList::OnReparent);
    connect(m_pOutliner, qOverload<QTreeWidgetItem *, QTreeWidgetItem *, bool>(&QKvTreeWidget::itemMoved), this,
            &LayerList::OnMove);

    // Virtual calls do not reach a subclass during construction, and the container is still null,
    // so this lists no layers here. A subclass rebuilds again once it has set its container.
    Rebuild(false);
    if (auto *pApplication = QCoreApplication::instance())
        connect(pApplication, &QCoreApplication::aboutToQuit, this, &LayerList::aboutToQuit);
    AssignWhatsThis(this, this);
}

LayerList::~LayerList() = default;

LayerList *LayerList::NextList() const
{
    return NextOfKind();
}

void LayerList::Refresh()
{
    Rebuild(false);
}

// Rows are put off only when the surrounding window is visible and this list is not; a list in a
// hidden window, or one that is its own window, is filled at once. Until a put-off rebuild is made
// up for, the old rows stay in the tree.
void LayerList::Rebuild(bool bFlag)
{
    // A list on a page of a shown window that is not shown itself (a tray tab behind another)
    // lists its rows when it comes into view: making rows, with a button widget per toggle,
    // that nobody sees cost a level change more than the rest of its panel refreshes.
    if (!isVisible() && window() != this && window()->isVisible())
        m_bRowsOutOfDate = true;
    else
        ListRows();
    // Outside the condition above, so the older lists are reached even when this one puts its own
    // rows off.
    if (LayerList *pNext = NextList())
        pNext->Rebuild(bFlag);
}

void LayerList::ListRows()
{
    m_bRowsOutOfDate = false;
    m_pOutliner->clear();
    // Counts down without an unsigned index going below zero inside the body: three layers give 2,
    // 1, 0, and an empty container gives no pass.
    if (kalvex::LayerContainer *pContainer = m_pContainer.Value())
        for (unsigned i = pContainer->LayerCount(); i-- > 0;)
            AddLayerItem(nullptr, pContainer->Layer(i));
}

void LayerList::showEvent(QShowEvent *pEvent)
{
    Dialog::showEvent(pEvent);
    if (m_bRowsOutOfDate)
        ListRows();
}

QTreeWidgetItem *LayerList::CreateItem(QTreeWidgetItem *pParent, kalvex::TreeNode *pNode)
{
    if (pParent)
        return new OutlinerItem(pParent, pNode);
    return new OutlinerItem(m_pOutliner, pNode);
}

// Works recursively, so a layer's whole subtree is added below its row.
QTreeWidgetItem *LayerList::AddLayerItem(QTreeWidgetItem *pParent, kalvex::Layer *pLayer)
{
    QTreeWidgetItem *pRow = CreateItem(pParent, pLayer);
    // Selecting the row raises the selection signal, so OnSelect() runs in the middle of a
    // rebuild, before the child rows of this layer exist.
    if (kalvex::LayerContainer *pContainer = m_pContainer.Value(); pContainer && pLayer &&
                                                                     pContainer->ActiveLayer() == pLayer)
        pRow->setSelected(true);
    if (kalvex::Layer *pChild = pLayer ? pLayer->Children() : nullptr)
    {
        // Siblings are linked one by one, so the walk goes to the last and then comes back:
        // children A, B, C are listed as C, B, A.
        while (kalvex::Layer *pNext = pChild->Next())
            pChild = pNext;
        for (; pChild; pChild = pChild->Prev())
            AddLayerItem(pRow, pChild);
    }
    return pRow;
}

// A null row also gives null, which lets OnReparent() and OnMove() pass on a missing target row as
// a null layer.
kalvex::Layer *LayerList::LayerOf(QTreeWidgetItem *pRow)
{
    auto *pItem = dynamic_cast<OutlinerItem *>(pRow);
    return pItem ? dynamic_cast<kalvex::Layer *>(pItem->BoundNode()) : nullptr;
}

kalvex::Layer *LayerList::SelectedLayer() const
{
    const QList<QTreeWidgetItem *> aSelected = m_pOutliner->selectedItems();
    return aSelected.isEmpty() ? nullptr : LayerOf(aSelected.first());
}

void LayerList::AddNewEntries(QMenu *pMenu)
{
    QAction *pNew = pMenu->addAction(tr("New Layer"));
    pNew->setData(0);
    pNew->setWhatsThis(kalvex::detail::WhatsThisText(QStringLiteral("Layers.NewLayer")));
}

void LayerList::AddExtraEntries(QMenu *)
{
}

// The caller owns the menu; the "Columns" submenu is its child and goes with it.
QMenu *LayerList::BuildMenu()
{
    auto *pMenu = new QMenu(this);
    AddNewEntries(pMenu);
    QAction *pDelete = pMenu->addAction(tr("Delete Layer"));
    pDelete->setData(1);
    pDelete->setWhatsThis(kalvex::detail::WhatsThisText(QStringLiteral("Layers.DeleteLayer")));
    // Depends on the container alone, not on a selection, so OnDelete() has to cope with no layer
    // being selected.
    pDelete->setEnabled(m_pContainer.Value() != nullptr);
    AddExtraEntries(pMenu);
    auto *pColumns = new QMenu(QStringLiteral("Columns"), pMenu);
    for (qsizetype i = 0; i < m_pOutliner->m_aExtraColumnTitles.size(); ++i)
    {
        QAction *pColumn = pColumns->addAction(m_pOutliner->m_aExtraColumnTitles[i]);
        pColumn->setCheckable(true);
        pColumn->setChecked(i < m_pOutliner->m_aExtraColumnShown.size() && m_pOutliner->m_aExtraColumnShown[i]);
    }
    connect(pColumns, &QMenu::triggered, this, &LayerList::OnSetColumn);
    pMenu->addSeparator();
    pMenu->addMenu(pColumns);
    return pMenu;
}

bool LayerList::eventFilter(QObject *pObject, QEvent *pEvent)
{
    if (pObject != m_pMenuButton || pEvent->type() != QEvent::MouseButtonPress)
        return Dialog::eventFilter(pObject, pEvent);
    try
    {
        std::unique_ptr<QMenu> pMenu(BuildMenu());
        QAction *pChosen = pMenu->exec(static_cast<QMouseEvent *>(pEvent)->globalPosition().toPoint());
        // Entries of the "Columns" submenu carry no code: their toggle went to OnSetColumn.
        const int iCode = pChosen && pChosen->data().isValid() ? pChosen->data().toInt() : -1;
        // The chosen action belongs to the menu, so its code is read before this. The hook then
        // runs with the popup already gone.
        pMenu.reset();
        RunEntryCode(iCode);
        // Swallows the press, so the button does not handle it as well; after a reported error it
        // goes on to the base filter instead.
        return true;
    }
    catch (kalvex::Error *pError)
    {
        pError->Report(QString());
    }
    return Dialog::eventFilter(pObject, pEvent);
}

// Codes below 65535 pack a hook and an argument: 261 is 1 * 256 + 5 and calls OnMirror(1). The
// argument can be at most 255, or the code would reach the add range. A cancelled menu gives -1,
// whose remainder is -1 and matches no case.
void LayerList::RunEntryCode(int iCode)
{
    // Must come before the remainder is taken: 65537 means OnAdd(2), but its remainder is 1, which
    // would delete.
    if (iCode >= s_iFirstAddCode)
    {
        OnAdd(iCode - s_iFirstAddCode);
        return;
    }
    const int iArgument = iCode / 256;
    switch (iCode % 256)
    {
    case 0: OnAdd(0); break;
    case 1: OnDelete(); break;
    case 2: OnDuplicate(); break;
    case 3: OnMerge(); break;
    case 4: OnFlatten(); break;
    case 5: OnMirror(iArgument); break;
    case 6: OnFlip(iArgument); break;
    case 7: OnImport(); break;
    case 8: OnExport(); break;
    default: break;
    }
}

// A command that changes the stack therefore has to call Refresh() itself, as the rows do not
// follow.
void LayerList::OnNodeEvent(const kalvex::Attribute &, kalvex::NodeEventType)
{
}

void LayerList::aboutToQuit()
{
    setEnabled(false);
}

void LayerList::OnSetLock(bool bLock)
{
    m_bLocked = bLock;
}

void LayerList::OnSetColumn(QAction *pAction)
{
    if (!pAction)
        return;
    // Columns are found by title, so entries sharing a title would switch together. Both lengths
    // are checked because the titles and the shown flags are separate lists.
    for (qsizetype i = 0; i < m_pOutliner->m_aExtraColumnTitles.size() && i < m_pOutliner->m_aExtraColumnShown.size(); ++i)
        if (m_pOutliner->m_aExtraColumnTitles[i] == pAction->text())
            m_pOutliner->m_aExtraColumnShown[i] = !m_pOutliner->m_aExtraColumnShown[i];
    m_pOutliner->ApplyColumnVisibility();
}

void LayerList::OnShowToggled()
{
}

void LayerList::OnReparent(QTreeWidgetItem *pItem, QTreeWidgetItem *pParent, QTreeWidgetItem *)
{
    kalvex::Layer *pLayer = LayerOf(pItem);
    if (!pLayer)
        return;
    // A stack that cannot nest its layers refuses: the rows go back to the stack's order.
    try
    {
        // Uses the layer's own container, not m_pContainer; a null parent layer is passed when the
        // target row shows none.
        pLayer->Container()->ReparentLayer(pLayer, LayerOf(pParent));
    }
    catch (kalvex::Error *pError)
    {
        pError->Report(QString());
        Rebuild(false);
    }
}

void LayerList::OnMove(QTreeWidgetItem *pItem, QTreeWidgetItem *pWhere, bool bBefore)
{
    kalvex::Layer *pLayer = LayerOf(pItem);
    if (!pLayer)
        return;
    try
    {
        pLayer->Container()->MoveLayer(pLayer, LayerOf(pWhere), bBefore);
    }
    catch (kalvex::Error *pError)
    {
        pError->Report(QString());
        Rebuild(false);
    }
}

void LayerList::OnSelect()
{
    const QList<QTreeWidgetItem *> aSelected = m_pOutliner->selectedItems();
    // Clearing the tree can also end up here with nothing selected; the slider then keeps its
    // state.
    if (aSelected.isEmpty())
        return;
    auto *pRow = dynamic_cast<OutlinerItem *>(aSelected.first());
    if (!pRow || !pRow->BoundNode())
        return;
    if (auto *pLayer = dynamic_cast<kalvex::Layer *>(pRow->BoundNode()))
    {
        kalvex::LayerContainer *pContainer = m_pContainer.Value();
        // The container's base layer shows its value but cannot be changed through the slider.
        m_pOpacitySlider->setEnabled(!pContainer || pContainer->BaseLayer() != pLayer);
        // Showing the value must not write it back: the slider holds whole percents, and a
        // transparency between two of them would be rounded by its own selection.
        const QSignalBlocker cQuiet(m_pOpacitySlider);
        m_pOpacitySlider->SetValue(pLayer->Transparency() * 100.0f);
        return;
    }
    // The row is bound to a node that is no layer, so there is no value to show or edit.
    m_pOpacitySlider->setEnabled(false);
    const QSignalBlocker cQuiet(m_pOpacitySlider);
    m_pOpacitySlider->SetValue(0.0f);
}

void LayerList::OnAdd(int)
{
}

// Forwards to the virtual overload, so a subclass overrides only the one that takes an index.
void LayerList::OnAdd()
{
    OnAdd(0);
}

void LayerList::OnDelete()
{
}

void LayerList::OnDuplicate()
{
}

void LayerList::OnMerge()
{
}

void LayerList::OnFlatten()
{
}

void LayerList::OnMirror(int)
{
}

void LayerList::OnFlip(int)
{
}

void LayerList::OnImport()
{
}

void LayerList::OnExport()
{
}

void LayerList::OnSetChannel(int)
{
}

void LayerList::OnSetOpacity(float fValue)
{
    kalvex::Layer *pLayer = SelectedLayer();
    // A value equal to the layer's own is not written again. The layer stores a fraction and the
    // slider percent: 40 here becomes 0.4 below.
    if (!pLayer || pLayer->Transparency() * 100.0f == fValue)
        return;
    pLayer->SetTransparency(fValue * 0.01f);
    update();
}

} // namespace GUI
