#pragma once
// An ordered list of references to subdivision levels, each entry an attribute of the
// operation that keeps the list.

#include "AttributePointer.h"
#include "Store.h"
#include "SubdivisionLevel.h"

#include <cstdint>
#include <vector>

namespace kalvex {

using LevelEntry = AttributePointer<SubdivisionLevel>;

/// The entries are heap attributes installed on the owner, so that a level's destruction
/// reaches the owner as event type 4 on its entry. An entry taken out while its level is
/// being destroyed stays alive, detached, until the next change of the list: deleting it
/// inside the level's destruction would disconnect it from the level while the level still
/// walks its listeners. Thread-safety: GUI thread only.
class LevelList
{
public:
    LevelList(Node *pOwner, const char *pBlockName);
    LevelList(const LevelList &) = delete;
    LevelList &operator=(const LevelList &) = delete;
    ~LevelList();

    uint32_t Count() const { return m_aEntries.ItemCount(); }
    /// The level of entry i; null for an empty entry or past the end.
    SubdivisionLevel *Level(uint32_t i) const;
    LevelEntry *Entry(uint32_t i) const { return i < Count() ? m_aEntries[i] : nullptr; }
    /// The place of the entry in the list, or −1 when it is none of ours.
    int IndexOf(const Attribute &cAttribute) const;

    /// Existing entries are kept, new ones are empty; every entry is owned by the owner.
    /// Throws the shared out-of-memory error when the list cannot grow.
    void Resize(uint32_t iCount);
    /// Sets entry i without its change event; nothing past the end.
    void Set(uint32_t i, SubdivisionLevel *pLevel);
    /// Takes entry i out of the list (later entries move down), for an entry whose level is
    /// being destroyed.
    void Remove(uint32_t i);

private:
    void FreeRetired();

    Node *m_pOwner;
    Store<LevelEntry *> m_aEntries;          ///< 1 per entry, in list order
    std::vector<LevelEntry *> m_aRetired;    ///< entries taken out, freed at the next change
};

} // namespace kalvex
