/*
 * Adds a list of item texts and a display mode to an enumeration attribute and exposes them as
 * parameters after the base ones. The parameter order is base, items, then display mode, so the
 * index of the display mode moves as items are added. The editor comes from a factory installed at
 * run time, with the base attribute's generic editor as the fallback.
 */
#include "AttributeEnumeration.h"

#include "Error.h"
#include "objectmodel/AttributeEditorHook.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

namespace {
// Null until SetEnumerationAttributeEditor runs; constinit keeps a factory installed during static
// initialisation from being overwritten.
constinit detail::AttributeEditorFactory s_pEnumerationEditor = nullptr;
} // namespace

// Replaces the text of an existing item and does not grow the list; AddItem does that.
void AttributeEnumeration::SetItem(unsigned iIndex, const QString &sItem)
{
    if (iIndex >= m_aItems.ItemCount())
        throw new Error(QStringLiteral("%1: %2").arg(QStringLiteral("kalvex::AttributeEnumeration::SetItem"),
                                                      QCoreApplication::translate("kalvex::AttributeEnumeration", "wrong index")),
                        Error::ecGeneral, "kalvex::AttributeEnumeration::SetItem", __FILE__, __LINE__);
    m_aItems[iIndex] = sItem;
}

// Can still return null, when neither this factory nor the generic one is installed.
AttributeWidget *AttributeEnumeration::CreateEditorWidget(QWidget *pParent, int iWidth)
{
    return s_pEnumerationEditor ? s_pEnumerationEditor(pParent, iWidth, *this)
                                : Attribute::CreateEditorWidget(pParent, iWidth);
}

void detail::SetEnumerationAttributeEditor(AttributeEditorFactory pFactory)
{
    s_pEnumerationEditor = pFactory;
}

unsigned AttributeEnumeration::ParameterCount() const
{
    // The extra one is the display mode. With three items this is 9 + 3 + 1 = 13: items at 9 to
    // 11, the display mode at 12.
    return Attribute::ParameterCount() + m_aItems.ItemCount() + 1;
}

QString AttributeEnumeration::ParameterName(unsigned iIndex) const
{
    const unsigned iBase = Attribute::ParameterCount();
    if (iIndex < iBase)
        return Attribute::ParameterName(iIndex);
    // The unsigned subtraction cannot wrap, because indices below the base have already returned.
    if (iIndex - iBase < m_aItems.ItemCount())
        return QStringLiteral("item%1").arg(iIndex - iBase);
    if (iIndex - iBase == m_aItems.ItemCount())
        return QStringLiteral("displaymode");
    throw new Error(QStringLiteral("Invalid index for aenum::ParameterName"), Error::ecGeneral,
                    "kalvex::AttributeEnumeration::ParameterName", __FILE__, __LINE__);
}

QString AttributeEnumeration::ParameterValue(unsigned iIndex) const
{
    const unsigned iBase = Attribute::ParameterCount();
    if (iIndex < iBase)
        return Attribute::ParameterValue(iIndex);
    if (iIndex - iBase < m_aItems.ItemCount())
        return m_aItems[iIndex - iBase];
    // These words must match the ones SetParameterValue reads.
    if (iIndex - iBase == m_aItems.ItemCount())
        return m_bIconMode ? QStringLiteral("icons") : QStringLiteral("combo");
    throw new Error(QStringLiteral("Invalid index for aenum::ParameterValue"), Error::ecGeneral,
                    "kalvex::AttributeEnumeration::ParameterValue", __FILE__, __LINE__);
}

void AttributeEnumeration::SetParameterValue(const QString &sName, const QString &sValue)
{
    if (sName == QLatin1String("displaymode"))
        m_bIconMode = sValue == QLatin1String("icons");
    else if (sName.startsWith(QLatin1String("item")))
    {
        const unsigned iItem = sName.mid(4).toUInt();
        // item0 begins a new list, so items must be passed in ascending order from 0 to rebuild
        // it.
        if (iItem == 0)
            Clear();
        // The number after the last item appends, a lower one overwrites and a higher one is
        // skipped.
        if (iItem == m_aItems.ItemCount())
            AddItem(sValue);
        else if (iItem < m_aItems.ItemCount())
            m_aItems[iItem] = sValue;
    }
    // Runs for the parameters handled above too, because the base call sends the parameter event.
    Attribute::SetParameterValue(sName, sValue);
}

AttributeEnumeration &AttributeEnumeration::operator=(const AttributeEnumeration &cOther)
{
    SetValue(cOther.m_tValue, tfSilent);
    // Without this check, assigning an enumeration to itself would clear the items before they
    // could be copied.
    if (this != &cOther)
    {
        m_aItems.Clear();
        cOther.m_aItems.Copy(m_aItems);
    }
    return *this;
}

} // namespace kalvex
