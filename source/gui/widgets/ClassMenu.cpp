/*
 * Rebuilds its entries at each showing and resolves a chosen entry back to a node only at that
 * moment. The link between the two steps is the text stored as the action's data, not a node
 * pointer, so a node deleted while the menu is open is simply not found. OnEntry drives the
 * choice: it reports it, gets the node from NodeOf and then opens a window if asked.
 */
#include "gui/widgets/ClassMenu.h"

#include "ClassDesc.h"
#include "InsightModule.h"
#include "Kernel.h"
#include "Node.h"
#include "Scene.h"
#include "TreeNode.h"
#include "objectmodel/InterfaceServices.h"

namespace GUI {

namespace {

const QString s_sNewNodeData = QStringLiteral("New operation");

} // namespace

ClassMenu::ClassMenu(const kalvex::ClassDesc *pClass, const QString &sTitle, const QString &sNewNodeText,
                     bool bOpenProperties, QWidget *pParent)
    : QMenu(sTitle, pParent), m_pClass(pClass), m_sNewNodeText(sNewNodeText), m_bOpenProperties(bOpenProperties)
{
    connect(this, &QMenu::aboutToShow, this, &ClassMenu::Fill);
    connect(this, &QMenu::triggered, this, &ClassMenu::OnEntry);
}

void ClassMenu::Fill()
{
    // Deletes the actions the menu owns, so entry pointers from an earlier showing must not be
    // kept.
    clear();
    bool bAnyNode = false;
    // Without a class the loop never runs, yet the new-node entry can still appear; NodeOf then
    // answers null for it.
    for (kalvex::Node *pNode = kalvex::Node::First(); pNode && m_pClass; pNode = pNode->Next())
    {
        const QString sName = pNode->Name();
        if (sName.isEmpty() || !pNode->IsKindOf(m_pClass))
            continue;
        addAction(sName)->setData(sName);
        bAnyNode = true;
    }
    if (m_sNewNodeText.isEmpty())
        return;
    if (bAnyNode)
        addSeparator();
    addAction(m_sNewNodeText)->setData(s_sNewNodeData);
}

kalvex::Node *ClassMenu::NodeOf(const QAction *pEntry) const
{
    if (!m_pClass || !pEntry)
        return nullptr;
    const QString sData = pEntry->data().toString();
    if (sData == s_sNewNodeData)
    {
        // Each call with this entry makes another node, although the method is const; call it once
        // per choice.
        kalvex::Node *pNode = m_pClass->CreateInstances(1);
        auto *pTreeNode = dynamic_cast<kalvex::TreeNode *>(pNode);
        if (kalvex::Scene *pScene = kalvex::Kernel()->Scene(); pTreeNode && pScene)
            pScene->AddChild(pTreeNode, false);
        return pNode;
    }
    for (kalvex::Node *pNode = kalvex::Node::First(); pNode; pNode = pNode->Next())
        if (pNode->IsKindOf(m_pClass) && pNode->Name() == sData)
            return pNode;
    return nullptr;
}

void ClassMenu::OnEntry(QAction *pEntry)
{
    if (!m_pClass)
        return;
    kalvex::InsightModule::Instance().ReportAction(QStringLiteral("Class Menu: %1").arg(m_pClass->Name()));
    // Runs before the properties flag is tested, because the node has to be created even when no
    // window is wanted.
    kalvex::Node *pNode = NodeOf(pEntry);
    if (!pNode || !m_bOpenProperties)
        return;
    if (QWidget *pWindow = pNode->CreatePropertiesWindow(kalvex::Kernel()->MainWindow()))
        pWindow->show();
    else
        kalvex::detail::InterfaceServices::Current().ShowProperties(pNode);
}

} // namespace GUI
