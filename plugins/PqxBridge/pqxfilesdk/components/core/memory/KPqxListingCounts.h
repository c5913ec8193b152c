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
    /// Counts one more listing of the key; false, with the counts unchanged, without memory for
    /// larger ones.
    static bool Add(KPqxListingCounts *&pCounts, uintptr_t pKey);
    /// The key's slot, or the empty slot where it would go.
    Slot *Find(uintptr_t pKey);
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

} // namespace pqxsdk_2012_0
