#include "TrayAccessor.h"

#include "Kernel.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/TrayItem.h"

namespace kalvex {

TrayAccessor *TrayAccessor::s_pThis = nullptr;

TrayAccessor::TrayAccessor() : Node(QString(), QString())
{
}

TrayAccessor::TrayAccessor(const TrayAccessor &) : Node(QString(), QString())
{
}

TrayAccessor &TrayAccessor::operator=(const TrayAccessor &)
{
    return *this;
}

TrayAccessor::~TrayAccessor() = default;

TrayAccessor *TrayAccessor::GetInstance()
{
    if (!s_pThis)
        s_pThis = dynamic_cast<TrayAccessor *>(CreateInstances(1));
    return s_pThis;
}

void TrayAccessor::AddAndSelectTrayItem(QString sTrayName, QString sItemName, QString sImagePath)
{
    const QString sPicture = sImagePath.isEmpty() ? sItemName : sImagePath;
    // Activating an item may open or close trays: walk a copy.
    const QList<GUI::MTray *> aTrays = GUI::MTray::Trays();
    for (GUI::MTray *pTray : aTrays)
    {
        if (pTray->objectName() != sTrayName)
            continue;
        // A tray that has the item already keeps it, and it is chosen there.
        if (!pTray->HasItemNamed(sItemName))
            if (GUI::TrayItem *pItem = GUI::CreateTrayItem(pTray->Kind(), sItemName, sPicture, nullptr, QString()))
                pTray->AddItem(pItem);
        pTray->SelectItem(sItemName);
    }
}

TrayAccessor *Kernel::TrayAccessor() const
{
    return kalvex::TrayAccessor::GetInstance();
}

} // namespace kalvex
