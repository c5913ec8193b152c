#include "gui/widgets/RenderItem.h"

#include "objectmodel/LoadTimeObjects.h"

namespace GUI {

const QString &RenderItem::s_sType = kalvex::detail::s_aTrayItemKinds[2];

RenderItem::RenderItem(const QString &sName, const QString &sImagePath, const QString &sLabel)
    : TrayItem(sName, sImagePath, nullptr, sLabel, QString(), false)
{
    m_sKind = s_sType;
    m_sLabel.clear();
}

} // namespace GUI
