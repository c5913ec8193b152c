// The evaluation cache of a curve node: four values and a time, valid until reset.
#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"

#include <algorithm>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// Clears the candidates of the node's curves and the cache of the node and its descendants.
void ResetCurveNodeTreeCache(KFCurveNode *pNode)
{
    if (KFCurve *lCurve = pNode->GetCurve())
        lCurve->ClearCandidate();
    pNode->SetCacheTime(KTime(KTime::kInfinite));
    pNode->SetCandidateState(KFCurveNode::eCandidateEvaluated);
    pNode->SetCacheState(KFCurveNode::eCacheInvalid);
    for (int i = 0; i < pNode->GetChildCount(); ++i)
        ResetCurveNodeTreeCache(pNode->GetChild(i));
}

} // namespace

void KFCurveNode::ResetCache(int pLayerId, bool pWithLayers)
{
    KFCurveNode *lLayer = FindLayer(EffectiveLayerId(pLayerId));
    if (!lLayer)
        return;
    if (pWithLayers) {
        std::vector<KFCurveNode *> lFollowing;
        for (KFCurveNode *lNode = lLayer->mNextLayer; lNode; lNode = lNode->mNextLayer)
            lFollowing.push_back(lNode);
        for (auto lNode = lFollowing.rbegin(); lNode != lFollowing.rend(); ++lNode)
            ResetCurveNodeTreeCache(*lNode);
    }
    ResetCurveNodeTreeCache(lLayer);
}

double *KFCurveNode::GetCachedValues(double *pValues) const
{
    const int lCount = GetLayoutCount();
    if (mCacheState != eCacheValid || lCount > kCacheSize)
        return pValues;
    return std::copy(mCacheValues, mCacheValues + lCount, pValues);
}

void KFCurveNode::GetCache(double *pValues, KTime &pTime) const
{
    std::copy(mCacheValues, mCacheValues + kCacheSize, pValues);
    pTime = mCacheTime;
}

} // namespace pqxsdk_2012_0
