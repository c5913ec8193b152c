#include "gui/widgets/MarkingMenuInstance.h"

#include "LogFile.h"

namespace GUI {
namespace {

/// The compass positions in the order "dontCare" fills them.
const char *const s_aCompass[] = {"north", "northWest", "west", "southWest", "south", "southEast", "east", "northEast"};

} // namespace

bool MarkingMenuInstance::AddItem(const QString &sParent, const QString &sName, const QString &sLabel, const QString &sPosition)
{
    Item cItem;
    cItem.m_sName = sName;
    cItem.m_sLabel = sLabel;
    cItem.m_sParent = sParent;
    if (sParent == QLatin1String("OverflowMenu"))
    {
        cItem.m_sPosition = QStringLiteral("overflow");
        m_aItems.append(cItem);
        return true;
    }
    const Item *pParent = FindItem(sParent);
    if (!pParent || pParent->m_eSubmenu == Submenu::None)
        return false;
    if (pParent->m_eSubmenu == Submenu::Plain)
    {
        m_aItems.append(cItem);
        return true;
    }
    auto IsTaken = [&](const QString &sAt) {
        for (const Item &cOther : m_aItems)
            if (cOther.m_sParent == sParent && cOther.m_sPosition == sAt)
                return true;
        return false;
    };
    QString sAt = sPosition;
    if (sAt == QLatin1String("dontCare"))
    {
        sAt.clear();
        for (const char *pCompass : s_aCompass)
            if (!IsTaken(QLatin1String(pCompass)))
            {
                sAt = QLatin1String(pCompass);
                break;
            }
        if (sAt.isEmpty())
        {
            kalvex::utils::LogFile::Log(
                QStringLiteral("There is not more position in this marking menu for new items, please create sub marking menu.\n"));
            return false;
        }
    }
    else if (sAt != QLatin1String("overflow") && IsTaken(sAt))
    {
        kalvex::utils::LogFile::Log(QStringLiteral("Already have a menu item on this position, not change.\n"));
        return false;
    }
    cItem.m_sPosition = sAt;
    m_aItems.append(cItem);
    return true;
}

QStringList MarkingMenuInstance::ItemNames() const
{
    QStringList aNames;
    for (const Item &cItem : m_aItems)
        aNames << cItem.m_sName;
    return aNames;
}

bool MarkingMenuInstance::IsItemCheckable(const QString &sName) const
{
    const Item *pItem = FindItem(sName);
    return pItem && pItem->m_bCheckable;
}

bool MarkingMenuInstance::IsItemChecked(const QString &sName) const
{
    const Item *pItem = FindItem(sName);
    return pItem && pItem->m_bChecked;
}

void MarkingMenuInstance::SetItemChecked(const QString &sName, bool bChecked)
{
    if (Item *pItem = Find(sName); pItem && pItem->m_bCheckable)
        pItem->m_bChecked = bChecked;
}

void MarkingMenuInstance::SetItemVisible(const QString &sName, bool bVisible)
{
    if (Item *pItem = Find(sName))
        pItem->m_bVisible = bVisible;
}

const MarkingMenuInstance::Item *MarkingMenuInstance::FindItem(const QString &sName) const
{
    for (const Item &cItem : m_aItems)
        if (cItem.m_sName == sName)
            return &cItem;
    return nullptr;
}

MarkingMenuInstance::Item *MarkingMenuInstance::Find(const QString &sName)
{
    for (Item &cItem : m_aItems)
        if (cItem.m_sName == sName)
            return &cItem;
    return nullptr;
}

} // namespace GUI
