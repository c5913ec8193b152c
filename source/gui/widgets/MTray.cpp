#include "gui/widgets/MTray.h"

#include "ApplicationResources.h"
#include "Kernel.h"
#include "app/LoadTimeObjects.h"
#include "foundation/Interactivity.h"
#include "gui/widgets/TrayFile.h"
#include "gui/widgets/TrayItem.h"
#include "scene/XRef.h"

#include <QtCore/QFile>

namespace GUI {
namespace {

QList<MTray *> &TrayList()
{
    static QList<MTray *> s_aTrays;
    return s_aTrays;
}

} // namespace

MTray::MTray(QWidget *pParent, const QString &sName, const QString &sType) : QWidget(pParent), m_sType(sType)
{
    setObjectName(sName.isNull() ? QStringLiteral("unknown_tray") : sName);
    if (m_sType.isEmpty())
        for (const QString &sKind : kalvex::detail::s_aTrayItemKinds)
            if (sName == sKind)
                m_sType = sKind;
    if (const kalvex::XRef *pReferences = kalvex::Kernel()->XRef())
        LoadTray(pReferences->ResolveUrl(QStringLiteral("Trays/%1.txt").arg(objectName())));
    TrayList().append(this);
}

MTray::~MTray()
{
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
    return true;
}

void MTray::InsertItem(TrayItem *pItem, int iIndex)
{
    m_aItems.insert(qBound(0, iIndex, int(m_aItems.size())), pItem);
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
    QFile cFile(sFileName);
    if (!cFile.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    for (const TrayFileLine &cLine : ReadTrayFile(cFile))
    {
        TrayItem *pItem = CreateTrayItem(cLine.m_sKind, cLine.m_sName, cLine.m_sImagePath, nullptr, cLine.m_sExtra);
        if (cLine.m_bLabelEdited)
            pItem->SetLabel(cLine.m_sLabel);
        if (!AddItem(pItem))
            delete pItem;
    }
}

void MTray::RemoveItem(TrayItem *pItem)
{
    if (m_aItems.removeOne(pItem))
        delete pItem;
}

} // namespace GUI
