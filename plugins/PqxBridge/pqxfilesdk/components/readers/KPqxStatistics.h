#pragma once
/// \file KPqxStatistics.h
/// The object statistics a reader reports of a file: (object type name, count) pairs in the
/// order the file lists them.

#include "core/string/KString.h"

#include <vector>

namespace pqxsdk_2012_0 {

class KPqxStatistics
{
public:
    void Reset() { mItems.clear(); }
    int GetNbItems() const { return int(mItems.size()); }
    /// False, and the outputs left, for an index out of range.
    bool GetItemPair(int pIndex, KString &outName, int &outCount) const;
    void AddItem(const KString &pName, int pCount) { mItems.push_back({pName, pCount}); }

private:
    struct Item
    {
        KString mName;
        int mCount;
    };
    std::vector<Item> mItems;
};

} // namespace pqxsdk_2012_0
