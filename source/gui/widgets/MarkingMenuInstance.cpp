/*
 * Keeps a map from tag to name beside the library's menu tree, so that callers can address items
 * by name. Register hands out the tags, both while a template is filled and when AddItem extends
 * the menu later. Lookups run the other way: from the name to a tag in the map, then from the tag
 * to the item in the tree. The state setters and queries all rest on that lookup, so an item that
 * was not registered cannot be reached by name.
 */
#include "gui/widgets/MarkingMenuInstance.h"

#include "Kernel.h"
#include "Radialcmd/MarkingMenu.h"

namespace GUI {

Radialcmd::Position MarkingMenuInstance::PositionNamed(const QString &sName)
{
    // The index in this table is cast straight to a Position, so the names must stay in the order
    // of the library's values: "southeast" matches index 3 and gives Position(3). The table must
    // also hold at least s_iPositionCount names, or the loop reads past its end.
    static const char *const s_aNames[] = {"north", "northEast", "east",  "southEast",
                                           "south", "southWest", "west",  "northWest"};
    for (int i = 0; i < Radialcmd::s_iPositionCount; ++i)
        if (sName.compare(QLatin1String(s_aNames[i]), Qt::CaseInsensitive) == 0)
            return Radialcmd::Position(i);
    return Radialcmd::anyPosition;
}

MarkingMenuInstance::MarkingMenuInstance() : m_pRoot(new Radialcmd::MarkingMenu()) {}

MarkingMenuInstance::~MarkingMenuInstance()
{
    // The root made by new in the constructor is given up through the library's release, not by
    // delete.
    m_pRoot->release();
    m_pRoot = nullptr;
}

Radialcmd::Item *MarkingMenuInstance::FindItem(const QString &sName) const
{
    // The search compares map values in ascending tag order and minds case. With tags 2 and 5 both
    // named "cut" it yields 2, so the later item cannot be reached by name. The default 0 matches
    // no registered item, as tags start at 1.
    return m_pRoot->findItemWithTag(m_aTags.key(sName, 0));
}

void MarkingMenuInstance::Register(Radialcmd::Item &cItem, const QString &sName)
{
    const int iTag = m_iNextTag++;
    // The item's tag and the map's key must stay equal: FindItem takes the key from the map and
    // searches the tree for it.
    cItem.setTag(iTag);
    cItem.setValue(sName);
    m_aTags.insert(iTag, sName);
}

void MarkingMenuInstance::SetItemVisible(const QString &sName, bool bVisible)
{
    if (Radialcmd::Item *pItem = FindItem(sName); pItem && pItem->isVisible() != bVisible)
        pItem->setVisible(bVisible);
}

void MarkingMenuInstance::SetItemEnabled(const QString &sName, bool bEnabled)
{
    if (Radialcmd::Item *pItem = FindItem(sName); pItem && pItem->isEnabled() != bEnabled)
        pItem->setEnabled(bEnabled);
}

void MarkingMenuInstance::SetItemCheckable(const QString &sName, bool bCheckable)
{
    if (Radialcmd::Item *pItem = FindItem(sName); pItem && pItem->isCheckable() != bCheckable)
        pItem->setCheckable(bCheckable);
}

void MarkingMenuInstance::SetItemChecked(const QString &sName, bool bChecked)
{
    // The checkable test means that SetItemCheckable has to come first; checking a plain item
    // changes nothing.
    if (Radialcmd::Item *pItem = FindItem(sName); pItem && pItem->isCheckable() && pItem->isChecked() != bChecked)
        pItem->setChecked(bChecked);
}

bool MarkingMenuInstance::IsItemVisible(const QString &sName) const
{
    const Radialcmd::Item *pItem = FindItem(sName);
    // False covers both a hidden item and an unknown name; FindItem tells the two apart.
    return pItem && pItem->isVisible();
}

bool MarkingMenuInstance::IsItemEnabled(const QString &sName) const
{
    const Radialcmd::Item *pItem = FindItem(sName);
    return pItem && pItem->isEnabled();
}

bool MarkingMenuInstance::IsItemCheckable(const QString &sName) const
{
    const Radialcmd::Item *pItem = FindItem(sName);
    return pItem && pItem->isCheckable();
}

bool MarkingMenuInstance::IsItemChecked(const QString &sName) const
{
    const Radialcmd::Item *pItem = FindItem(sName);
    return pItem && pItem->isChecked();
}

QStringList MarkingMenuInstance::ItemNames() const
{
    // Submenu entries are listed too, and a name registered twice appears twice.
    return m_aTags.values();
}

bool MarkingMenuInstance::AddItem(const QString &sParent, const QString &sName, const QString &sLabel,
                                  const QString &sPosition)
{
    Radialcmd::Item *pAdded = nullptr;
    // This name is tested before the lookup, so an item registered as "OverflowMenu" cannot serve
    // as a parent here.
    if (sParent == QLatin1String("OverflowMenu"))
        pAdded = m_pRoot->addOverflowMenu()->addItem(sLabel);
    else
    {
        const Radialcmd::Item *pParent = FindItem(sParent);
        if (!pParent)
            return false;
        if (Radialcmd::MarkingMenu *pRadial = pParent->hasMarkingMenu() ? pParent->markingMenu() : nullptr)
        {
            if (sPosition.compare(QLatin1String("overflow"), Qt::CaseInsensitive) == 0)
                pAdded = pRadial->addOverflowMenu()->addItem(sLabel);
            else if (sPosition.compare(QLatin1String("dontCare"), Qt::CaseInsensitive) == 0)
            {
                // The library's fill order decides which free place wins: with its first two
                // places taken, the item goes to the third.
                for (Radialcmd::Position eFree : Radialcmd::s_aFillOrder)
                    if (!pRadial->hasItem(eFree))
                    {
                        pAdded = pRadial->addItem(eFree, sLabel);
                        break;
                    }
                if (!pAdded)
                {
                    kalvex::Kernel()->Log(QStringLiteral("There is not more position in this marking menu for new "
                                                         "items, please create sub marking menu.\n"));
                    return false;
                }
            }
            else
            {
                const Radialcmd::Position ePosition = PositionNamed(sPosition);
                if (const Radialcmd::Item *pTaken = pRadial->item(ePosition))
                {
                    kalvex::Kernel()->Log(QStringLiteral("Already have a menu item on this position, not change.\n"));
                    // The new name is not recorded in this case. The answer depends on the
                    // occupant's tag, which is at least 1 for an item that went through Register.
                    return pTaken->tag() != 0;
                }
                pAdded = pRadial->addItem(ePosition, sLabel);
            }
        }
        else if (pParent->hasMenu())
            pAdded = pParent->menu()->addItem(sLabel);
        else
            return false;
    }
    // The refusals above have returned by now, so they use up no tag.
    Register(*pAdded, sName);
    return true;
}

} // namespace GUI
