#include "gui/widgets/LightingItem.h"

#include "gui/widgets/PresetFolder.h"
#include "objectmodel/LoadTimeObjects.h"

namespace GUI {

const QString &LightingItem::s_sType = kalvex::detail::s_aTrayItemKinds[3];

LightingItem::LightingItem(const QString &sName, const QString &sImagePath)
    : TrayItem(sName, sImagePath, nullptr, QString(), QString(), false)
{
    m_sKind = s_sType;
    m_sLabel.clear();
    m_sToolTip = detail::PictureCard(m_sImagePath, detail::LastPathPart(m_sName));
}

} // namespace GUI
