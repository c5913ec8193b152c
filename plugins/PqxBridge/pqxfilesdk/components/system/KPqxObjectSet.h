#pragma once
/// \file KPqxObjectSet.h
/// An ordered set of objects keyed by their address: each object occurs once, and the walk runs
/// in ascending address order. Records come from SDK memory.

#include "core/memory/KPqxRedBlackTree.h"

namespace pqxsdk_2012_0 {

class KPqxObject;

/// Objects to a value of their own, ordered by address.
template <typename Value>
class KPqxObjectMap
{
public:
    struct Item
    {
        KPqxObject *mObject;
        Value mValue;
    };
    struct ByAddress
    {
        int operator()(const Item &pLeft, const Item &pRight) const { return (*this)(pLeft, pRight.mObject); }
        int operator()(const Item &pLeft, const KPqxObject *pObject) const
        {
            return pLeft.mObject < pObject ? -1 : (pObject < pLeft.mObject ? 1 : 0);
        }
    };
    using Tree = KPqxRedBlackTree<Item, ByAddress>;
    using Record = typename Tree::RecordType;

    /// True when the object was new; false when it was there already or memory ran out.
    bool Insert(KPqxObject *pObject, const Value &pValue = Value())
    {
        const auto lResult = mTree.Insert(Item{pObject, pValue});
        return lResult.mFirst && lResult.mSecond;
    }
    Record *Find(const KPqxObject *pObject) const { return mTree.Find(pObject); }
    bool Contains(const KPqxObject *pObject) const { return Find(pObject) != nullptr; }
    int GetCount() const { return mTree.GetCount(); }
    /// The first record in address order, and the one after a record; null past the end.
    Record *First() const { return mTree.Minimum(); }
    static Record *Next(const Record *pRecord) { return Tree::Successor(pRecord); }
    void Clear() { mTree.Clear(); }

private:
    Tree mTree;
};

struct KPqxNoValue
{
};

using KPqxObjectSet = KPqxObjectMap<KPqxNoValue>;

} // namespace pqxsdk_2012_0
