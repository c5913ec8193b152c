/*
 * Copies the candidate, cache and default values of a curve node, its layers and its children into
 * a tree of records, and writes them back on request. The tree follows the node's shape: one
 * record per layer, linked through mNextLayer, each holding its children by index. Saving fills a
 * root record passed in by the caller, and destroying that root frees everything below it. Curve
 * keys are not recorded, so restoring does not undo key edits.
 */
#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"

#include <new>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

void NodeStateClearRecords(KFCurveNodeState &pRecord)
{
    for (KFCurveNodeState *lChild : pRecord.mChildren)
        KFCurveNodeStateDestroy(lChild);
    pRecord.mChildren.clear();
    KFCurveNodeStateDestroy(pRecord.mNextLayer);
    pRecord.mNextLayer = nullptr;
}

/// Whether some record of the chain holds the layer id.
bool NodeStateHasLayer(const KFCurveNodeState *pSnapshot, int pLayerId)
{
    for (const KFCurveNodeState *lRecord = pSnapshot; lRecord; lRecord = lRecord->mNextLayer)
        if (lRecord->mLayerId == pLayerId)
            return true;
    return false;
}

} // namespace

KFCurveNodeState *KFCurveNodeStateCreate()
{
    return new (std::nothrow) KFCurveNodeState;
}

void KFCurveNodeStateDestroy(KFCurveNodeState *pSnapshot)
{
    // The layer chain iteratively, each record's children recursively.
    while (pSnapshot) {
        KFCurveNodeState *lNext = pSnapshot->mNextLayer;
        // Unlinked first, because clearing the record also destroys its mNextLayer: the rest of
        // the chain would be freed there and lNext would dangle.
        pSnapshot->mNextLayer = nullptr;
        NodeStateClearRecords(*pSnapshot);
        delete pSnapshot;
        pSnapshot = lNext;
    }
}

void KFCurveNode::SaveState(KFCurveNodeState *pSnapshot) const
{
    KFCurveNodeState *lRecord = pSnapshot;
    for (const KFCurveNode *lNode = this; lNode && lRecord; lNode = lNode->GetNextLayer()) {
        // Lets a used snapshot be filled again: old children would otherwise stay in front of the
        // new ones.
        NodeStateClearRecords(*lRecord);
        lRecord->mCandidateState = lNode->mCandidateState;
        lRecord->mCacheState = lNode->mCacheState;
        for (int i = 0; i < kCacheSize; ++i)
            lRecord->mCacheValues[i] = lNode->mCacheValues[i];
        lRecord->mCacheTime = lNode->mCacheTime;
        lRecord->mLayerId = lNode->mLayerId;
        if (const KFCurve *lCurve = lNode->GetCurve()) {
            lRecord->mCurveCandidateValue = lCurve->GetCandidateValue();
            lRecord->mCurveDefaultValue = lCurve->GetDefaultValue();
            lRecord->mCurveCandidateTime = lCurve->GetCandidateTime();
        }
        // Every child is recorded, however many the node has.
        for (int i = 0; i < lNode->GetChildCount(); ++i) {
            KFCurveNodeState *lChild = KFCurveNodeStateCreate();
            if (lChild)
                lNode->GetChild(i)->SaveState(lChild);
            // A failed allocation is stored as null, so that later children keep their index.
            lRecord->mChildren.push_back(lChild);
        }
        if (lNode->GetNextLayer()) {
            lRecord->mNextLayer = KFCurveNodeStateCreate();
            // Null after a failed allocation, which ends the loop with the remaining layers
            // unrecorded.
            lRecord = lRecord->mNextLayer;
        }
    }
}

void KFCurveNode::RestoreState(const KFCurveNodeState *pSnapshot, bool pRemoveExtraLayers)
{
    if (!pSnapshot)
        return;
    if (mLayerId == 0 && pRemoveExtraLayers) {
        // The ids are gathered before any removal, since RemoveLayer changes the chain being
        // walked.
        std::vector<int> lExtra;
        for (KFCurveNode *lLayer = GetNextLayer(); lLayer; lLayer = lLayer->GetNextLayer())
            if (!NodeStateHasLayer(pSnapshot, lLayer->GetLayerId()))
                lExtra.push_back(lLayer->GetLayerId());
        for (int lId : lExtra)
            RemoveLayer(lId, true);
    }
    const KFCurveNodeState *lRecord = pSnapshot;
    // Layers and records pair by position, not by id. With records 0, 2 and layers 0, 1, 2,
    // removing layer 1 first lets layer 2 meet its own record; layers past the last record stay as
    // they are.
    for (KFCurveNode *lNode = this; lNode && lRecord; lNode = lNode->GetNextLayer(), lRecord = lRecord->mNextLayer) {
        lNode->mCandidateState = lRecord->mCandidateState;
        lNode->mCacheState = lRecord->mCacheState;
        for (int i = 0; i < kCacheSize; ++i)
            lNode->mCacheValues[i] = lRecord->mCacheValues[i];
        lNode->mCacheTime = lRecord->mCacheTime;
        if (KFCurve *lCurve = lNode->GetCurve()) {
            lCurve->SetCandidate(lRecord->mCurveCandidateTime, float(lRecord->mCurveCandidateValue));
            lCurve->SetDefaultValue(float(lRecord->mCurveDefaultValue));
        }
        for (int i = 0; i < lNode->GetChildCount() && i < int(lRecord->mChildren.size()); ++i)
            if (lRecord->mChildren[size_t(i)])
                lNode->GetChild(i)->RestoreState(lRecord->mChildren[size_t(i)], false);
    }
}

} // namespace pqxsdk_2012_0
