// The links of a curve node (next layer, time warp), the settings that run along its layer
// chain, its flags and locking, and its change notification.
#include "animation/KFCurveNode.h"

#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

// Setting the layer already linked returns early, which keeps pDestroyOld from destroying the node
// that stays in use. The old layer is destroyed only after the new link stands; without
// pDestroyOld it is left to the caller.
void KFCurveNode::SetNextLayer(KFCurveNode *pNode, bool pDestroyOld)
{
    if (pNode == mNextLayer)
        return;
    KFCurveNode *lPrevious = mNextLayer;
    mNextLayer = pNode;
    if (pDestroyOld)
        KFCurveNodeDestroy(lPrevious);
    if (mObjectLayer)
        mObjectLayer->NotifyChange(eEventLayers);
}

// Walks the graph with an explicit stack instead of recursion. The start node is compared too, so
// a node reaches itself and SetTimeWarp refuses it as its own warp.
bool KFCurveNode::ReachesInEvaluation(const KFCurveNode *pTarget) const
{
    // Evaluating a node evaluates its warp, its children and its next layer; warps are shared,
    // so the walk remembers what it has seen.
    KPqxArray<const KFCurveNode *> lSeen;
    KPqxArray<const KFCurveNode *> lPending;
    lPending.Add(this);
    while (lPending.GetCount() > 0) {
        const KFCurveNode *lNode = lPending.RemoveLast();
        if (lNode == pTarget)
            return true;
        // A shared node can be pending more than once, so the check is made when it is taken off
        // the stack.
        if (lSeen.Find(lNode) >= 0)
            continue;
        lSeen.Add(lNode);
        if (lNode->mTimeWarp)
            lPending.Add(lNode->mTimeWarp);
        if (lNode->mNextLayer)
            lPending.Add(lNode->mNextLayer);
        for (int i = 0; i < lNode->GetChildCount(); ++i)
            lPending.Add(lNode->GetChild(i));
    }
    return false;
}

bool KFCurveNode::SetTimeWarp(KFCurveNode *pNode)
{
    if (pNode == mTimeWarp)
        return true;
    // A warp whose evaluation comes back to this node would recurse without end.
    if (pNode && pNode->ReachesInEvaluation(this))
        return false;
    KFCurveNode *lPrevious = mTimeWarp;
    mTimeWarp = pNode;
    // The new warp is counted before the old one is released, so it already has its holder if that
    // release has further effects. Each node that uses a warp accounts for one holder.
    if (pNode)
        ++pNode->mHolderCount;
    ReleaseHeld(lPrevious);
    NotifyChange(eEventTimeWarp);
    return true;
}

void KFCurveNode::SetRotationOrder(int pOrder)
{
    for (KFCurveNode *lNode = this; lNode; lNode = lNode->mNextLayer)
        lNode->mRotationOrder = pOrder;
}

// Applies the mode to this node and the layers after it, not to those before. Cached values depend
// on the mode, so the object layer's cache is reset before its callbacks are told.
void KFCurveNode::SetQuaternionInterpolation(uint16_t pMode)
{
    for (KFCurveNode *lNode = this; lNode; lNode = lNode->mNextLayer)
        lNode->mQuaternionInterpolation = pMode;
    if (mObjectLayer) {
        mObjectLayer->ResetCache(0, true);
        mObjectLayer->NotifyChange(eEventLayers);
    }
}

// Reaches the whole subtree but not the next layers. CreateLayer and InsertLayer refuse to work on
// a node without this flag.
void KFCurveNode::SetLayered(bool pOn)
{
    SetFlag(eLayered, pOn);
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->SetLayered(pOn);
}

// Channel −1 addresses the node itself and, with pChildren, its whole subtree. Any other number
// leaves this node's flag alone and addresses only that child; an absent child is skipped. Later
// layers are handled first, and each node visited sends its own notification.
void KFCurveNode::SetAnimated(bool pOn, bool pChildren, bool pLayers, int pChannel)
{
    if (pLayers && mNextLayer)
        mNextLayer->SetAnimated(pOn, pChildren, pLayers, pChannel);
    if (pChannel == -1) {
        SetFlag(eAnimated, pOn);
        if (pChildren)
            for (int i = 0; i < GetChildCount(); ++i)
                GetChild(i)->SetAnimated(pOn, pChildren, pLayers, -1);
    } else if (KFCurveNode *lChannel = GetChild(pChannel)) {
        lChannel->SetAnimated(pOn, pChildren, pLayers, -1);
    }
    NotifyChange(eEventAnimated);
}

// Covers each layer of the chain and, by recursion, the children of each with their own chains.
// The counts add up, so two locks need two unlocks. Layers linked between Lock and Unlock would be
// decremented without having been incremented.
void KFCurveNode::AddToLockCount(int pStep)
{
    for (KFCurveNode *lNode = this; lNode; lNode = lNode->mNextLayer) {
        lNode->mLockCount += pStep;
        for (int i = 0; i < lNode->GetChildCount(); ++i)
            lNode->GetChild(i)->AddToLockCount(pStep);
    }
}

void KFCurveNode::Lock()
{
    AddToLockCount(1);
}

void KFCurveNode::Unlock()
{
    AddToLockCount(-1);
}

namespace {

// A callback is identified by function and user data together, so the same function may be
// registered for several objects.
bool CurveNodeCallbackStillRegistered(const KFCurveNodeCallbackRecord &pRecord, KFCurveNodeCallback pCallback, void *pUserData)
{
    for (int i = 0; i < pRecord.mCallbacks.GetCount(); ++i)
        if (pRecord.mCallbacks[i] == pCallback && pRecord.mUserData[i] == pUserData)
            return true;
    return false;
}

} // namespace

void KFCurveNode::AddCallback(KFCurveNodeCallback pCallback, void *pUserData)
{
    if (!mCallbackRecord) {
        mCallbackRecord = KPqxNew<KFCurveNodeCallbackRecord>();
        if (!mCallbackRecord)
            return;
    }
    // The two arrays run in parallel: index i of one belongs to index i of the other, so additions
    // and removals must touch both.
    mCallbackRecord->mCallbacks.Add(pCallback);
    mCallbackRecord->mUserData.Add(pUserData);
}

void KFCurveNode::RemoveCallback(KFCurveNodeCallback pCallback, void *pUserData)
{
    KFCurveNodeCallbackRecord *lRecord = mCallbackRecord;
    if (!lRecord)
        return;
    // Searches from the end and removes one match, so a pair registered twice stays registered
    // once.
    for (int i = lRecord->mCallbacks.GetCount() - 1; i >= 0; --i) {
        if (lRecord->mCallbacks[i] == pCallback && lRecord->mUserData[i] == pUserData) {
            lRecord->mCallbacks.RemoveAt(i);
            lRecord->mUserData.RemoveAt(i);
            break;
        }
    }
    // While callbacks are being delivered the record is still in use further up the stack. An
    // emptied record is then left for DeliverCallbacks to delete.
    if (lRecord->mCallbacks.GetCount() == 0 && lRecord->mDeliveryDepth == 0) {
        KPqxDelete(lRecord);
        mCallbackRecord = nullptr;
    }
}

// Calls the callbacks from copies of the arrays, since a callback may add or remove entries. One
// added during delivery is not in the copy and waits for the next event. The depth count keeps the
// record alive through nested deliveries, and the outermost deletes it if it ended up empty.
void KFCurveNode::DeliverCallbacks(KFCurveNodeCallbackRecord *pRecord, bool pLastFirst)
{
    ++pRecord->mDeliveryDepth;
    // The callbacks as they stand now; one that an earlier callback removed is not called.
    const KPqxArray<KFCurveNodeCallback> lCallbacks = pRecord->mCallbacks;
    const KPqxArray<void *> lUserData = pRecord->mUserData;
    const int lCount = lCallbacks.GetCount();
    for (int k = 0; k < lCount; ++k) {
        const int i = pLastFirst ? lCount - 1 - k : k;
        if (CurveNodeCallbackStillRegistered(*pRecord, lCallbacks[i], lUserData[i]))
            lCallbacks[i](this, pRecord, lUserData[i]);
    }
    ClearPendingEvents();
    if (--pRecord->mDeliveryDepth == 0 && pRecord->mCallbacks.GetCount() == 0) {
        KPqxDelete(pRecord);
        mCallbackRecord = nullptr;
    }
}

void KFCurveNode::ClearPendingEvents()
{
    if (!mCallbackRecord)
        return;
    mCallbackRecord->mPendingEvents = 0;
    mCallbackRecord->mPendingCount = 0;
    mCallbackRecord->mPendingWord = 0;
}

// Without a callback record nothing is noted, not even in the change count. While disabled, events
// collect: flags 1 and 4 leave a pending word of 5 and a pending count of 2. When enabled, the
// callbacks run at once, last registered first.
void KFCurveNode::NotifyChange(uint32_t pEvents)
{
    KFCurveNodeCallbackRecord *lRecord = mCallbackRecord;
    if (!lRecord)
        return;
    lRecord->mPendingEvents |= pEvents;
    ++lRecord->mPendingCount;
    ++mChangeCount;
    if (!lRecord->mEnabled)
        return;
    DeliverCallbacks(lRecord, true);
}

void KFCurveNode::SetCallbackEnabled(bool pOn)
{
    KFCurveNodeCallbackRecord *lRecord = mCallbackRecord;
    if (!lRecord || bool(lRecord->mEnabled) == pOn)
        return;
    if (pOn && lRecord->mPendingCount > 0) {
        // Delivered while still disabled, so that changes the callbacks make stay pending.
        DeliverCallbacks(lRecord, false);
        // The delivery may have deleted the record if the callbacks removed themselves, so the
        // pointer is read again before use.
        lRecord = mCallbackRecord;
        if (!lRecord)
            return;
    }
    lRecord->mEnabled = pOn ? 1 : 0;
}

// A node without a record counts as enabled.
bool KFCurveNode::IsCallbackEnabled() const
{
    return !mCallbackRecord || mCallbackRecord->mEnabled != 0;
}

// Reads kCacheSize doubles, so the array must be at least that long even for a node with fewer
// channels.
void KFCurveNode::SetCacheValues(const double *pValues)
{
    for (int i = 0; i < kCacheSize; ++i)
        mCacheValues[i] = pValues[i];
}

} // namespace pqxsdk_2012_0
