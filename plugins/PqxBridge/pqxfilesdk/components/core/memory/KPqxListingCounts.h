#pragma once
/// \file KPqxListingCounts.h
/// How often each item of a long list is listed, for lists that search an item listed once from
/// either end: open addressing with linear probing keyed by an address (0 is no key), kept at
/// most half full; a removal moves the following keys of its run back, so that no slot is ever
/// marked deleted. Its memory comes from the SDK's allocator; nothing here locks.

#include <cstddef>
#include <cstdint>

namespace pqxsdk_2012_0 {

struct KPqxListingCounts
{
    struct Slot
    {
        uintptr_t mKey; // 0: empty
        int mCount;
    };

    /// Empty counts with that many slots (a power of two), or null without memory. Freed with
    /// `KPqxMemFree`.
    static KPqxListingCounts *New(int pSlots);
    /// Empty counts with room for the items of a list of that length at most half full.
    static KPqxListingCounts *NewFor(int pItems)
    {
        int lSlots = 64;
        while (lSlots < 2 * pItems)
            lSlots *= 2;
        return New(lSlots);
    }
    /// Counts one more listing of the key; false, with the counts unchanged, without memory for
    /// larger ones.
    static bool Add(KPqxListingCounts *&pCounts, uintptr_t pKey);
    /// The key's slot, or the empty slot where it would go.
    Slot *Find(uintptr_t pKey);
    /// How often the key is listed (0: not at all).
    int CountOf(uintptr_t pKey)
    {
        const Slot *lSlot = Find(pKey);
        return lSlot->mKey ? lSlot->mCount : 0;
    }
    /// Counts one listing of the key less; a key not counted is left alone.
    void Remove(uintptr_t pKey);

    int mMask; // the number of slots less one
    int mKeys;
    Slot mSlots[1];

private:
    size_t Home(uintptr_t pKey) const
    {
        return size_t((uint64_t(pKey) * 0x9E3779B97F4A7C15ull) >> 32) & size_t(mMask);
    }
};

/// The index in [pFrom, pTo) of the item's first listing, given how often the list holds it
/// (-1 when it holds none). An item listed once is looked for at both ends at once.
template <typename T>
int KPqxFindFirstListing(T *const *pItems, int pFrom, int pTo, const T *pItem, int pListings)
{
    if (pListings == 0)
        return -1;
    if (pListings == 1) {
        for (int i = pFrom, j = pTo - 1; i <= j; ++i, --j) {
            if (pItems[i] == pItem)
                return i;
            if (pItems[j] == pItem)
                return j;
        }
        return -1;
    }
    for (int i = pFrom; i < pTo; ++i)
        if (pItems[i] == pItem)
            return i;
    return -1;
}

} // namespace pqxsdk_2012_0
