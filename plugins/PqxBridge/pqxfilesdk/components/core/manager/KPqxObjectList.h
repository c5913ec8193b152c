#pragma once
/// \file KPqxObjectList.h
/// The manager's lists of objects: an array of object pointers whose items start at an offset
/// into its block, so that removing an item near the front moves the few items before it
/// instead of all after it. The lists are mostly emptied from one end: from the front (the
/// first object destroyed first, which a teardown does for every object) or from the back (the
/// newest first, as an undo does). The freed leading slots are given back to the block once
/// they outnumber the items. A removal takes the first listing of its object: a long list
/// whose search went far from the front counts from then on how often it lists each object,
/// so that an object listed once is looked for from both ends at once. Nothing here locks.

#include "core/memory/KPqxArray.h"

#include <cstring>

namespace pqxsdk_2012_0 {

class KPqxObject;
struct KPqxListingCounts;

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
    ~KPqxObjectList() { DropIndex(); }

    int GetCount() const { return mItems.GetCount() - mHead; }
    KPqxObject *operator[](int pIndex) const { return mItems[mHead + pIndex]; }
    KPqxObject *GetAt(int pIndex) const { return mItems.GetAt(mHead + pIndex); }
    /// The address of item 0, or null without a block. Items rewritten through it must be
    /// followed by a `Truncate`, which forgets the counts.
    KPqxObject **GetArray() const { return mItems.GetArray() ? mItems.GetArray() + mHead : nullptr; }

    /// The index of the appended item, or -1 without memory.
    int Add(KPqxObject *pObject)
    {
        const int lAt = mItems.Add(pObject);
        if (lAt < 0)
            return -1;
        if (mIndex)
            CountAdded(pObject);
        return lAt - mHead;
    }
    /// Appends to a list that is never searched (no counts are kept for it); nothing without
    /// memory.
    void AddUnsearched(KPqxObject *pObject) { mItems.Add(pObject); }
    /// Appends the objects so; false, with the list as it was, without memory.
    bool AddUnsearched(KPqxObject *const *pObjects, int pCount)
    {
        const int lStart = mItems.GetCount();
        mItems.AddMultiple(pCount);
        if (mItems.GetCount() != lStart + pCount)
            return false;
        std::memcpy(mItems.GetArray() + lStart, pObjects, sizeof(*pObjects) * size_t(pCount));
        return true;
    }
    /// The index of the first equal item, or -1.
    int Find(KPqxObject *pObject) const
    {
        if (!mIndex) {
            const int lAt = mItems.FindAfter(mHead - 1, pObject);
            return lAt < 0 ? -1 : lAt - mHead;
        }
        const int lAt = FindNearFront(pObject);
        return lAt != kNotNearFront ? lAt : FindAfterFront(pObject, Listings(pObject));
    }
    /// Removes the first equal item; false when there is none.
    bool RemoveIt(KPqxObject *pObject)
    {
        const int lCount = GetCount();
        int lAt;
        bool lCountAfter = false;
        if (!mIndex) {
            lAt = Find(pObject);
            if (lAt < 0)
                return false;
            // Found far from the front: the counts serve the next searches.
            lCountAfter = lAt >= kFrontItems && lCount >= kIndexedLength;
        } else {
            lAt = FindNearFront(pObject);
            if (lAt == kNotNearFront)
                lAt = FindAfterFront(pObject, Listings(pObject));
            if (lAt < 0)
                return false;
            CountRemoved(pObject);
        }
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
        if (lCountAfter)
            CountAll();
        // A list back to a few items is searched from the front again.
        else if (mIndex && lCount <= kIndexedLength / 2)
            FreeIndex();
        return true;
    }
    /// Drops the items from the index on and keeps the block.
    void Truncate(int pCount)
    {
        DropIndex();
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
        DropIndex();
        mItems.Clear();
        mHead = 0;
    }

private:
    /// Lists shorter than this are searched from the front: faster than any count is kept.
    static constexpr int kIndexedLength = 48;
    /// The leading items looked at before the counts are asked, and how far from the front a
    /// search must go for the counts to be kept: the objects a manager makes first for itself
    /// stay before those emptied from the front.
    static constexpr int kFrontItems = 16;
    static constexpr int kNotNearFront = -2;

    /// The index of the first equal item among the leading ones; -1 when the list holds no
    /// more items, else kNotNearFront.
    int FindNearFront(KPqxObject *pObject) const
    {
        const int lCount = GetCount();
        const int lFront = lCount < kFrontItems ? lCount : kFrontItems;
        KPqxObject *const *lItems = GetArray();
        for (int i = 0; i < lFront; ++i)
            if (lItems[i] == pObject)
                return i;
        return lFront == lCount ? -1 : kNotNearFront;
    }

    /// Moves the items down over the freed leading slots.
    void Compact()
    {
        const int lCount = GetCount();
        std::memmove(mItems.GetArray(), GetArray(), sizeof(KPqxObject *) * size_t(lCount));
        mItems.Truncate(lCount);
        mHead = 0;
    }
    /// The index of the first listing of an object that none of the leading items is, given
    /// how often the list holds it, or -1.
    int FindAfterFront(KPqxObject *pObject, int pListings) const;
    /// Counts how often the list holds each object; no counts without memory.
    void CountAll();
    /// How often the list holds the object, from the counts.
    int Listings(KPqxObject *pObject) const;
    void CountAdded(KPqxObject *pObject);
    void CountRemoved(KPqxObject *pObject);
    void DropIndex()
    {
        if (mIndex)
            FreeIndex();
    }
    void FreeIndex();

    KPqxArray<KPqxObject *> mItems;
    KPqxListingCounts *mIndex = nullptr;
    int mHead = 0;
};

} // namespace pqxsdk_2012_0
