#pragma once
/// \file KFCurveTimeWarpSet.h
/// The time-warp nodes of the file being read or written, by number: curve nodes refer to their
/// shared time warp through an id stored in the file.
///
/// The reader or writer that installs a set owns it; the current set is one per thread, so two
/// imports running in the background never see each other's set. Every other user sees none.

#include <utility>
#include <vector>

namespace pqxsdk_2012_0 {

class KFCurveNode;

class KFCurveTimeWarpSet
{
public:
    /// Adds a pair; ids need not be unique (the first in id order is found).
    void Add(int pId, KFCurveNode *pNode);
    void Clear();
    int GetCount() const { return int(mPairs.size()); }
    /// The pair at the index in ascending id order (sorting first after a change).
    int GetId(int pIndex);
    KFCurveNode *GetNode(int pIndex);
    /// The node of the first pair (in id order) holding the id; null when none does.
    KFCurveNode *Find(int pId);
    /// True and the id of the first pair (in id order) holding the node.
    bool Find(const KFCurveNode *pNode, int &pOutId);

private:
    void Sort();

    std::vector<std::pair<int, KFCurveNode *>> mPairs;
    bool mSorted = true;
};

/// Installs the set (null: none) on the calling thread; the set is not owned.
void SetCurrentTimeWarpSet(KFCurveTimeWarpSet *pSet);
KFCurveTimeWarpSet *GetCurrentTimeWarpSet();
/// Null without a current set or when it holds no such id.
KFCurveNode *FindTimeWarpNode(int pId);
/// False without a current set or node, or when the set does not hold the node.
bool FindTimeWarpId(const KFCurveNode *pNode, int &pOutId);

} // namespace pqxsdk_2012_0
