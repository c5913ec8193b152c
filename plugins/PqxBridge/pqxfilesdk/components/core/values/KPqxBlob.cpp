/*
 * Holds bytes in one memory block and the number of their holders in another, so copying a blob
 * only copies pointers and raises the count. Writers go through Modify, which uses Assign to split
 * off a private buffer while others share the old one. Reset gives up a share and frees both
 * blocks when the count reaches 0. An empty blob has null pointers and size 0.
 */
#include "core/values/KPqxBlob.h"

#include "core/memory/KPqxMemory.h"

#include <cstring>

namespace pqxsdk_2012_0 {

KPqxBlob::KPqxBlob(int pSize)
{
    if (pSize <= 0)
        return;
    mRefCount = static_cast<int *>(KPqxMemAlloc(sizeof(int)));
    mData = mRefCount ? KPqxMemAlloc(size_t(pSize)) : nullptr;
    if (!mData) {
        KPqxMemFree(mRefCount);
        mRefCount = nullptr;
        return;
    }
    *mRefCount = 1;
    mSize = pSize;
}

KPqxBlob::KPqxBlob(const KPqxBlob &pOther)
{
    *this = pOther;
}

KPqxBlob &KPqxBlob::operator=(const KPqxBlob &pOther)
{
    // Equal data pointers mean the two already share one buffer or are both empty.
    if (this == &pOther || mData == pOther.mData)
        return *this;
    Reset();
    mRefCount = pOther.mRefCount;
    mData = pOther.mData;
    mSize = pOther.mSize;
    if (mRefCount)
        ++*mRefCount;
    return *this;
}

void KPqxBlob::Reset()
{
    if (mRefCount && --*mRefCount == 0) {
        KPqxMemFree(mData);
        KPqxMemFree(mRefCount);
    }
    mRefCount = nullptr;
    mData = nullptr;
    mSize = 0;
}

void KPqxBlob::Assign(const void *pData, int pSize)
{
    if (pSize <= 0 || !pData) {
        Reset();
        return;
    }
    // The new buffer is filled before the old one is let go: the bytes may lie in it.
    KPqxBlob lCopy(pSize);
    if (!lCopy.mData)
        return;
    std::memcpy(lCopy.mData, pData, size_t(pSize));
    Reset();
    mRefCount = lCopy.mRefCount;
    mData = lCopy.mData;
    mSize = lCopy.mSize;
    // The buffer now belongs to this blob; clearing lCopy keeps its destructor from releasing it.
    lCopy.mRefCount = nullptr;
    lCopy.mData = nullptr;
    lCopy.mSize = 0;
}

void *KPqxBlob::Modify()
{
    if (mRefCount && *mRefCount > 1)
        Assign(mData, mSize);
    return mData;
}

bool KPqxBlob::operator==(const KPqxBlob &pOther) const
{
    return mSize == pOther.mSize && (mData == pOther.mData || std::memcmp(mData, pOther.mData, size_t(mSize)) == 0);
}

} // namespace pqxsdk_2012_0
