/*
 * Maps each distinct name to a dense number by probing a hash table whose slots lead into one
 * shared text. FindOrAdd and Find both hash the name and let SlotOf settle on a slot; only
 * FindOrAdd calls Grow, which keeps empty slots for SlotOf to stop at.
 */
#include "geometryconversion/KPqxNameIndex.h"

#include <functional>

namespace pqxsdk_2012_0 {

namespace {

uint32_t NameIndexHash(std::string_view pName)
{
    return uint32_t(std::hash<std::string_view>()(pName));
}

} // namespace

// With "ab" and "cde" added, mEnds holds 2 and 5, so number 1 is the 3 characters from offset 2.
std::string_view KPqxNameIndex::NameOf(uint32_t pNumber) const
{
    const size_t lStart = pNumber > 0 ? mEnds[pNumber - 1] : 0;
    return std::string_view(mText).substr(lStart, mEnds[pNumber] - lStart);
}

// The table must not be empty, and a search for an absent name ends only because an empty slot is
// left.
size_t KPqxNameIndex::SlotOf(std::string_view pName, uint32_t pHash) const
{
    const size_t lMask = mSlots.size() - 1;
    for (size_t lSlot = pHash & lMask;; lSlot = (lSlot + 1) & lMask) {
        const Slot &lHeld = mSlots[lSlot];
        if (lHeld.mNumber == 0 || (lHeld.mHash == pHash && NameOf(lHeld.mNumber - 1) == pName))
            return lSlot;
    }
}

void KPqxNameIndex::Grow()
{
    std::vector<Slot> lOld(mSlots.empty() ? 64 : mSlots.size() * 2, Slot{0, 0});
    lOld.swap(mSlots);
    const size_t lMask = mSlots.size() - 1;
    for (const Slot &lHeld : lOld) {
        if (lHeld.mNumber == 0)
            continue;
        size_t lSlot = lHeld.mHash & lMask;
        while (mSlots[lSlot].mNumber != 0)
            lSlot = (lSlot + 1) & lMask;
        mSlots[lSlot] = lHeld;
    }
}

// A table of 64 slots takes 32 names; before the 33rd, 33 * 2 = 66 exceeds 64 and it doubles to
// 128.
std::pair<int, bool> KPqxNameIndex::FindOrAdd(std::string_view pName)
{
    // Grown before the look-up so that the slot found is the one the name goes into.
    if ((mEnds.size() + 1) * 2 > mSlots.size())
        Grow();
    const uint32_t lHash = NameIndexHash(pName);
    Slot &lSlot = mSlots[SlotOf(pName, lHash)];
    if (lSlot.mNumber != 0)
        return {int(lSlot.mNumber - 1), false};
    mText.append(pName);
    mEnds.push_back(mText.size());
    lSlot = Slot{uint32_t(mEnds.size()), lHash};
    return {int(mEnds.size() - 1), true};
}

void KPqxNameIndex::Prefetch(std::string_view pName) const
{
    if (!mSlots.empty())
        __builtin_prefetch(&mSlots[NameIndexHash(pName) & (mSlots.size() - 1)]);
}

int KPqxNameIndex::Find(std::string_view pName) const
{
    if (mSlots.empty())
        return -1;
    // An empty slot holds 0, which becomes -1 here.
    return int(mSlots[SlotOf(pName, NameIndexHash(pName))].mNumber) - 1;
}

void KPqxNameIndex::Clear()
{
    mText.clear();
    mEnds.clear();
    mSlots.clear();
}

} // namespace pqxsdk_2012_0
