#include "gui/widgets/MTray.h"

#include "ApplicationResources.h"
#include "foundation/Interactivity.h"
#include "gui/widgets/TrayItem.h"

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
    for (const TrayItem *pOther : m_aItems)
        if (pOther->Name() == pItem->Name())
        {
            kalvex::detail::ShowMessageBox(
                kalvex::detail::MessageBoxType::Warning, kalvex::ApplicationTitle(),
                tr("An item by the name \"%1\" already exists. Enter a different name.").arg(pItem->Name()));
            return false;
        }
    m_aItems.append(pItem);
    return true;
}

void MTray::RemoveItem(TrayItem *pItem)
{
    if (m_aItems.removeOne(pItem))
        delete pItem;
}

} // namespace GUI
