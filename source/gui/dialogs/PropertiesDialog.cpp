/*
 * Shows the properties of one node at a time, in a panel made for its kind or in a collapsable
 * editor, and can store stamps and falloff curves in a tray. Requests arrive through ShowType by
 * kind, through SetTarget by node, and through OnNodeEvent when the shared selection changes or
 * the shown node ends or wants a rebuild. The windows form a chain along which requests are handed
 * on, so a locked window can keep its content while another takes the node. SetTarget clears the
 * old content through RemoveTarget before it builds the new.
 */
#include "gui/dialogs/PropertiesDialog.h"

#include "gui/dialogs/MenuRunner.h"

#include "BrushOperation.h"
#include "HelpButton.h"
#include "Kernel.h"
#include "NURBSCurve.h"
#include "brush/Brush.h"
#include "brush/FalloffCurves.h"
#include "brush/Stamp.h"
#include "gui/brushes/BrushProperties.h"
#include "CollapsableContainer.h"
#include "gui/dialogs/NodeTitle.h"
#include "gui/dialogs/PropertiesPanels.h"
#include "gui/dialogs/PropertyList.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/TrayItem.h"
#include "interaction/GUIInterface.h"
#include "objectmodel/LoadTimeObjects.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

#include <QtGui/QIcon>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace GUI {

namespace {

constexpr int s_iToolOfOperation = ::Brush::s_iClassBrushType; // 26: the tool runs a brush operation
constexpr int s_iToolKeepingTarget = 27;                      // 27: choosing it keeps what is shown
// The event by which a node asks the windows showing it to build their editors again.
constexpr auto s_eRebuild = kalvex::NodeEventType(8);

// The Windows menu asks with its entry's text, which may be translated.
QString PlainKind(const QString &sKind)
{
    // If the translation of "Brush" is "Pinsel", then "Pinsel" comes back as "Brush"; other kinds
    // pass unchanged. The comparisons with literals further down rely on this.
    return sKind == QCoreApplication::translate("Kalvex", "Brush") ? QStringLiteral("Brush") : sKind;
}

const ::Brush *AsTool(const kalvex::Node *pNode)
{
    return dynamic_cast<const ::Brush *>(pNode);
}

// False for null and for nodes of another class, since the cast yields null for both, so callers
// need no check of their own.
bool IsToolOfType(const kalvex::Node *pNode, int iType)
{
    const ::Brush *pTool = AsTool(pNode);
    return pTool && pTool->m_iOperationType == iType;
}

// The controller's active brush operation; without a controller the kernel's.
kalvex::BrushOperation *ActiveOperation()
{
    if (Interface *pInterface = Interface::Current())
        return pInterface->ActiveBrushOperation();
    return dynamic_cast<kalvex::BrushOperation *>(kalvex::Kernel()->m_pActiveBrush.Value());
}

::Brush *CurrentTool()
{
    Interface *pInterface = Interface::Current();
    return pInterface ? pInterface->CurrentBrush() : nullptr;
}

QString ClassName(const kalvex::Node &cNode)
{
    return cNode.RuntimeClass()->Name();
}

// The icon of a docked window's tab: the lock, the current tool's, or the kind's.
QIcon TabIcon(int iLockType, const QString &sKind)
{
    // A lock of either type hides the kind's icon.
    if (iLockType != 0)
        return QIcon(QStringLiteral("Icons/lock.png"));
    if (sKind == QLatin1String("Brush"))
    {
        const ::Brush *pTool = CurrentTool();
        return pTool ? QIcon(pTool->IconFile()) : QIcon();
    }
    // The kind is part of the file name: "Stamp" gives Icons/object_Stamp.png.
    return QIcon(QStringLiteral("Icons/object_%1.png").arg(sKind));
}

} // namespace

kalvex::AttributePointer<kalvex::Node> &PropertiesSelection()
{
    return kalvex::detail::s_pPropertiesSelection;
}

PropertiesDialog::PropertiesDialog(QWidget *pParent, const QString &sName, bool bHeader)
    : Dialog(pParent, sName.isEmpty() ? QStringLiteral("Properties") : sName)
    , DialogChain<PropertiesDialog>(this)
    , m_pLayout(new QVBoxLayout(this))
{
    setWindowTitle(tr("Properties"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (bHeader)
    {
        auto *pHeader = new QHBoxLayout();
        pHeader->setContentsMargins(2, 2, 2, 2);
        m_pLayout->addLayout(pHeader);
    }
    // m_pPanel is set from the start; RemoveTarget is what makes it null, which ShowType and
    // SetType take as the sign that a panel has to be made.
    m_pPanel = new PropertyList(this);
    m_pLayout->addWidget(m_pPanel, 0, Qt::AlignTop);
    // Linked without the pointer's value copy: storing a node in a pointer moves its source to
    // that node, which would cut the window off from later selections. It shows the current
    // selection as the copy would have.
    PropertiesSelection().Attribute::AddTarget(m_cSelection);
    if (kalvex::Node *pSelected = PropertiesSelection().PointerValue())
        SetTarget(pSelected);
    // aboutToQuit comes before the application object is destroyed, so the node is let go while
    // the widgets can still be changed.
    if (QCoreApplication *pApplication = QCoreApplication::instance())
        connect(pApplication, &QCoreApplication::aboutToQuit, this, &PropertiesDialog::RemoveTarget);
}

PropertiesDialog::~PropertiesDialog()
{
    Unlink();
}

// Takes one of three ways: an active operation behind a brush request goes to SetTarget with its
// attribute holder; a missing panel, a new kind or another node goes to SetType; anything else
// only refreshes the panel. Asking for "Stamp" without a node while a stamp panel is shown is thus
// a mere refresh.
void PropertiesDialog::ShowType(const QString &sRequestedKind, kalvex::Node *pNode)
{
    const QString sKind = PlainKind(sRequestedKind);
    const bool bBrush = sKind == QLatin1String("Brush");
    if (bBrush && !pNode)
    {
        ::Brush *pTool = CurrentTool();
        kalvex::BrushOperation *pOperation = ActiveOperation();
        // Without a tool the operation alone is shown, or nothing if there is none either. A tool
        // of type 26 without an active operation is shown as itself.
        if (!pTool || (pTool->m_iOperationType == s_iToolOfOperation && pOperation))
        {
            // The operation's own settings; the request ends with this window.
            if (pOperation)
                SetTarget(pOperation, pOperation->AttributeHolderNode());
            return;
        }
        pNode = pTool;
    }
    kalvex::BrushOperation *pOperation = bBrush && IsToolOfType(pNode, s_iToolOfOperation) ? ActiveOperation() : nullptr;
    if (pOperation)
        SetTarget(pOperation, pOperation->AttributeHolderNode());
    else if (!m_pPanel || sKind != m_sKind || (pNode && pNode != m_pTarget))
        SetType(sKind, pNode);
    else
        m_pPanel->Refresh();
    // pNode may have been filled with the current tool above, so the next window gets that node
    // instead of looking it up again.
    if (PropertiesDialog *pNext = NextOfKind())
        pNext->ShowType(sKind, pNode);
}

void PropertiesDialog::SetType(const QString &sRequestedKind, kalvex::Node *pNode)
{
    const QString sKind = PlainKind(sRequestedKind);
    // Lock type 2 refuses every request, type 1 those of another kind: locked with type 1 on
    // "Stamp", the window takes another stamp but no brush.
    if (!pNode || m_iLockType == 2 || (m_iLockType == 1 && sKind != m_sKind))
        return;
    if (HasContent() && sKind != m_sKind && !IsToolOfType(pNode, s_iToolKeepingTarget))
        RemoveTarget();
    // These two must follow RemoveTarget, which sets m_pTarget to null.
    m_sKind = sKind;
    m_pTarget = pNode;
    QString sTitle;
    if (m_pPanel)
        m_pPanel->Refresh();

    if (HasKindPanel(sKind))
    {
        if (sKind == QLatin1String("Brush"))
            sTitle = pNode->StringID();
        else if (sKind == QLatin1String("Stamp"))
        {
            const auto *pStamp = dynamic_cast<const ::Stamp *>(pNode);
            sTitle = pStamp ? pStamp->m_sFileName : QString();
        }
        else
            sTitle = pNode->Name();
        // A panel that was kept, for the same kind or for a tool of type 27, is used again.
        if (!m_pPanel)
            m_pPanel = CreateKindPanel(sKind, this);
    }
    else if (sKind == QLatin1String("Displacement") || sKind == QLatin1String("Texture Baker"))
    {
        sTitle = pNode->Name();
        // A second request of the kind builds the editor anew.
        if (m_pEditor)
        {
            // deleteLater leaves the old editor alive until the event loop runs; unless hidden, it
            // would show next to the new one.
            m_pEditor->hide();
            m_pEditor->deleteLater();
        }
        m_pEditor = new CollapsableContainer(this, true);
        m_pEditor->SetNode(pNode);
    }
    else
    {
        SetTitle(QString());
        return;
    }
    // Qt takes a widget out of its former place when it is added again, so kept and new widgets
    // alike end up in the order panel, editor, help button.
    if (m_pPanel)
        m_pLayout->addWidget(m_pPanel, 0, Qt::AlignTop);
    if (m_pEditor)
        m_pLayout->addWidget(m_pEditor, 0, Qt::AlignTop);
    if (m_pHelpButton)
        m_pLayout->addWidget(m_pHelpButton);
    SetTitle(sTitle);
}

void PropertiesDialog::SetTarget(kalvex::Node *pNode, kalvex::Node *pHolder)
{
    // The lock rules are those of SetType, with the node's class name as the kind. A refused node
    // moves on to the next window without its holder, so an editor there is built on the node
    // itself. Null travels down the chain and changes no window.
    if (!pNode || m_iLockType == 2 || (m_iLockType == 1 && ClassName(*pNode) != m_sKind))
    {
        if (PropertiesDialog *pNext = NextOfKind())
            pNext->SetTarget(pNode, nullptr);
        return;
    }
    if (HasContent())
        RemoveTarget();
    m_sKind = ClassName(*pNode);
    m_pTarget = pNode;
    BuildEditor(*pNode, pHolder);
    SetTitle(NodeTitle(pNode));
    if (const QString sHelpID = pNode->HelpID(); !sHelpID.isEmpty())
    {
        m_pHelpButton = new kalvex::HelpButton(this, sHelpID, tr("Help..."));
        m_pHelpButton->setFixedWidth(80);
        m_pLayout->addWidget(m_pHelpButton);
    }
    // From here on the node's end and its rebuild requests reach OnNodeEvent through m_cNode.
    m_cNode.SetValue(pNode, 0);
    if (kalvex::Kernel()->IsTestModeOn())
        pNode->ThisAttribute().LogTargets();
    // A named node shows in every window of the chain that takes it.
    if (!pNode->Name().isEmpty())
        if (PropertiesDialog *pNext = NextOfKind())
            pNext->SetTarget(pNode, nullptr);
}

// Overwrites m_pEditor, so the former editor must already have been released. A holder replaces
// the node only inside the editor; title, kind and help still come from the node.
void PropertiesDialog::BuildEditor(kalvex::Node &cNode, kalvex::Node *pHolder)
{
    m_pEditor = new CollapsableContainer(this, true);
    m_pEditor->SetNode(pHolder ? pHolder : &cNode);
    m_pLayout->addWidget(m_pEditor, 0, Qt::AlignTop);
}

void PropertiesDialog::RemoveTarget()
{
    m_pTarget = nullptr;
    // While the node itself tells of its end or its rebuild, its list of listeners is being
    // walked: the link stays, and the node's end clears it.
    if (!m_bNodeSpeaking)
        m_cNode.SetValue(nullptr, 0);
    SetTitle(QString());
    // Released later: the request may come from a slot of a row inside the editor.
    for (QWidget *pWidget : std::initializer_list<QWidget *>{m_pPanel, m_pEditor, m_pHelpButton})
        if (pWidget)
        {
            pWidget->hide();
            pWidget->deleteLater();
        }
    // Cleared at once although the widgets live a little longer, so nothing reaches them through
    // these fields. m_sKind stays, which lets a window locked with type 1 still recognize its
    // kind.
    m_pPanel = nullptr;
    m_pEditor = nullptr;
    m_pHelpButton = nullptr;
}

void PropertiesDialog::OnSetLock(int iType)
{
    m_iLockType = iType;
    // Setting the same title again is what redraws the tab icon, which depends on the lock.
    SetTitle(m_sTitle);
}

void PropertiesDialog::SetTitle(const QString &sText)
{
    m_sTitle = sText;
    const QString sTitle = tr("Properties: %1").arg(sText);
    // Index 0 is the direct parent. In a tab, QTabWidget keeps its pages in an inner stack, so
    // entry 1 is the page, 2 the stack and 3 the tab widget. With fewer than three ancestors the
    // window carries the title itself.
    QWidget *aAncestors[4] = {};
    int iAncestors = 0;
    for (QWidget *pUp = parentWidget(); pUp && iAncestors < 4; pUp = pUp->parentWidget())
        aAncestors[iAncestors++] = pUp;
    if (iAncestors < 3)
        setWindowTitle(sTitle);
    else if (iAncestors == 4)
    {
        // Outside a tab panel the third ancestor is the one that shows the title.
        if (!aAncestors[3]->inherits("GUI::TabPanel"))
            aAncestors[2]->setWindowTitle(sTitle);
        else if (auto *pTabs = qobject_cast<QTabWidget *>(aAncestors[3]))
            if (const int iTab = pTabs->indexOf(aAncestors[1]); iTab >= 0)
            {
                pTabs->setTabText(iTab, sTitle);
                pTabs->setTabIcon(iTab, TabIcon(m_iLockType, m_sKind));
            }
    }
}

BrushProperties *PropertiesDialog::BrushPage() const
{
    return qobject_cast<BrushProperties *>(m_pPanel);
}

void PropertiesDialog::Refresh()
{
    if (m_pPanel)
        m_pPanel->Refresh();
    Dialog::Refresh();
}

void PropertiesDialog::ShowAsWindow()
{
    // The layout now holds the window at its size hint: it grows and shrinks with its content, and
    // the user cannot resize it.
    m_pLayout->setSizeConstraint(QLayout::SetFixedSize);
}

QString PropertiesDialog::HelpPath(const QString &sName) const
{
    // For kind "Stamp" and name "Size" the path ends in /Stamp.Size.html. Passing all three to one
    // arg call keeps a percent sign in one value from being taken for a placeholder.
    return QStringLiteral("%1/%2.%3.html").arg(kalvex::detail::s_sWhatsThisFolder, m_sKind, sName);
}

void PropertiesDialog::OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType)
{
    if (&cAttribute == &m_cSelection)
    {
        if (eType == kalvex::etValueChanged)
            SetTarget(m_cSelection.PointerValue(), nullptr);
        return;
    }
    if (&cAttribute != &m_cNode || (eType != kalvex::etNodeDestroyed && eType != s_eRebuild))
        return;
    m_bNodeSpeaking = true;
    if (eType == kalvex::etNodeDestroyed)
        RemoveTarget();
    else if (kalvex::Node *pNode = m_cNode.PointerValue())
    {
        // The lock is lifted for the rebuild, because a window locked with type 2 would refuse
        // even its own node and pass it on. Restoring it afterwards also brings the lock icon
        // back.
        const int iLock = m_iLockType;
        OnSetLock(0);
        SetTarget(pNode, nullptr);
        OnSetLock(iLock);
    }
    m_bNodeSpeaking = false;
}

void PropertiesDialog::OnSetType()
{
}

void PropertiesDialog::OnChangeName()
{
}

// The list is a snapshot in chain order and keeps no window alive, so its pointers hold only until
// a window is destroyed.
QList<PropertiesDialog *> PropertiesDialog::OpenDialogs()
{
    QList<PropertiesDialog *> aOpen;
    for (PropertiesDialog *pDialog = s_pFirst; pDialog; pDialog = pDialog->NextOfKind())
        aOpen.append(pDialog);
    return aOpen;
}

void PropertiesDialog::ShowTrayMenu(const QPoint &cPoint, const QString &sKind, kalvex::Node *pTarget, bool bTopLevel)
{
    QMenu cMenu(this);
    cMenu.addSeparator();
    QMenu *pEntries = bTopLevel ? &cMenu : cMenu.addMenu(tr("Store To"));
    const QList<MTray *> &aTrays = MTray::Trays();
    // Newest tray first.
    for (qsizetype i = aTrays.size() - 1; i >= 0; --i)
    {
        QAction *pEntry = pEntries->addAction(aTrays[i]->objectName());
        // The choice is read back from this text, not from the entry's label; an entry without it
        // stores nothing.
        pEntry->setWhatsThis(aTrays[i]->objectName());
    }
    QAction *pChosen = RunMenu(cMenu, cPoint);
    if (pChosen && !pChosen->whatsThis().isEmpty())
        StoreToTray(pChosen->whatsThis(), sKind, pTarget);
}

// The tray is looked up by name only now, after the menu has closed, so one that has gone
// meanwhile is not found and nothing is stored. Of several trays with the same name the first in
// the list is taken.
void PropertiesDialog::StoreToTray(const QString &sTray, const QString &sKind, kalvex::Node *pTarget)
{
    MTray *pTray = nullptr;
    for (MTray *pOpen : MTray::Trays())
        if (pOpen->objectName() == sTray)
        {
            pTray = pOpen;
            break;
        }
    if (!pTray || !pTarget)
        return;
    std::unique_ptr<TrayItem> pItem;
    if (sKind == QLatin1String("Stamp"))
    {
        const auto *pStamp = dynamic_cast<const ::Stamp *>(pTarget);
        if (!pStamp)
            return;
        const QString &sPath = pStamp->m_sFileName;
        pItem.reset(CreateTrayItem(QStringLiteral("Stamp"), sPath, sPath, nullptr, QString()));
        pItem->SetLabel(QFileInfo(sPath).baseName());
    }
    else if (sKind == QLatin1String("Falloff"))
    {
        const auto *pCurve = dynamic_cast<const kalvex::NURBSCurve *>(pTarget);
        if (!pCurve)
            return;
        // The tray entry refers to this copy and so does not depend on how long the target node
        // lives.
        auto pCopy = std::make_unique<kalvex::NURBSCurve>(3, false);
        *pCopy = *pCurve;
        kalvex::detail::FalloffCurveList &aCurves = kalvex::detail::SharedFalloffCurves();
        aCurves.push_back(std::move(pCopy));
        // The index of the curve just added: with four curves before, the size is now 5 and the
        // item stores "4". Removing or reordering earlier curves would make stored items point at
        // the wrong one.
        const QString sIndex = QString::number(aCurves.size() - 1);
        pItem.reset(CreateTrayItem(QStringLiteral("Falloff"), sIndex, QString(), nullptr, QString()));
    }
    // The tray owns the item only once AddItem returns true; if it refuses, the unique_ptr deletes
    // the item. Other kinds leave pItem null and end here.
    if (pItem && pTray->AddItem(pItem.get()))
        pItem.release();
}

QWidget *PropertiesDialog::Factory::Create(const QString &sKind, QWidget *pParent, const QString &sName) const
{
    return sKind == QLatin1String("PropertiesDialog") ? new PropertiesDialog(pParent, sName) : nullptr;
}

} // namespace GUI
