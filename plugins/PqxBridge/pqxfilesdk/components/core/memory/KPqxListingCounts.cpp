// Counts of listings by address: look-up, growth and removal with the back-shift of a run.
#include "core/memory/KPqxListingCounts.h"

#include "core/memory/KPqxMemory.h"

#include <cstddef>
#include <cstring>

namespace pqxsdk_2012_0 {

KPqxListingCounts *KPqxListingCounts::New(int pSlots)
{
    const size_t lBytes = offsetof(KPqxListingCounts, mSlots) + sizeof(Slot) * size_t(pSlots);
    auto *lCounts = static_cast<KPqxListingCounts *>(KPqxMemAlloc(lBytes));
    if (lCounts) {
        std::memset(static_cast<void *>(lCounts), 0, lBytes);
        lCounts->mMask = pSlots - 1;
    }
    return lCounts;
}

KPqxListingCounts::Slot *KPqxListingCounts::Find(uintptr_t pKey)
{
    for (size_t i = Home(pKey);; i = (i + 1) & size_t(mMask)) {
        Slot &lSlot = mSlots[i];
        if (lSlot.mKey == pKey || lSlot.mKey == 0)
            return &lSlot;
    }
}

bool KPqxListingCounts::Add(KPqxListingCounts *&pCounts, uintptr_t pKey)
{
    Slot *lSlot = pCounts->Find(pKey);
    if (lSlot->mKey) {
        ++lSlot->mCount;
        return true;
    }
    // Kept at most half full, so that runs stay short.
    if (2 * (pCounts->mKeys + 1) > pCounts->mMask + 1) {
        KPqxListingCounts *lLarger = New(2 * (pCounts->mMask + 1));
        if (!lLarger)
            return false;
        for (int i = 0; i <= pCounts->mMask; ++i)
            if (const Slot &lOld = pCounts->mSlots[i]; lOld.mKey)
                *lLarger->Find(lOld.mKey) = lOld;
        lLarger->mKeys = pCounts->mKeys;
        KPqxMemFree(pCounts);
        pCounts = lLarger;
        lSlot = pCounts->Find(pKey);
    }
    lSlot->mKey = pKey;
    lSlot->mCount = 1;
    ++pCounts->mKeys;
    return true;
}

void KPqxListingCounts::Remove(uintptr_t pKey)
{
    Slot *lSlot = Find(pKey);
    if (!lSlot->mKey || --lSlot->mCount > 0)
        return;
    // The keys after it in its run move back where their probe passes the freed slot.
    const size_t lMask = size_t(mMask);
    size_t lHole = size_t(lSlot - mSlots);
    for (size_t i = (lHole + 1) & lMask; mSlots[i].mKey; i = (i + 1) & lMask) {
        const size_t lHome = Home(mSlots[i].mKey);
        // Whether the home lies cyclically outside (hole, i]: then the key may fill the hole.
        if (((i - lHome) & lMask) >= ((i - lHole) & lMask)) {
            mSlots[lHole] = mSlots[i];
            lHole = i;
        }
    }
    mSlots[lHole] = {0, 0};
    --mKeys;
}

} // namespace pqxsdk_2012_0
