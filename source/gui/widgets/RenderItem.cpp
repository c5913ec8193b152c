#include "gui/widgets/RenderItem.h"

namespace GUI {

const QString RenderItem::s_sType = QStringLiteral("Material Preset");

RenderItem::RenderItem(const QString &sName, const QString &sImagePath, const QString &sExtra) : TrayItem(s_sType, sName, sImagePath, nullptr)
{
    m_sExtra = sExtra;
}

} // namespace GUI
