/*
 * Packs a list of named bools into the single int of an attribute, where bit i belongs to the name
 * at index i. Reads test a bit of m_tValue, while changes of a state build a new int and hand it
 * to the int attribute's SetValue. The names appear as extra parameters after the base ones, and
 * the states travel together in the base "value" parameter. When names are set through parameters,
 * they must arrive in ascending order from item0.
 */
#include "AttributeBoolCollection.h"

#include "AttributeCheckboxCollection.h"
#include "Error.h"

#include <QtCore/QCoreApplication>

namespace kalvex {
namespace {

// Shared by the parameter methods and SetBoolName; pFunction must be the caller's full name, as it
// appears both in the message and as the error's place.
[[noreturn]] void ThrowBadParameterIndex(const char *pFunction)
{
    throw new Error(QStringLiteral("%1: %2").arg(QLatin1String(pFunction),
                                                  QCoreApplication::translate("kalvex::AttributeBoolCollection", "Invalid parameter index")),
                    Error::ecGeneral, pFunction, __FILE__, __LINE__);
}

} // namespace

// Returns the new bool's index, which the other methods expect.
int AttributeBoolCollection::AddBool(const QString &sName, bool bValue)
{
    // Checked before the count grows, so a full collection stays unchanged.
    if (m_iCount >= s_iCapacity)
        throw new Error(QStringLiteral("Too much bool in collection"), Error::ecGeneral, "kalvex::AttributeBoolCollection::AddBool",
                        __FILE__, __LINE__);
    const unsigned iIndex = m_iCount++;
    m_aNames[iIndex] = sName;
    const uint32_t iBits = uint32_t(m_tValue);
    // The shift needs an index below 32, so s_iCapacity must not exceed the bits of the int.
    const uint32_t iBit = 1u << iIndex;
    // A false value clears the bit explicitly, so a leftover bit does not show through. With value
    // 5 (binary 101), adding index 1 as true gives 7, as false 5. tfSilent is passed for the
    // change.
    AttributeInstance<int>::SetValue(int(bValue ? (iBits | iBit) : (iBits & ~iBit)), tfSilent);
    return int(iIndex);
}

// Renames an existing entry; new ones come from AddBool.
void AttributeBoolCollection::SetBoolName(unsigned iIndex, const QString &sName)
{
    if (iIndex >= m_iCount)
        ThrowBadParameterIndex("kalvex::AttributeBoolCollection::SetBoolName");
    m_aNames[iIndex] = sName;
}

bool AttributeBoolCollection::Value(unsigned iIndex) const
{
    if (iIndex >= m_iCount)
        throw new Error(QStringLiteral("Bool collection index is out of range (index: %1, range: %2)").arg(iIndex).arg(m_iCount),
                        Error::ecGeneral, "kalvex::AttributeBoolCollection::Value", "Node", __LINE__);
    // For value 6 (binary 110), index 1 gives 6 >> 1 = 3, whose low bit is 1, so true; index 0
    // gives false.
    return (uint32_t(m_tValue) >> (iIndex % 32)) & 1u;
}

void AttributeBoolCollection::SetValue(unsigned iIndex, bool bValue, unsigned iFlags)
{
    if (iIndex >= m_iCount)
        throw new Error(QStringLiteral("Collection index is out of range (index: %1, range: %2)").arg(iIndex).arg(m_iCount),
                        Error::ecGeneral, "kalvex::AttributeBoolCollection::SetValue", "Node", __LINE__);
    // Worked out unsigned, so that bit 31 can be set without overflowing a signed int.
    const uint32_t iBit = 1u << (iIndex % 32);
    const uint32_t iBits = uint32_t(m_tValue);
    AttributeInstance<int>::SetValue(int(bValue ? (iBits | iBit) : (iBits & ~iBit)), iFlags);
}

AttributeWidget *AttributeBoolCollection::CreateEditorWidget(QWidget *pParent, int iWidth)
{
    return new AttributeCheckboxCollection(pParent, iWidth, this);
}

// With three bools this is 9 + 3 = 12.
unsigned AttributeBoolCollection::ParameterCount() const
{
    return Attribute::ParameterCount() + m_iCount;
}

QString AttributeBoolCollection::ParameterName(unsigned iIndex) const
{
    const unsigned iBase = Attribute::ParameterCount();
    if (iIndex < iBase)
        return Attribute::ParameterName(iIndex);
    if (iIndex - iBase >= m_iCount)
        ThrowBadParameterIndex("kalvex::AttributeBoolCollection::ParameterName");
    // Index 11 becomes item2, since the base uses 0 to 8.
    return QStringLiteral("item%1").arg(iIndex - iBase);
}

QString AttributeBoolCollection::ParameterValue(unsigned iIndex) const
{
    const unsigned iBase = Attribute::ParameterCount();
    if (iIndex < iBase)
        return Attribute::ParameterValue(iIndex);
    if (iIndex - iBase >= m_iCount)
        ThrowBadParameterIndex("kalvex::AttributeBoolCollection::ParameterValue");
    // The value of an item parameter is its name, not its state.
    return m_aNames[iIndex - iBase];
}

void AttributeBoolCollection::SetParameterValue(const QString &sName, const QString &sValue)
{
    if (sName.startsWith(QLatin1String("item")))
    {
        const unsigned iItem = sName.mid(4).toUInt();
        // item0 starts a new list, so reading the items in order replaces the old names.
        if (iItem == 0)
            Clear();
        // The next free number appends and a lower one renames. A number beyond the count is
        // ignored, so the list gets no gaps.
        if (iItem == m_iCount)
            AddBool(sValue, false);
        else if (iItem < m_iCount)
            m_aNames[iItem] = sValue;
    }
    // Called for item names as well: they match nothing there, but the call sends the parameter
    // event.
    Attribute::SetParameterValue(sName, sValue);
}

// Copies the states, names and count; the owner, the connections and the attribute's own name stay
// as they were.
AttributeBoolCollection &AttributeBoolCollection::operator=(const AttributeBoolCollection &cOther)
{
    AttributeInstance<int>::SetValue(cOther.m_tValue, tfSilent);
    for (unsigned i = 0; i < s_iCapacity; ++i)
        m_aNames[i] = cOther.m_aNames[i];
    m_iCount = cOther.m_iCount;
    return *this;
}

} // namespace kalvex
