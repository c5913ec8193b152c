/*
 * Builds the window around the node table and keeps the list of boxes on it. Nodes come in from
 * the pop-up menu or the class box, and both ways end in AddNode, which makes a box or returns the
 * one already there. AddCreatedNode also marks the box as owning its node, and the destructor
 * reads that mark to decide what to delete. A box whose node dies calls RemoveView, so that the
 * list and the table drop it together.
 */
#include "gui/dialogs/NodeTableDialog.h"

#include "ClassDesc.h"
#include "TreeNode.h"
#include "gui/dialogs/ClassMenu.h"
#include "gui/dialogs/MenuRunner.h"
#include "gui/dialogs/NodeMenu.h"
#include "gui/dialogs/NodeTable.h"
#include "gui/dialogs/NodeView.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <vector>

namespace GUI {

namespace {

/// Where every new box is put.
const QPoint s_cNewBoxPosition(100, 100);

/// A node that is no tree node, or a tree node without a parent.
bool BelongsToNoTree(kalvex::Node &cNode)
{
    const auto *pTreeNode = dynamic_cast<const kalvex::TreeNode *>(&cNode);
    return !pTreeNode || !pTreeNode->Parent();
}

} // namespace

NodeTableDialog::NodeTableDialog(QWidget *pParent, const QString &sName)
    : Node(QString(), QString()), Dialog(pParent, sName), DialogChain<NodeTableDialog>(this)
{
    auto *pColumn = new QVBoxLayout(this);
    pColumn->setContentsMargins(2, 2, 2, 2);

    auto *pRow = new QWidget(this);
    auto *pRowLayout = new QHBoxLayout(pRow);
    pRowLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_pAddButton = new QPushButton(tr("Add Node To Table"), pRow);
    m_pClassLabel = new QLabel(tr("Create New Node:"), pRow);
    m_pClassLabel->hide();
    m_pClassBox = new QComboBox(pRow);
    m_pClassBox->addItem(tr("Select Node Type..."));
    // The prompt holds entry 0, so the classes start at entry 1; OnClassSelected relies on this.
    for (const kalvex::ClassDesc *pClass = kalvex::ClassDesc::First(); pClass; pClass = pClass->Next())
        m_pClassBox->addItem(pClass->Name());
    m_pClassBox->hide();
    pRowLayout->addWidget(m_pAddButton);
    pRowLayout->addWidget(m_pClassLabel);
    pRowLayout->addWidget(m_pClassBox);
    pColumn->addWidget(pRow);

    m_pScrollArea = new QScrollArea(this);
    m_pTable = new NodeTable(this, nullptr);
    QPalette cPalette = m_pTable->palette();
    cPalette.setColor(QPalette::All, m_pTable->backgroundRole(),
                      m_pScrollArea->viewport()->palette().color(QPalette::Window));
    m_pTable->setPalette(cPalette);
    m_pScrollArea->setWidget(m_pTable);
    pColumn->addWidget(m_pScrollArea);

    Refresh();
    // Connected after the box is filled: the first addItem moves the current index from -1 to 0,
    // and that must not count as a choice.
    connect(m_pClassBox, &QComboBox::currentIndexChanged, this, &NodeTableDialog::OnClassSelected);
    connect(m_pAddButton, &QPushButton::pressed, this, &NodeTableDialog::OnAddNodeButton);
}

NodeTableDialog::~NodeTableDialog()
{
    Unlink();
    // The nodes made here that no tree took go with the dialog; their boxes hear it and
    // leave the table.
    std::vector<kalvex::Node *> aOwned;
    // Gathered first and deleted in a second loop, because deleting a node makes its box call
    // RemoveView, which changes m_aViews.
    for (NodeView *pView : m_aViews)
        if (kalvex::Node *pNode = pView->ShownNode(); pNode && pView->m_bOwnsNode && BelongsToNoTree(*pNode))
            aOwned.push_back(pNode);
    for (kalvex::Node *pNode : aOwned)
        delete pNode;
}

void NodeTableDialog::Refresh()
{
    m_pTable->update();
    Dialog::Refresh();
}

NodeView *NodeTableDialog::AddNode(kalvex::Node *pNode)
{
    if (!pNode)
        return nullptr;
    for (NodeView *pView : m_aViews)
        if (pView->ShownNode() == pNode)
            return pView;
    auto *pView = new NodeView(m_pTable, pNode);
    m_aViews.Add(pView);
    pView->move(s_cNewBoxPosition);
    // A child widget made after its parent was shown stays hidden until it is shown itself.
    pView->show();
    m_pTable->update();
    return pView;
}

void NodeTableDialog::RemoveView(NodeView *pView)
{
    // The box itself is not deleted here; NodeView does that later from the event loop.
    m_aViews.Remove(pView);
    m_pTable->ForgetView(pView);
    m_pTable->update();
}

void NodeTableDialog::AddCreatedNode(kalvex::Node *pNode)
{
    // The mark is set whether or not the node has a parent. The tree test waits for the
    // destructor, so a node put under a parent in the meantime survives the dialog.
    if (NodeView *pView = AddNode(pNode))
        pView->m_bOwnsNode = true;
}

void NodeTableDialog::OnAddNodeButton()
{
    NodeMenu cMenu(true, false);
    // No earlier choice that nobody took may stand for this one.
    ClassMenu::TakeChosenNode();
    const QAction *pChosen = RunMenu(cMenu, m_pAddButton->mapToGlobal(m_pAddButton->rect().center()));
    kalvex::Node *pNode = ClassMenu::TakeChosenNode();
    if (ClassMenu::IsNewNodeEntry(pChosen))
        AddCreatedNode(pNode);
    else
        AddNode(pNode);
}

void NodeTableDialog::OnClassSelected(int iIndex)
{
    // The reset at the end of this slot changes the index too and so calls the slot again; that
    // call ends here.
    if (iIndex == 0)
        return;
    if (const kalvex::ClassDesc *pClass = kalvex::ClassDesc::ByName(m_pClassBox->itemText(iIndex)))
        AddCreatedNode(pClass->CreateInstances(1));
    // Back to the prompt, so that the same class can be picked twice in a row: the signal fires on
    // a change of index alone.
    m_pClassBox->setCurrentIndex(0);
}

QWidget *NodeTableDialog::Factory::Create(const QString &sKind, QWidget *pParent, const QString &sName) const
{
    if (sKind != QLatin1String("NodeTableDialog"))
        return nullptr;
    return new NodeTableDialog(pParent, sName.isEmpty() ? sKind : sName);
}

} // namespace GUI
