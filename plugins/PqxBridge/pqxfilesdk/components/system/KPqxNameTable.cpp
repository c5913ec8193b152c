// The sorted name table and the reference map, on pair blocks in SDK memory.
#include "system/KPqxNameTable.h"

#include "core/memory/KPqxMemory.h"
#include "core/string/KString.h"

#include <algorithm>
#include <cstring>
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
    mPairs[mCount++] = {pKey, pValue};
    return true;
}

void *KPqxRefMap::Find(const void *pKey) const
{
    for (int i = 0; i < mCount; ++i)
        if (mPairs[i].mKey == pKey)
            return mPairs[i].mValue;
    return nullptr;
}

void *KPqxRefMap::GetFromIndex(int pIndex) const
{
    return pIndex >= 0 && pIndex < mCount ? mPairs[pIndex].mValue : nullptr;
}

void KPqxRefMap::Clear()
{
    KPqxMemFree(mPairs);
    mPairs = nullptr;
    mCount = mCapacity = 0;
}

} // namespace pqxsdk_2012_0
