// The sorted name table and the reference map, on pair blocks in SDK memory.
#include "system/KPqxNameTable.h"

#include "core/memory/KPqxMemory.h"
#include "core/string/KString.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

namespace pqxsdk_2012_0 {

namespace {

/// Makes room for one more pair, growing the block by the block size; false without memory.
template <typename Pair>
bool Reserve(Pair *&pPairs, int pCount, int &pCapacity, int pBlockSize)
{
    if (pCount < pCapacity)
        return true;
    const int lBlock = pBlockSize > 0 ? pBlockSize : 1;
    if (pCapacity > std::numeric_limits<int>::max() - lBlock)
        return false;
    void *lGrown = KPqxMemRealloc(pPairs, size_t(pCapacity + lBlock) * sizeof(Pair));
    if (!lGrown)
        return false;
    pPairs = static_cast<Pair *>(lGrown);
    pCapacity += lBlock;
    return true;
}

} // namespace

KPqxNameTable::KPqxNameTable(bool pCaseSensitive, int pBlockSize)
    : mBlockSize(pBlockSize)
    , mCaseSensitive(pCaseSensitive)
{
}

KPqxNameTable::~KPqxNameTable()
{
    Clear();
}

int KPqxNameTable::Compare(const char *pLeft, const char *pRight) const
{
    return mCaseSensitive ? std::strcmp(pLeft, pRight) : KPqxCompareNoCase(pLeft, pRight);
}

bool KPqxNameTable::Add(const char *pName, void *pPointer, bool pSorted)
{
    if (!pName || !Reserve(mPairs, mCount, mCapacity, mBlockSize))
        return false;
    char *lName = KPqxStrDup(pName);
    if (!lName)
        return false;
    int lAt = mCount;
    if (pSorted && mSorted) {
        // Before any equal name.
        lAt = LowerBound(pName);
    } else {
        mSorted = false;
    }
    std::memmove(mPairs + lAt + 1, mPairs + lAt, size_t(mCount - lAt) * sizeof(Pair));
    mPairs[lAt] = {lName, pPointer};
    ++mCount;
    return true;
}

int KPqxNameTable::LowerBound(const char *pName) const
{
    // The first place whose name does not order before the given one.
    int lLow = 0, lHigh = mCount;
    while (lLow < lHigh) {
        const int lMiddle = lLow + (lHigh - lLow) / 2;
        if (Compare(mPairs[lMiddle].mName, pName) < 0)
            lLow = lMiddle + 1;
        else
            lHigh = lMiddle;
    }
    return lLow;
}

void KPqxNameTable::Sort()
{
    std::sort(mPairs, mPairs + mCount,
              [this](const Pair &a, const Pair &b) { return Compare(a.mName, b.mName) < 0; });
    mSorted = true;
}

void *KPqxNameTable::Find(const char *pName, int *pIndex)
{
    if (pIndex)
        *pIndex = -1;
    if (!pName)
        return nullptr;
    if (!mSorted)
        Sort();
    const int lLow = LowerBound(pName);
    if (lLow == mCount || Compare(mPairs[lLow].mName, pName) != 0)
        return nullptr;
    if (pIndex)
        *pIndex = lLow;
    return mPairs[lLow].mPointer;
}

void *KPqxNameTable::GetFromIndex(int pIndex, const char **pName) const
{
    if (pIndex < 0 || pIndex >= mCount)
        return nullptr;
    if (pName)
        *pName = mPairs[pIndex].mName;
    return mPairs[pIndex].mPointer;
}

void KPqxNameTable::RemoveFromIndex(int pIndex)
{
    if (pIndex < 0 || pIndex >= mCount)
        return;
    KPqxMemFree(mPairs[pIndex].mName);
    std::memmove(mPairs + pIndex, mPairs + pIndex + 1, size_t(mCount - pIndex - 1) * sizeof(Pair));
    --mCount;
}

void KPqxNameTable::Clear()
{
    for (int i = 0; i < mCount; ++i)
        KPqxMemFree(mPairs[i].mName);
    KPqxMemFree(mPairs);
    mPairs = nullptr;
    mCount = mCapacity = 0;
    mSorted = true;
}

KPqxRefMap::KPqxRefMap(int pBlockSize)
    : mBlockSize(pBlockSize)
{
}

KPqxRefMap::~KPqxRefMap()
{
    Clear();
}

bool KPqxRefMap::Add(const void *pKey, void *pValue)
{
    if (!Reserve(mPairs, mCount, mCapacity, mBlockSize))
        return false;
    // After any pairs of the same key, so that the first one added stays the one found.
    const Pair *lAt = std::upper_bound(mPairs, mPairs + mCount, pKey, [](const void *pWanted, const Pair &pPair) {
        return std::less<const void *>()(pWanted, pPair.mKey);
    });
    const int lIndex = int(lAt - mPairs);
    std::memmove(mPairs + lIndex + 1, mPairs + lIndex, size_t(mCount - lIndex) * sizeof(Pair));
    mPairs[lIndex] = {pKey, pValue};
    ++mCount;
    return true;
}

void *KPqxRefMap::Find(const void *pKey, int *pIndex) const
{
    const Pair *lAt = std::lower_bound(mPairs, mPairs + mCount, pKey, [](const Pair &pPair, const void *pWanted) {
        return std::less<const void *>()(pPair.mKey, pWanted);
    });
    const bool lFound = lAt != mPairs + mCount && lAt->mKey == pKey;
    if (pIndex)
        *pIndex = lFound ? int(lAt - mPairs) : -1;
    return lFound ? lAt->mValue : nullptr;
}

void *KPqxRefMap::GetFromIndex(int pIndex) const
{
    return pIndex >= 0 && pIndex < mCount ? mPairs[pIndex].mValue : nullptr;
}

const void *KPqxRefMap::GetKeyFromIndex(int pIndex) const
{
    return pIndex >= 0 && pIndex < mCount ? mPairs[pIndex].mKey : nullptr;
}

void KPqxRefMap::Clear()
{
    KPqxMemFree(mPairs);
    mPairs = nullptr;
    mCount = mCapacity = 0;
}

} // namespace pqxsdk_2012_0
