#include "gui/widgets/MTray.h"

#include "ApplicationResources.h"
#include "Kernel.h"
#include "Preferences.h"
#include "objectmodel/LoadTimeObjects.h"
#include "foundation/Interactivity.h"
#include "foundation/RegularFile.h"
#include "gui/widgets/TrayFile.h"
#include "gui/widgets/TrayItem.h"
#include "gui/widgets/TrayPicture.h"
#include "objectmodel/InterfaceServices.h"
#include "scene/XRef.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QIcon>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListWidget>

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
    : QWidget(pParent), m_sType(sType), m_pList(new QListWidget(this))
{
    setObjectName(sName.isNull() ? QStringLiteral("unknown_tray") : sName);
    m_pList->setViewMode(QListView::IconMode);
    m_pList->setFlow(QListView::LeftToRight);
    m_pList->setWrapping(false);
    m_pList->setMovement(QListView::Static);
    m_pList->setIconSize(QSize(48, 48));
    // Items are picked with the pointer; the keyboard stays with the main window, whose keys
    // are the hotkeys (a list with the focus would take letters as a search for an item).
    m_pList->setFocusPolicy(Qt::NoFocus);
    auto *pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(4, 4, 4, 4);
    pLayout->addWidget(m_pList);
    connect(m_pList, &QListWidget::itemClicked, this, [this](QListWidgetItem *pEntry) {
        const int iRow = m_pList->row(pEntry);
        if (iRow >= 0 && iRow < m_aItems.size())
            m_aItems[iRow]->Activate();
        kalvex::detail::InterfaceServices::Current().FocusMainWindow(Qt::OtherFocusReason);
    });
    if (m_sType.isEmpty())
        for (const QString &sKind : kalvex::detail::s_aTrayItemKinds)
            if (sName == sKind)
                m_sType = sKind;
    LoadTray(QString());
    if (m_aItems.isEmpty())
        if (const kalvex::XRef *pReferences = kalvex::Kernel()->XRef())
            LoadTray(pReferences->ResolveUrl(QStringLiteral("Trays/%1.txt").arg(objectName())));
    TrayList().append(this);
}

MTray::~MTray()
{
    SaveTray();
    TrayList().removeAll(this);
    qDeleteAll(m_aItems);
}

const QList<MTray *> &MTray::Trays()
{
    return TrayList();
}

void MTray::RemoveSceneItems()
{
    for (MTray *pTray : TrayList())
        for (TrayItem *pItem : QList<TrayItem *>(pTray->m_aItems))
            if (pItem->SceneFlag())
                pTray->RemoveItem(pItem);
}

void MTray::RepaintItems(const QString &sType)
{
    for (MTray *pTray : TrayList())
        for (qsizetype i = 0; i < pTray->m_aItems.size(); ++i)
            if (sType.isEmpty() || pTray->m_aItems[i]->Type() == sType)
                if (QListWidgetItem *pEntry = pTray->m_pList->item(int(i)))
                    pTray->m_pList->viewport()->update(pTray->m_pList->visualItemRect(pEntry));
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
    m_aItems.append(pItem);
    ShowItems();
    return true;
}

void MTray::InsertItem(TrayItem *pItem, int iIndex)
{
    m_aItems.insert(qBound(0, iIndex, int(m_aItems.size())), pItem);
    ShowItems();
}

bool MTray::HasItem(const QString &sName) const
{
    for (const TrayItem *pItem : m_aItems)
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
        if (cLine.m_bLabelEdited)
        {
            pItem->SetLabel(cLine.m_sLabel);
            pItem->SetLabelEdited(true);
        }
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
    for (const TrayItem *pItem : m_aItems)
        if (!pItem->SceneFlag())
            aLines.append({pItem->Type(), pItem->Name(), pItem->ImagePath(), pItem->Label(), pItem->Extra(),
                           pItem->IsLabelEdited()});
    WriteTrayFile(cFile, aLines);
}

void MTray::RemoveItem(TrayItem *pItem)
{
    if (m_aItems.removeOne(pItem))
    {
        delete pItem;
        ShowItems();
    }
}

void MTray::ShowItems()
{
    m_pList->clear();
    for (const TrayItem *pItem : std::as_const(m_aItems))
    {
        // An item with a picture shows its label under it (none when the label is empty, as
        // for stamps and stencils); one whose picture cannot be shown gives its label, else its
        // name, as text instead.
        const QPixmap cPicture = TrayPicture(pItem->ImagePath());
        const QString sText = cPicture.isNull() && pItem->Label().isEmpty() ? pItem->Name() : pItem->Label();
        auto *pEntry = new QListWidgetItem(QIcon(cPicture), sText, m_pList);
        const QString sToolTip = pItem->ToolTip();
        pEntry->setToolTip(sToolTip.isEmpty() ? pItem->Name() : sToolTip);
    }
}

} // namespace GUI
