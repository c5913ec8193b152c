#pragma once
/// \file KPqxObjectList.h
/// The manager's lists of objects: an array of object pointers whose items start at an offset
/// into its block, so that removing an item near the front moves the few items before it
/// instead of all after it. The lists are mostly emptied from the front (the first object
/// destroyed first, which a teardown does for every object); the freed leading slots are
/// given back to the block once they outnumber the items. Nothing here locks.

#include "core/memory/KPqxArray.h"

#include <cstring>

namespace pqxsdk_2012_0 {

class KPqxObject;

class KPqxObjectList
{
public:
    KPqxObjectList() = default;
    KPqxObjectList(const KPqxObjectList &pOther) { *this = pOther; }
    KPqxObjectList &operator=(const KPqxObjectList &pOther)
    {
        if (this == &pOther)
            return *this;
        Clear();
        for (int i = 0; i < pOther.GetCount(); ++i)
            Add(pOther[i]);
        return *this;
    }

    int GetCount() const { return mItems.GetCount() - mHead; }
    KPqxObject *&operator[](int pIndex) const { return mItems[mHead + pIndex]; }
    KPqxObject *GetAt(int pIndex) const { return mItems.GetAt(mHead + pIndex); }
    /// The address of item 0, or null without a block.
    KPqxObject **GetArray() const { return mItems.GetArray() ? mItems.GetArray() + mHead : nullptr; }

    /// The index of the appended item, or -1 without memory.
    int Add(KPqxObject *pObject)
    {
        const int lAt = mItems.Add(pObject);
        return lAt < 0 ? -1 : lAt - mHead;
    }
    /// The index of the first equal item, or -1.
    int Find(KPqxObject *pObject) const
    {
        const int lAt = mItems.FindAfter(mHead - 1, pObject);
        return lAt < 0 ? -1 : lAt - mHead;
    }
    /// Removes the first equal item; false when there is none.
    bool RemoveIt(KPqxObject *pObject)
    {
        const int lAt = Find(pObject);
        if (lAt < 0)
            return false;
        const int lCount = GetCount();
        if (lAt < lCount / 2) {
            KPqxObject **lItems = GetArray();
            std::memmove(lItems + 1, lItems, sizeof(*lItems) * size_t(lAt));
            ++mHead;
        } else {
            mItems.RemoveAt(mHead + lAt);
        }
        if (lCount == 1)
            Truncate(0);
        else if (mHead > lCount - 1)
            Compact();
        return true;
    }
    /// Drops the items from the index on and keeps the block.
    void Truncate(int pCount)
    {
        if (pCount == 0) {
            // The block's slots from the first on serve again.
            mItems.Truncate(0);
            mHead = 0;
        } else if (pCount > 0 && pCount < GetCount()) {
            mItems.Truncate(mHead + pCount);
        }
    }
    /// Releases the block.
    void Clear()
    {
        mItems.Clear();
        mHead = 0;
    }

private:
    /// Moves the items down over the freed leading slots.
    void Compact()
    {
        const int lCount = GetCount();
        std::memmove(mItems.GetArray(), GetArray(), sizeof(KPqxObject *) * size_t(lCount));
        mItems.Truncate(lCount);
        mHead = 0;
    }

    KPqxArray<KPqxObject *> mItems;
    int mHead = 0;
};

} // namespace pqxsdk_2012_0
