/*
 * Offers the named nodes of one class in a menu, optionally with an entry that creates a new one.
 * Each showing rebuilds the entries and arms the menu; the first action then resolves to a node,
 * which is stored in a static pointer and, if wanted, has its properties opened. The caller
 * collects the node with `TakeChosenNode`, which also clears the pointer.
 */
#include "gui/dialogs/ClassMenu.h"

#include "ClassDesc.h"
#include "InsightModule.h"
#include "Kernel.h"
#include "Node.h"
#include "Scene.h"
#include "TreeNode.h"
#include "objectmodel/InterfaceServices.h"

#include <QtCore/QMetaType>
#include <QtGui/QAction>

#include <utility>

namespace GUI {

namespace {

/// Makes the creation data read as "New operation" wherever it is taken as text; once.
void RegisterNewNodeEntry()
{
    // The static initialiser runs on the first call only, so later menus do not register the
    // converter again.
    static const bool s_bRegistered = QMetaType::registerConverter<ClassMenu::NewNodeEntry, QString>(
        [](const ClassMenu::NewNodeEntry &) { return QStringLiteral("New operation"); });
    (void)s_bRegistered;
}

} // namespace

// Shared by every menu of this class: a later choice replaces one that was not yet taken.
kalvex::Node *ClassMenu::s_pChosenNode = nullptr;

ClassMenu::ClassMenu(const kalvex::ClassDesc *pClass, const QString &sTitle, const QString &sNewNodeText,
                     bool bOpenProperties, QWidget *pParent)
    : QMenu(sTitle, pParent), m_pClass(pClass), m_sNewNodeText(sNewNodeText), m_bOpenProperties(bOpenProperties)
{
    RegisterNewNodeEntry();
    connect(this, &QMenu::aboutToShow, this, &ClassMenu::OnShow);
    connect(this, &QMenu::triggered, this, &ClassMenu::OnAction);
}

bool ClassMenu::IsNewNodeEntry(const QAction *pEntry)
{
    // Compares the type and not the text, so a node that is itself named "New operation" is not
    // mistaken for the creation entry.
    return pEntry && pEntry->data().metaType() == QMetaType::fromType<NewNodeEntry>();
}

kalvex::Node *ClassMenu::TakeChosenNode()
{
    return std::exchange(s_pChosenNode, nullptr);
}

void ClassMenu::OnShow()
{
    clear();
    bool bAnyNode = false;
    // Without a class no node is listed, and `NodeOf` then returns null for the creation entry
    // too.
    for (kalvex::Node *pNode = kalvex::Node::First(); pNode && m_pClass; pNode = pNode->Next())
    {
        const QString sName = pNode->Name();
        if (sName.isEmpty() || !pNode->IsKindOf(m_pClass))
            continue;
        addAction(sName)->setData(sName);
        bAnyNode = true;
    }
    if (!m_sNewNodeText.isEmpty())
    {
        if (bAnyNode)
            addSeparator();
        addAction(m_sNewNodeText)->setData(QVariant::fromValue(NewNodeEntry()));
    }
    m_bArmed = true;
}

kalvex::Node *ClassMenu::NodeOf(const QAction *pEntry) const
{
    if (!m_pClass || !pEntry)
        return nullptr;
    if (IsNewNodeEntry(pEntry))
    {
        kalvex::Node *pNode = m_pClass->CreateInstances(1);
        auto *pTreeNode = dynamic_cast<kalvex::TreeNode *>(pNode);
        // Only tree nodes are added to the scene, and only when there is one; any other new node
        // is returned as created.
        if (kalvex::Scene *pScene = kalvex::Kernel()->Scene(); pTreeNode && pScene)
            pScene->AddChild(pTreeNode, false);
        return pNode;
    }
    const QString sName = pEntry->data().toString();
    if (sName.isEmpty())
        return nullptr;
    // Searched by name again because the node may have been deleted while the menu was open; the
    // result is then null, not a dangling pointer. Among nodes of the same name the first in the
    // list is taken.
    for (kalvex::Node *pNode = kalvex::Node::First(); pNode; pNode = pNode->Next())
        if (pNode->IsKindOf(m_pClass) && pNode->Name() == sName)
            return pNode;
    return nullptr;
}

void ClassMenu::OnAction(QAction *pAction)
{
    if (!m_bArmed)
        return;
    // One action counts per showing; further ones are ignored until `OnShow` arms the menu again.
    m_bArmed = false;
    if (m_pClass)
        kalvex::InsightModule::Instance().ReportAction(QStringLiteral("Class Menu: %1").arg(m_pClass->Name()));
    // A failed lookup stores null, so an older choice cannot be taken for this one.
    s_pChosenNode = NodeOf(pAction);
    if (!s_pChosenNode || !m_bOpenProperties)
        return;
    if (QWidget *pWindow = s_pChosenNode->CreatePropertiesWindow(kalvex::Kernel()->MainWindow()))
        pWindow->show();
    else
        kalvex::detail::InterfaceServices::Current().ShowProperties(s_pChosenNode);
}

} // namespace GUI
