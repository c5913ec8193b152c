#include "gui/widgets/StampItem.h"

#include "objectmodel/InterfaceServices.h"

namespace GUI {

const QString StampItem::s_sType = QStringLiteral("Stamp");
const QString StampItem::s_sOff = QStringLiteral("OFF");

StampItem::StampItem(const QString &sName, const QString &sImagePath) : TrayItem(s_sType, sName, sImagePath, nullptr)
{
    if (sName == s_sOff)
        SetToolTip(tr("Turn off stamp"));
}

void StampItem::Activate()
{
    kalvex::detail::InterfaceServices::Current().SelectStamp(Name());
}

} // namespace GUI
