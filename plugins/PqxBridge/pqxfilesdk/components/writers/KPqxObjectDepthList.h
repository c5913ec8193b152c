#pragma once
/// \file KPqxObjectDepthList.h
/// Objects of one kind in ascending order of reference depth (0 for an object that instances
/// nothing, 1 for an instance of such an object, ...), so that a reader meets every instanced
/// object before its instances. Objects of equal depth keep the order they were inserted in.
/// The list owns its entries, not the objects.

#include <map>

namespace pqxsdk_2012_0 {

class KPqxObject;

class KPqxObjectDepthList
{
public:
    struct Entry
    {
        KPqxObject *mObject = nullptr;
        int mDepth = 0;
        Entry *mPrevious = nullptr;
        Entry *mNext = nullptr;
    };

    KPqxObjectDepthList() = default;
    ~KPqxObjectDepthList() { Clear(); }
    KPqxObjectDepthList(const KPqxObjectDepthList &) = delete;
    KPqxObjectDepthList &operator=(const KPqxObjectDepthList &) = delete;

    /// Puts the object after the last entry of a depth at most its own, at the head when every
    /// entry is deeper. The last entry of each depth is kept, so an insertion does not walk
    /// past the deeper entries.
    void Insert(KPqxObject *pObject, int pDepth);
    /// Steps along the referenced objects until none, at most the limit: with more steps the
    /// chain holds a cycle, reported through the flag, and the depth is 0.
    static int Depth(const KPqxObject &pObject, int pLimit, bool &outCycle);

    Entry *GetFirst() const { return mFirst; }
    int GetCount() const { return mCount; }
    void Clear();

private:
    Entry *mFirst = nullptr;
    Entry *mLast = nullptr;
    int mCount = 0;
    /// The last entry of each depth present.
    std::map<int, Entry *> mLastOfDepth;
    /// The slot of the depth inserted last, which the next insertion of that depth writes
    /// without a search; null when none.
    Entry **mLastSlot = nullptr;
    int mLastSlotDepth = 0;
};

} // namespace pqxsdk_2012_0
