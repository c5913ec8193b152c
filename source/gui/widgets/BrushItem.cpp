#include "gui/widgets/BrushItem.h"

#include "objectmodel/InterfaceServices.h"

namespace GUI {

const QString BrushItem::s_sType = QStringLiteral("Tool");

BrushItem::BrushItem(const QString &sName, const QString &sImagePath, const QString &sLabel, const QString &sToolTip) : TrayItem(s_sType, sName, sImagePath, nullptr)
{
    SetLabel(sLabel);
    SetToolTip(sToolTip);
}

void BrushItem::Activate()
{
    kalvex::detail::InterfaceServices::Current().SelectBrush(Name(), true);
}

} // namespace GUI
