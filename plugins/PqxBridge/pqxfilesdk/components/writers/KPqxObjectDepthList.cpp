#include "writers/KPqxObjectDepthList.h"

#include "core/objects/KPqxObject.h"

#include <iterator>

namespace pqxsdk_2012_0 {

void KPqxObjectDepthList::Insert(KPqxObject *pObject, int pDepth)
{
    Entry *lEntry = new Entry{pObject, pDepth, nullptr, nullptr};
    // The last entry whose depth is at most the new one's: the last of the greatest such depth,
    // which is the tail when no entry is deeper.
    Entry *lAfter = mLast;
    if (mLast && pDepth < mLast->mDepth) {
        auto lBound = mLastOfDepth.upper_bound(pDepth);
        lAfter = lBound == mLastOfDepth.begin() ? nullptr : std::prev(lBound)->second;
    }
    if (!mLastSlot || mLastSlotDepth != pDepth) {
        mLastSlot = &mLastOfDepth[pDepth];
        mLastSlotDepth = pDepth;
    }
    *mLastSlot = lEntry;
    lEntry->mPrevious = lAfter;
    lEntry->mNext = lAfter ? lAfter->mNext : mFirst;
    (lEntry->mNext ? lEntry->mNext->mPrevious : mLast) = lEntry;
    (lAfter ? lAfter->mNext : mFirst) = lEntry;
    ++mCount;
}

int KPqxObjectDepthList::Depth(const KPqxObject &pObject, int pLimit, bool &outCycle)
{
    outCycle = false;
    int lDepth = 0;
    for (const KPqxObject *lNext = pObject.GetReferencedObject(); lNext; lNext = lNext->GetReferencedObject()) {
        if (++lDepth > pLimit) {
            outCycle = true;
            return 0;
        }
    }
    return lDepth;
}

void KPqxObjectDepthList::Clear()
{
    while (mFirst) {
        Entry *lNext = mFirst->mNext;
        delete mFirst;
        mFirst = lNext;
    }
    mLast = nullptr;
    mCount = 0;
    mLastOfDepth.clear();
    mLastSlot = nullptr;
}

} // namespace pqxsdk_2012_0
