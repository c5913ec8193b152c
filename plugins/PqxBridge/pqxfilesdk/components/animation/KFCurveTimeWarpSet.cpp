/*
 * Keeps pairs of an id and a curve node in a vector and looks them up from either side. Adding
 * only marks the vector as unsorted; reads by index and lookups sort first, so a run of additions
 * costs one sort. A thread-local pointer names the set that the free lookup functions ask, and
 * without one they find nothing.
 */
#include "animation/KFCurveTimeWarpSet.h"

#include <algorithm>

namespace pqxsdk_2012_0 {

namespace {

thread_local KFCurveTimeWarpSet *t_pCurrentSet = nullptr;

} // namespace

void KFCurveTimeWarpSet::Add(int pId, KFCurveNode *pNode)
{
    mPairs.emplace_back(pId, pNode);
    mSorted = false;
}

void KFCurveTimeWarpSet::Clear()
{
    mPairs.clear();
    mSorted = true;
}

void KFCurveTimeWarpSet::Sort()
{
    if (mSorted)
        return;
    // Stable: of pairs with one id, the one added first stays first.
    std::stable_sort(mPairs.begin(), mPairs.end(),
                     [](const auto &pLeft, const auto &pRight) { return pLeft.first < pRight.first; });
    mSorted = true;
}

// An index out of range gives 0, which cannot be told from a stored id of 0.
int KFCurveTimeWarpSet::GetId(int pIndex)
{
    Sort();
    return pIndex >= 0 && pIndex < GetCount() ? mPairs[size_t(pIndex)].first : 0;
}

KFCurveNode *KFCurveTimeWarpSet::GetNode(int pIndex)
{
    Sort();
    return pIndex >= 0 && pIndex < GetCount() ? mPairs[size_t(pIndex)].second : nullptr;
}

KFCurveNode *KFCurveTimeWarpSet::Find(int pId)
{
    Sort();
    for (const auto &lPair : mPairs)
        if (lPair.first == pId)
            return lPair.second;
    return nullptr;
}

// pOutId is written only on success, so a failed search leaves the caller's value.
bool KFCurveTimeWarpSet::Find(const KFCurveNode *pNode, int &pOutId)
{
    Sort();
    for (const auto &lPair : mPairs)
        if (lPair.second == pNode) {
            pOutId = lPair.first;
            return true;
        }
    return false;
}

void SetCurrentTimeWarpSet(KFCurveTimeWarpSet *pSet)
{
    t_pCurrentSet = pSet;
}

KFCurveTimeWarpSet *GetCurrentTimeWarpSet()
{
    return t_pCurrentSet;
}

KFCurveNode *FindTimeWarpNode(int pId)
{
    return t_pCurrentSet ? t_pCurrentSet->Find(pId) : nullptr;
}

bool FindTimeWarpId(const KFCurveNode *pNode, int &pOutId)
{
    return t_pCurrentSet && pNode && t_pCurrentSet->Find(pNode, pOutId);
}

} // namespace pqxsdk_2012_0
