#include "writers/KPqxObjectDepthList.h"

#include "core/objects/KPqxObject.h"

#include <algorithm>
#include <iterator>

namespace pqxsdk_2012_0 {

KPqxObjectDepthList::Entry *KPqxObjectDepthList::NewEntry()
{
    constexpr int cFirstBlock = 16;
    constexpr int cLargestBlock = 4096;
    if (mBlocks.empty() || mBlockUsed == mBlockSize) {
        mBlockSize = mBlocks.empty() ? cFirstBlock : std::min(mBlockSize * 2, cLargestBlock);
        mBlocks.emplace_back(new Entry[size_t(mBlockSize)]);
        mBlockUsed = 0;
    }
    return &mBlocks.back()[size_t(mBlockUsed++)];
}

void KPqxObjectDepthList::Insert(KPqxObject *pObject, int pDepth)
{
    Entry *lEntry = NewEntry();
    *lEntry = Entry{pObject, pDepth, nullptr, nullptr};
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
    mFirst = nullptr;
    mLast = nullptr;
    mCount = 0;
    mLastOfDepth.clear();
    mLastSlot = nullptr;
    mBlocks.clear();
    mBlockSize = 0;
    mBlockUsed = 0;
}

} // namespace pqxsdk_2012_0
