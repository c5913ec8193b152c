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

// The scan is the whole cost of a removal from a long list: its loop starts a line of its own,
// so that where the linker puts it never splits the loop across two fetch blocks.
[[gnu::aligned(64)]] int KPqxObjectList::FindAfterFront(KPqxObject *pObject, int pListings) const
{
    return KPqxFindFirstListing(GetArray(), kFrontItems, GetCount(), pObject, pListings);
}

void KPqxObjectList::CountAll()
{
    const int lCount = GetCount();
    mIndex = KPqxListingCounts::NewFor(lCount);
    KPqxObject *const *lItems = GetArray();
    for (int i = 0; mIndex && i < lCount; ++i)
        if (!KPqxListingCounts::Add(mIndex, Key(lItems[i])))
            FreeIndex();
}

int KPqxObjectList::Listings(KPqxObject *pObject) const
{
    return mIndex->CountOf(Key(pObject));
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
