#include "geometryconversion/KPqxNameIndex.h"

#include <functional>

namespace pqxsdk_2012_0 {

size_t KPqxNameIndex::SlotOf(std::string_view pName, size_t pHash) const
{
    const size_t lMask = mSlots.size() - 1;
    const uint32_t lTag = TagOf(pHash);
    for (size_t lSlot = pHash & lMask;; lSlot = (lSlot + 1) & lMask) {
        const Slot &lHeld = mSlots[lSlot];
        if (lHeld.mNumber == 0)
            return lSlot;
        if (lHeld.mTag != lTag)
            continue;
        const Entry &lEntry = mEntries[lHeld.mNumber - 1];
        if (lEntry.mHash == pHash && std::string_view(mText).substr(lEntry.mOffset, lEntry.mLength) == pName)
            return lSlot;
    }
}

void KPqxNameIndex::Grow()
{
    mSlots.assign(mSlots.empty() ? 64 : mSlots.size() * 2, Slot{0, 0});
    const size_t lMask = mSlots.size() - 1;
    for (size_t i = 0; i < mEntries.size(); ++i) {
        size_t lSlot = mEntries[i].mHash & lMask;
        while (mSlots[lSlot].mNumber != 0)
            lSlot = (lSlot + 1) & lMask;
        mSlots[lSlot] = Slot{uint32_t(i + 1), TagOf(mEntries[i].mHash)};
    }
}

std::pair<int, bool> KPqxNameIndex::FindOrAdd(std::string_view pName)
{
    // Grown before the look-up so that the slot found is the one the name goes into.
    if ((mEntries.size() + 1) * 2 > mSlots.size())
        Grow();
    const size_t lHash = std::hash<std::string_view>()(pName);
    Slot &lSlot = mSlots[SlotOf(pName, lHash)];
    if (lSlot.mNumber != 0)
        return {int(lSlot.mNumber - 1), false};
    mEntries.push_back(Entry{lHash, mText.size(), pName.size()});
    mText.append(pName);
    lSlot = Slot{uint32_t(mEntries.size()), TagOf(lHash)};
    return {int(mEntries.size() - 1), true};
}

int KPqxNameIndex::Find(std::string_view pName) const
{
    if (mSlots.empty())
        return -1;
    return int(mSlots[SlotOf(pName, std::hash<std::string_view>()(pName))].mNumber) - 1;
}

void KPqxNameIndex::Clear()
{
    mText.clear();
    mEntries.clear();
    mSlots.clear();
}

} // namespace pqxsdk_2012_0
