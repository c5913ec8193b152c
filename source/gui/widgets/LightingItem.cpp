#include "gui/widgets/LightingItem.h"

namespace GUI {

const QString LightingItem::s_sType = QStringLiteral("Lighting Preset");

LightingItem::LightingItem(const QString &sName, const QString &sImagePath) : TrayItem(s_sType, sName, sImagePath, nullptr)
{
}

} // namespace GUI
