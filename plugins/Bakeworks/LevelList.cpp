/*
 * Keeps a resizable array of heap-allocated entries installed on an owner node and controls when
 * they may be deleted. An entry is detached from the owner before it is deleted or retired. Remove
 * collects entries in the retired list; Resize and the destructor empty it.
 */
#include "LevelList.h"

#include "Error.h"

namespace kalvex {

LevelList::LevelList(Node *pOwner, const char *pBlockName) : m_pOwner(pOwner), m_aEntries(pBlockName)
{
}

LevelList::~LevelList()
{
    // The owner is going away: its entries leave its list first, so their disconnection
    // reaches no half-destroyed node.
    for (uint32_t i = 0; i < Count(); ++i)
    {
        m_aEntries[i]->SetOwner(nullptr);
        delete m_aEntries[i];
    }
    m_aEntries.Clear();
    FreeRetired();
}

SubdivisionLevel *LevelList::Level(uint32_t i) const
{
    return i < Count() ? m_aEntries[i]->Value() : nullptr;
}

int LevelList::IndexOf(const Attribute &cAttribute) const
{
    for (uint32_t i = 0; i < Count(); ++i)
        if (m_aEntries[i] == &cAttribute)
            return int(i);
    return -1;
}

void LevelList::Resize(uint32_t iCount)
{
    FreeRetired();
    const uint32_t iOld = Count();
    // Shrinking from 5 to 3 detaches and deletes entries 3 and 4 while the array still holds their
    // pointers; the array is cut afterwards.
    for (uint32_t i = iCount; i < iOld; ++i)
    {
        m_aEntries[i]->SetOwner(nullptr);
        delete m_aEntries[i];
    }
    if (iCount > iOld)
    {
        if (!m_aEntries.SetItemCount(iCount, true))
            throw &Error::s_cBadAlloc;
        for (uint32_t i = iOld; i < iCount; ++i)
            m_aEntries[i] = new LevelEntry(m_pOwner, QString());
    }
    else
        m_aEntries.SetItemCount(iCount);
    for (uint32_t i = 0; i < Count(); ++i)
        m_aEntries[i]->SetOwner(m_pOwner);
}

void LevelList::Set(uint32_t i, SubdivisionLevel *pLevel)
{
    if (i < Count())
        m_aEntries[i]->SetValue(pLevel, Attribute::tfSilent);
}

void LevelList::Remove(uint32_t i)
{
    if (i >= Count())
        return;
    LevelEntry *pEntry = m_aEntries[i];
    pEntry->SetOwner(nullptr);
    m_aRetired.push_back(pEntry);
    m_aEntries.RemoveItem(i);
    // The entries behind i have moved down one place by now, and the owner is set again on all
    // that remain.
    for (uint32_t k = 0; k < Count(); ++k)
        m_aEntries[k]->SetOwner(m_pOwner);
}

void LevelList::FreeRetired()
{
    for (LevelEntry *pEntry : m_aRetired)
        delete pEntry;
    m_aRetired.clear();
}

} // namespace kalvex
