#include "gui/widgets/RenderItem.h"

namespace GUI {

const QString RenderItem::s_sType = QStringLiteral("Material Preset");

RenderItem::RenderItem(const QString &sName, const QString &sImagePath, const QString &sLabel) : TrayItem(s_sType, sName, sImagePath, nullptr)
{
    SetLabel(sLabel);
}

} // namespace GUI
