// The manager's object lists: the search for an object's first listing, and the counts of how
// often a long list holds each object that let it search from both ends.
#include "core/manager/KPqxObjectList.h"

#include "core/memory/KPqxListingCounts.h"
#include "core/memory/KPqxMemory.h"

#include <cstddef>
#include <cstdint>

namespace pqxsdk_2012_0 {

namespace {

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
    mIndex = KPqxListingCounts::New(lSlots);
    KPqxObject *const *lItems = GetArray();
    for (int i = 0; mIndex && i < lCount; ++i)
        if (!KPqxListingCounts::Add(mIndex, Key(lItems[i])))
            FreeIndex();
}

int KPqxObjectList::Listings(KPqxObject *pObject) const
{
    const KPqxListingCounts::Slot *lSlot = mIndex->Find(Key(pObject));
    return lSlot->mKey ? lSlot->mCount : 0;
}

void KPqxObjectList::CountAdded(KPqxObject *pObject)
{
    // Without memory the list is searched from the front, as a short one is.
    if (!KPqxListingCounts::Add(mIndex, Key(pObject)))
        FreeIndex();
}

void KPqxObjectList::CountRemoved(KPqxObject *pObject)
{
    mIndex->Remove(Key(pObject));
}

void KPqxObjectList::FreeIndex()
{
    KPqxMemFree(mIndex);
    mIndex = nullptr;
}

} // namespace pqxsdk_2012_0
