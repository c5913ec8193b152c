/*
 * A tray item that hands its own name, a path or "OFF", to the interface services as the stencil
 * to select; only the "OFF" item gets a tool tip here.
 */
#include "gui/widgets/StencilItem.h"

#include "objectmodel/LoadTimeObjects.h"

#include "objectmodel/InterfaceServices.h"

namespace GUI {

// Entry 1 of the shared kinds table.
const QString &StencilItem::s_sType = kalvex::detail::s_aTrayItemKinds[1];
const QString StencilItem::s_sOff = QStringLiteral("OFF");

StencilItem::StencilItem(const QString &sName, const QString &sImagePath)
    : TrayItem(sName, sImagePath, nullptr, QString(), QString(), false)
{
    m_sKind = s_sType;
    m_sLabel.clear();
    if (sName == s_sOff)
        m_sToolTip = (QCoreApplication::translate("GUI::TrayItem", "Turn off stencil"));
}

void StencilItem::Activate()
{
    kalvex::detail::InterfaceServices::Current().SelectStencil(Name());
}

} // namespace GUI
