#include "gui/dialogs/PropertiesDialog.h"

#include "AttributePanel.h"
#include "BrushOperation.h"
#include "Kernel.h"
#include "NURBSCurve.h"
#include "brush/Brush.h"
#include "brush/FalloffCurves.h"
#include "brush/Stamp.h"
#include "gui/brushes/BrushProperties.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/TabPanel.h"
#include "gui/widgets/TrayItem.h"
#include "interaction/GUIInterface.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

#include <QtGui/QIcon>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace GUI {

namespace {

QList<PropertiesDialog *> &OpenList()
{
    static QList<PropertiesDialog *> s_aOpen;
    return s_aOpen;
}

// The brush kind, as the Windows menu names it (its entry's text) or untranslated.
bool IsBrushKind(const QString &sKind)
{
    return sKind == QLatin1String("Brush") || sKind == QCoreApplication::translate("Kalvex", "Brush");
}

// The brush operation the current tool runs, or null when the tool is a built-in one or no
// operation is active. Without a current tool any active operation counts.
kalvex::BrushOperation *ToolOperation(kalvex::Node *pTool)
{
    Interface *pInterface = Interface::Current();
    kalvex::BrushOperation *pOperation =
        pInterface ? pInterface->ActiveBrushOperation()
                   : dynamic_cast<kalvex::BrushOperation *>(kalvex::Kernel()->m_pActiveBrush.Value());
    if (!pOperation)
        return nullptr;
    if (!pTool)
        return pOperation;
    const auto *pEntry = dynamic_cast<const ::Brush *>(pTool);
    return pEntry && pEntry->m_iOperationType == ::Brush::s_iClassBrushType ? pOperation : nullptr;
}

// The kinds the brush page shows.
bool IsBrushPageKind(const QString &sKind)
{
    return IsBrushKind(sKind) || sKind == QLatin1String("Stamp");
}

// The tab panel holding the widget as one of its pages, and that page's index.
TabPanel *HoldingTabPanel(QWidget *pWidget, int &outIndex)
{
    for (QWidget *pPage = pWidget; pPage && pPage->parentWidget(); pPage = pPage->parentWidget())
        for (QWidget *pUp = pPage->parentWidget(); pUp; pUp = pUp->parentWidget())
            if (auto *pPanel = qobject_cast<TabPanel *>(pUp))
            {
                outIndex = pPanel->indexOf(pPage);
                if (outIndex >= 0)
                    return pPanel;
                break;
            }
    outIndex = -1;
    return nullptr;
}

} // namespace

PropertiesDialog::PropertiesDialog(QWidget *pParent, const QString &sName, bool bTopRow)
    : Dialog(pParent, sName.isEmpty() ? QStringLiteral("Properties") : sName)
{
    setWindowTitle(tr("Properties"));
    auto *pLayout = new QVBoxLayout(this);
    m_pCaption = new QLabel(this);
    m_pCaption->setVisible(bTopRow);
    pLayout->addWidget(m_pCaption);
    pLayout->addStretch(1);
    OpenList().prepend(this);
    Refresh();
}

PropertiesDialog::~PropertiesDialog()
{
    OpenList().removeOne(this);
}

void PropertiesDialog::SetTarget(kalvex::Node *pNode)
{
    m_pTarget = pNode;
    if (m_pEditor || pNode)
        RemoveEditors();
    if (pNode)
    {
        m_pEditor = new AttributePanel(this, *pNode);
        auto *pLayout = static_cast<QVBoxLayout *>(layout());
        pLayout->insertWidget(pLayout->count() - 1, m_pEditor, 0, Qt::AlignTop);
    }
    Refresh();
}

void PropertiesDialog::ShowType(const QString &sKind, kalvex::Node *pNode)
{
    // A request of another kind that names no node cannot replace the tool this window shows
    // (the brush page or a tool's own settings): the window keeps the tool and its header,
    // and only the brush page takes the request as a refresh, since it holds the stamp too.
    if (!pNode && !IsBrushKind(sKind) && IsBrushKind(m_sKind) && (m_pBrushPage || m_pEditor))
    {
        if (m_pBrushPage)
            m_pBrushPage->Refresh();
        PassOn(sKind, pNode);
        return;
    }
    m_sKind = sKind;
    if (IsBrushKind(sKind))
    {
        // A tool that runs a brush operation is edited through that operation's attributes
        // (or those of the node it names for its settings); a built-in tool on the brush page.
        Interface *pInterface = Interface::Current();
        kalvex::Node *pTool = pNode;
        if (!pTool && pInterface)
            pTool = pInterface->CurrentBrush();
        if (kalvex::BrushOperation *pOperation = ToolOperation(pTool))
        {
            ShowOperation(*pOperation);
            PassOn(sKind, pNode);
            return;
        }
        if (pTool)
            pNode = pTool;
    }
    if (pNode)
        m_pTarget = pNode;
    if (IsBrushPageKind(sKind))
    {
        if (m_pEditor)
            RemoveEditors();
        if (!m_pBrushPage)
        {
            m_pBrushPage = new BrushProperties(this);
            auto *pLayout = static_cast<QVBoxLayout *>(layout());
            pLayout->insertWidget(pLayout->count() - 1, m_pBrushPage, 0, Qt::AlignTop);
        }
        else
            m_pBrushPage->Refresh();
    }
    Refresh();
    PassOn(sKind, pNode);
}

void PropertiesDialog::ShowOperation(kalvex::BrushOperation &cOperation)
{
    // A window that keeps what it shows keeps its editor; its rows follow the values anyway.
    if (m_iLockType == 2 && m_pEditor)
        return;
    // The target is the node whose rows show, so that its end lets go of them.
    kalvex::Node *pHolder = cOperation.AttributeHolderNode();
    SetTarget(pHolder ? pHolder : &cOperation);
    // Named after the tool, as the brush page names it: the display name, else the identifier.
    const QString sDisplayName = cOperation.DisplayName();
    SetTitle(sDisplayName.isEmpty() ? cOperation.StringID() : sDisplayName);
}

void PropertiesDialog::PassOn(const QString &sKind, kalvex::Node *pNode)
{
    const QList<PropertiesDialog *> aOpen = OpenList();
    for (qsizetype i = aOpen.indexOf(this) + 1; i > 0 && i < aOpen.size(); ++i)
        if (aOpen[i]->m_iLockType == 0)
        {
            aOpen[i]->ShowType(sKind, pNode);
            break;
        }
}

void PropertiesDialog::RemoveEditors()
{
    // Deleted later: a request may come from a slot of one of the rows.
    for (QWidget *pWidget : {static_cast<QWidget *>(m_pEditor), static_cast<QWidget *>(m_pBrushPage)})
        if (pWidget)
        {
            pWidget->hide();
            pWidget->deleteLater();
        }
    m_pEditor = nullptr;
    m_pBrushPage = nullptr;
}

void PropertiesDialog::SetType(const QString &sKind, kalvex::Node *pNode)
{
    if (!pNode || m_iLockType == 2 || (m_iLockType == 1 && sKind != m_sKind))
        return;
    m_sKind = sKind;
    m_pTarget = pNode;
    Refresh();
}

const QList<PropertiesDialog *> &PropertiesDialog::OpenDialogs()
{
    return OpenList();
}

void PropertiesDialog::OnSetLock(int iLockType)
{
    m_iLockType = iLockType;
    Refresh();
}

void PropertiesDialog::Refresh()
{
    const QString sTarget = m_pTarget ? m_pTarget->Name() : tr("Nothing selected");
    m_pCaption->setText(m_sKind.isEmpty() ? sTarget : QStringLiteral("%1: %2").arg(m_sKind, sTarget));
}

void PropertiesDialog::SetTitle(const QString &sName)
{
    m_sShownName = sName;
    const QString sTitle = tr("Properties: %1").arg(sName);
    int iTab = -1;
    if (TabPanel *pPanel = HoldingTabPanel(this, iTab))
    {
        pPanel->setTabText(iTab, sTitle);
        Interface *pInterface = Interface::Current();
        if (IsBrushKind(m_sKind) && pInterface && pInterface->CurrentBrush())
            pPanel->setTabIcon(iTab, QIcon(pInterface->CurrentBrush()->IconFile()));
    }
    else
        setWindowTitle(sTitle);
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
        pEntry->setWhatsThis(aTrays[i]->objectName());
    }
    QAction *pChosen = cMenu.exec(cPoint);
    if (pChosen && !pChosen->whatsThis().isEmpty())
        StoreToTray(pChosen->whatsThis(), sKind, pTarget);
}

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
        auto pCopy = std::make_unique<kalvex::NURBSCurve>(3, false);
        *pCopy = *pCurve;
        kalvex::detail::FalloffCurveList &aCurves = kalvex::detail::SharedFalloffCurves();
        aCurves.push_back(std::move(pCopy));
        const QString sIndex = QString::number(aCurves.size() - 1);
        pItem.reset(CreateTrayItem(QStringLiteral("Falloff"), sIndex, QString(), nullptr, QString()));
    }
    if (pItem && pTray->AddItem(pItem.get()))
        pItem.release();
}

QWidget *PropertiesDialog::Factory::Create(const QString &sKind, QWidget *pParent, const QString &sName) const
{
    return sKind == QLatin1String("PropertiesDialog") ? new PropertiesDialog(pParent, sName) : nullptr;
}

} // namespace GUI
