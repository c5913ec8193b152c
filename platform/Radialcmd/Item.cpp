/*
 * Builds a menu entry and, on destruction, releases the linear and marking submenus it holds.
 */
#include "Radialcmd/Item.h"

#include "Radialcmd/MarkingMenu.h"
#include "Radialcmd/Menu.h"

namespace Radialcmd {

Item::Item(const String &sLabel, bool bSeparator) : m_sLabel(sLabel), m_bSeparator(bSeparator)
{
}

Item::~Item()
{
    if (m_pMenu)
        m_pMenu->release();
    if (m_pMarkingMenu)
        m_pMarkingMenu->release();
}

} // namespace Radialcmd
