#include "gui/widgets/StencilItem.h"

#include "objectmodel/InterfaceServices.h"

namespace GUI {

const QString StencilItem::s_sType = QStringLiteral("Stencil");
const QString StencilItem::s_sOff = QStringLiteral("OFF");

StencilItem::StencilItem(const QString &sName, const QString &sImagePath) : TrayItem(s_sType, sName, sImagePath, nullptr)
{
    if (sName == s_sOff)
        SetToolTip(tr("Turn off stencil"));
}

void StencilItem::Activate()
{
    kalvex::detail::InterfaceServices::Current().SelectStencil(Name());
}

} // namespace GUI
