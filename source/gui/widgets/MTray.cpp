#include "gui/widgets/MTray.h"

#include "ApplicationResources.h"
#include "Kernel.h"
#include "Preferences.h"
#include "objectmodel/LoadTimeObjects.h"
#include "foundation/Interactivity.h"
#include "foundation/RegularFile.h"
#include "gui/widgets/TrayFile.h"
#include "gui/widgets/TrayItem.h"
#include "gui/widgets/QTrayItem.h"
#include "gui/widgets/TrayItemList.h"
#include "objectmodel/InterfaceServices.h"
#include "scene/XRef.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

namespace GUI {
namespace {

QList<MTray *> &TrayList()
{
    static QList<MTray *> s_aTrays;
    return s_aTrays;
}

/// The folder trays are saved to, taken from the preferences by every load so that trays
/// destroyed after the preferences are gone still know it.
QString &TrayFolder()
{
    static QString s_sFolder;
    return s_sFolder;
}

QString OwnTrayFile(const QString &sTrayName)
{
    return TrayFolder().isEmpty() ? QString() : QStringLiteral("%1/Trays/%2.txt").arg(TrayFolder(), sTrayName);
}

} // namespace

MTray::MTray(QWidget *pParent, const QString &sName, const QString &sType)
    : QWidget(pParent), m_sType(sType), m_pList(new TrayItemList(nullptr)), m_pScroll(new QScrollArea(this))
{
    setObjectName(sName.isNull() ? QStringLiteral("unknown_tray") : sName);
    // Items are picked with the pointer; the keyboard stays with the main window, whose keys
    // are the hotkeys.
    m_pScroll->setFocusPolicy(Qt::NoFocus);
    m_pScroll->setFrameShape(QFrame::NoFrame);
    m_pScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pScroll->setWidgetResizable(true);
    m_pScroll->setMinimumHeight(2 * m_pList->layout()->contentsMargins().top() + 42);
    m_pScroll->setWidget(m_pList);
    auto *pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(4, 4, 4, 4);
    pLayout->addWidget(m_pScroll);
    connect(m_pList, &TrayItemList::insertNewItem, this, &MTray::ConnectButton);
    if (m_sType.isEmpty())
        for (const QString &sKind : kalvex::detail::s_aTrayItemKinds)
            if (sName == sKind)
                m_sType = sKind;
    LoadTray(QString());
    if (Items().isEmpty())
        if (const kalvex::XRef *pReferences = kalvex::Kernel()->XRef())
            LoadTray(pReferences->ResolveUrl(QStringLiteral("Trays/%1.txt").arg(objectName())));
    TrayList().append(this);
}

MTray::~MTray()
{
    SaveTray();
    TrayList().removeAll(this);
    const QList<TrayItem *> aItems = m_pList->Items();
    m_pList->RemoveAllWidgets();
    qDeleteAll(aItems);
}

const QList<MTray *> &MTray::Trays()
{
    return TrayList();
}

void MTray::RemoveSceneItems()
{
    for (MTray *pTray : TrayList())
        for (TrayItem *pItem : QList<TrayItem *>(pTray->Items()))
            if (pItem->IsSceneItem())
                pTray->RemoveItem(pItem);
}

void MTray::RepaintItems(const QString &sType)
{
    for (MTray *pTray : TrayList())
        for (QTrayItem *pButton : pTray->m_pList->Buttons())
            if (sType.isEmpty() || (pButton->Item() && pButton->Item()->Kind() == sType))
                pButton->update();
}

bool MTray::AddItem(TrayItem *pItem)
{
    if (!pItem->Name().isEmpty() && HasItem(pItem->Name()))
        {
            kalvex::detail::ShowMessageBox(
                kalvex::detail::MessageBoxType::Warning, kalvex::ApplicationTitle(),
                tr("An item by the name \"%1\" already exists. Enter a different name.").arg(pItem->Name()));
            return false;
        }
    InsertItem(pItem, int(Items().size()));
    return true;
}

void MTray::InsertItem(TrayItem *pItem, int iIndex)
{
    m_pList->InsertItem(pItem, iIndex);
    pItem->OnAdded();
}

bool MTray::HasItem(const QString &sName) const
{
    for (const TrayItem *pItem : Items())
        if (pItem->Name() == sName)
            return true;
    return false;
}

void MTray::LoadTray(const QString &sFileName)
{
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    TrayFolder() = pPreferences ? pPreferences->settingspath.Value() : QString();
    QFile cFile(sFileName.isEmpty() ? OwnTrayFile(objectName()) : sFileName);
    if (cFile.fileName().isEmpty() || !kalvex::detail::OpenRegularFile(cFile, QIODevice::ReadOnly | QIODevice::Text))
        return;
    for (const TrayFileLine &cLine : ReadTrayFile(cFile))
    {
        TrayItem *pItem = CreateTrayItem(cLine.m_sKind, cLine.m_sName, cLine.m_sImagePath, nullptr, cLine.m_sLabel);
        if (!pItem)
            continue;
        // The user's label names the tool and configuration again.
        if (cLine.m_bLabelEdited)
            pItem->SetLabel(cLine.m_sLabel);
        pItem->SetExtra(cLine.m_sExtra);
        if (!AddItem(pItem))
            delete pItem;
    }
}

void MTray::SaveTray() const
{
    // Only folders below the settings folder are made: a settings folder that is gone is not
    // made again. A "/" in the tray's name (a tool category such as "Select/Move Tools") makes
    // folders below "Trays", where the tray's load finds the file again; a name that leads out
    // of "Trays" is not saved.
    if (TrayFolder().isEmpty() || !QDir(TrayFolder()).exists())
        return;
    const QString sTrays = QDir::cleanPath(TrayFolder() + QStringLiteral("/Trays"));
    const QString sFileName = QDir::cleanPath(OwnTrayFile(objectName()));
    if (!sFileName.startsWith(sTrays + QLatin1Char('/')) || !QDir().mkpath(QFileInfo(sFileName).path()))
        return;
    QFile cFile(sFileName);
    if (!cFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QList<TrayFileLine> aLines;
    for (const TrayItem *pItem : Items())
        if (!pItem->IsSceneItem())
            aLines.append({pItem->Kind(), pItem->Name(), pItem->ImagePath(), pItem->Label(), pItem->Extra(),
                           pItem->IsLabelEdited()});
    WriteTrayFile(cFile, aLines);
}

const QList<TrayItem *> &MTray::Items() const
{
    return m_pList->Items();
}

void MTray::RemoveItem(TrayItem *pItem)
{
    if (m_pList->IndexOf(pItem) < 0)
        return;
    const int iPosition = m_pList->IndexOf(pItem) + 1;
    if (m_iCurrentPosition == iPosition)
        m_iCurrentPosition = 0;
    else if (m_iCurrentPosition > iPosition)
        --m_iCurrentPosition;
    m_pList->Delete(pItem);
    if (QTrayItem *pButton = m_pList->ButtonOf(pItem))
    {
        m_pList->RemoveWidget(pButton);
        delete pButton;
    }
    pItem->OnRemoved();
    delete pItem;
}

void MTray::ConnectButton(QTrayItem *pButton)
{
    connect(pButton, &QToolButton::clicked, this, [this, pButton] {
        const int iRow = m_pList->IndexOf(pButton->Item());
        if (iRow >= 0)
            PressPosition(iRow + 1, false);
        else
            pButton->setChecked(false);
        kalvex::detail::InterfaceServices::Current().FocusMainWindow(Qt::OtherFocusReason);
    });
}

void MTray::resizeEvent(QResizeEvent *pEvent)
{
    QWidget::resizeEvent(pEvent);
    m_pList->FitToHeight(m_pScroll->viewport()->height());
}

} // namespace GUI
