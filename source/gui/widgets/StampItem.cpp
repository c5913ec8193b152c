/*
 * A tray item that hands its own name, a path or "OFF", to the interface services when activated;
 * only the "OFF" item gets a tool tip here.
 */
#include "gui/widgets/StampItem.h"

#include "objectmodel/LoadTimeObjects.h"

#include "objectmodel/InterfaceServices.h"

namespace GUI {

// Entry 0 of the shared kinds table.
const QString &StampItem::s_sType = kalvex::detail::s_aTrayItemKinds[0];
const QString StampItem::s_sOff = QStringLiteral("OFF");

StampItem::StampItem(const QString &sName, const QString &sImagePath)
    : TrayItem(sName, sImagePath, nullptr, QString(), QString(), false)
{
    m_sKind = s_sType;
    m_sLabel.clear();
    if (sName == s_sOff)
        m_sToolTip = (QCoreApplication::translate("GUI::TrayItem", "Turn off stamp"));
}

void StampItem::Activate()
{
    kalvex::detail::InterfaceServices::Current().SelectStamp(Name());
}

} // namespace GUI
