// The manager's object lists: the search for an object's first listing, and the counts of how
// often a long list holds each object that let it search from both ends.
#include "core/manager/KPqxObjectList.h"

#include "core/memory/KPqxMemory.h"

#include <cstddef>
#include <cstdint>

namespace pqxsdk_2012_0 {

/// How often each object of a list is listed: open addressing with linear probing, keyed by
/// the object's address, a removal moving the following keys of its run back so that no slot
/// is ever marked deleted. Kept at most half full.
struct KPqxObjectListIndex
{
    struct Slot
    {
        uintptr_t mKey; // 0: empty
        int mCount;
    };
    int mMask; // the number of slots less one, a power of two less one
    int mKeys;
    Slot mSlots[1];
};

namespace {

using Index = KPqxObjectListIndex;

size_t Home(const Index &pIndex, uintptr_t pKey)
{
    return size_t((uint64_t(pKey) * 0x9E3779B97F4A7C15ull) >> 32) & size_t(pIndex.mMask);
}

Index *NewIndex(int pSlots)
{
    const size_t lBytes = offsetof(Index, mSlots) + sizeof(Index::Slot) * size_t(pSlots);
    auto *lIndex = static_cast<Index *>(KPqxMemAlloc(lBytes));
    if (lIndex) {
        std::memset(static_cast<void *>(lIndex), 0, lBytes);
        lIndex->mMask = pSlots - 1;
    }
    return lIndex;
}

Index::Slot *FindSlot(Index &pIndex, uintptr_t pKey)
{
    for (size_t i = Home(pIndex, pKey);; i = (i + 1) & size_t(pIndex.mMask)) {
        Index::Slot &lSlot = pIndex.mSlots[i];
        if (lSlot.mKey == pKey || lSlot.mKey == 0)
            return &lSlot;
    }
}

/// Counts one more listing of the key; false, with the index unchanged, without memory for a
/// larger one.
bool AddListing(Index *&pIndex, uintptr_t pKey)
{
    Index::Slot *lSlot = FindSlot(*pIndex, pKey);
    if (lSlot->mKey) {
        ++lSlot->mCount;
        return true;
    }
    if (2 * (pIndex->mKeys + 1) > pIndex->mMask + 1) {
        Index *lLarger = NewIndex(2 * (pIndex->mMask + 1));
        if (!lLarger)
            return false;
        for (int i = 0; i <= pIndex->mMask; ++i)
            if (const Index::Slot &lOld = pIndex->mSlots[i]; lOld.mKey)
                *FindSlot(*lLarger, lOld.mKey) = lOld;
        lLarger->mKeys = pIndex->mKeys;
        KPqxMemFree(pIndex);
        pIndex = lLarger;
        lSlot = FindSlot(*pIndex, pKey);
    }
    lSlot->mKey = pKey;
    lSlot->mCount = 1;
    ++pIndex->mKeys;
    return true;
}

void RemoveListing(Index &pIndex, uintptr_t pKey)
{
    Index::Slot *lSlot = FindSlot(pIndex, pKey);
    if (!lSlot->mKey || --lSlot->mCount > 0)
        return;
    // The keys after it in its run move back where their probe passes the freed slot.
    const size_t lMask = size_t(pIndex.mMask);
    size_t lHole = size_t(lSlot - pIndex.mSlots);
    for (size_t i = (lHole + 1) & lMask; pIndex.mSlots[i].mKey; i = (i + 1) & lMask) {
        const size_t lHome = Home(pIndex, pIndex.mSlots[i].mKey);
        // Whether the home lies cyclically outside (hole, i]: then the key may fill the hole.
        if (((i - lHome) & lMask) >= ((i - lHole) & lMask)) {
            pIndex.mSlots[lHole] = pIndex.mSlots[i];
            lHole = i;
        }
    }
    pIndex.mSlots[lHole] = {0, 0};
    --pIndex.mKeys;
}

uintptr_t Key(const KPqxObject *pObject)
{
    return reinterpret_cast<uintptr_t>(pObject);
}

} // namespace

int KPqxObjectList::FindAfterFront(KPqxObject *pObject, int pListings) const
{
    if (pListings == 0)
        return -1;
    KPqxObject *const *lItems = GetArray();
    const int lCount = GetCount();
    if (pListings == 1) {
        // The only listing is the first: it is looked for at both ends at once.
        for (int i = kFrontItems, j = lCount - 1; i <= j; ++i, --j) {
            if (lItems[j] == pObject)
                return j;
            if (lItems[i] == pObject)
                return i;
        }
        return -1;
    }
    for (int i = kFrontItems; i < lCount; ++i)
        if (lItems[i] == pObject)
            return i;
    return -1;
}

void KPqxObjectList::CountAll()
{
    const int lCount = GetCount();
    int lSlots = 64;
    while (lSlots < 2 * lCount)
        lSlots *= 2;
    mIndex = NewIndex(lSlots);
    KPqxObject *const *lItems = GetArray();
    for (int i = 0; mIndex && i < lCount; ++i)
        if (!AddListing(mIndex, Key(lItems[i])))
            FreeIndex();
}

int KPqxObjectList::Listings(KPqxObject *pObject) const
{
    const Index::Slot *lSlot = FindSlot(*mIndex, Key(pObject));
    return lSlot->mKey ? lSlot->mCount : 0;
}

void KPqxObjectList::CountAdded(KPqxObject *pObject)
{
    // Without memory the list is searched from the front, as a short one is.
    if (!AddListing(mIndex, Key(pObject)))
        FreeIndex();
}

void KPqxObjectList::CountRemoved(KPqxObject *pObject)
{
    RemoveListing(*mIndex, Key(pObject));
}

void KPqxObjectList::FreeIndex()
{
    KPqxMemFree(mIndex);
    mIndex = nullptr;
}

} // namespace pqxsdk_2012_0
