#include "animation/KPqxAnimCurves.h"

#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/properties/KPqxPropertyRecords.h"
#include "scene/KPqxNode.h"
#include "system/KPqxChangeSignal.h"

#include <utility>

namespace pqxsdk_2012_0 {

KPqxAnimEvaluator::KPqxAnimEvaluator(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
{
    // The nodes of the evaluator's own manager lend it the room for their states.
    mCache.SetSlotManager(pManager);
    sLiveCount.fetch_add(1, std::memory_order_relaxed);
}

KPqxAnimEvaluator::~KPqxAnimEvaluator()
{
    sLiveCount.fetch_sub(1, std::memory_order_relaxed);
}

KPqxAnimStack *KPqxAnimEvaluator::GetContext() const
{
    // The stack taken from the scene, or the scene found without one, is looked at again only
    // once a connection may have changed: a stack the scene no longer lists (destroyed, say)
    // is given up, by its address alone, for the scene's first one.
    const uint64_t lSignal = KPqxGetChangeSignal();
    if ((!mContext || mContextFromScene) && mContextSignal != lSignal) {
        const KPqxScene *lScene = GetScene();
        bool lListed = false;
        const int lCount = mContext && lScene ? lScene->RootProperty.GetSrcObjectCount<KPqxAnimStack>() : 0;
        for (int i = 0; i < lCount && !lListed; ++i)
            lListed = lScene->RootProperty.GetSrcObject<KPqxAnimStack>(i) == mContext;
        if (!lListed) {
            // Taken as by `SetContext`: no stack was set, so nothing is reset. With no stack
            // anywhere the scene has none: a large scene is not searched.
            mContext = lScene && KPqxAnimStack::GetLiveCount() > 0
                           ? lScene->RootProperty.GetSrcObject<KPqxAnimStack>(0)
                           : nullptr;
            mContextFromScene = mContext != nullptr;
        }
        mContextSignal = lSignal;
    }
    return mContext;
}

void KPqxAnimEvaluator::SetContext(KPqxAnimStack *pStack)
{
    if (pStack == mContext)
        return;
    if (mContext)
        ResetCache();
    mContext = pStack;
    mContextFromScene = false;
    mContextSignal = 0;
}

KTime KPqxAnimEvaluator::ValidateTime(KTime pTime) const
{
    if (!mContext)
        return KTime(0);
    const KTimeSpan lSpan = mContext->GetLocalTimeSpan();
    if (pTime < lSpan.mStart)
        return lSpan.mStart;
    if (pTime > lSpan.mStop)
        return lSpan.mStop;
    return pTime;
}

KPqxAnimEvalStateCache *KPqxAnimEvaluator::SetCacheTime(KTime pTime)
{
    if (pTime != mCache.GetTime())
        mCache.SetTime(pTime);
    return &mCache;
}

bool KPqxAnimEvaluator::IsCurrent(KPqxNodeEvalState &pState, KPqxAnimEvalStateCache::NodeKey &pKey, KPqxNode &pNode,
                                  KTime pTime, int pPivotSet, bool pApplyTarget)
{
    if (pKey.mPivotSet != pPivotSet || pKey.mApplyTarget != pApplyTarget)
        return false;
    // While nothing changed anywhere since the state was last found current, it still is.
    const uint64_t lStamp = KPqxAnimEvalStateCache::Stamp();
    if (pKey.mStamp == lStamp)
        return true;
    // Otherwise it is current when the node and the states it was composed from are what they
    // were: each of those is brought up to date first (and found current once per change).
    if (pState.mChangeCount != pNode.KPqxObject::GetChangeCount(1))
        return false;
    if (KPqxNode *lParent = pNode.GetParent()) {
        const KPqxNodeEvalState *lParentState =
            DependencyState(lParent, pState.mParentIndexHint, pTime, pPivotSet, pApplyTarget);
        if (lParentState != pState.mParentState || !lParentState || lParentState->mVersion != pState.mParentVersion)
            return false;
    } else if (pState.mParentState) {
        return false;
    }
    if (pApplyTarget) {
        KPqxNode *lTarget = pNode.GetTarget();
        const KPqxNodeEvalState *lTargetState =
            lTarget ? DependencyState(lTarget, pState.mTargetIndexHint, pTime, pPivotSet, false) : nullptr;
        if (lTargetState != pState.mTargetState || (lTargetState && lTargetState->mVersion != pState.mTargetVersion))
            return false;
        KPqxNode *lUp = lTarget ? pNode.GetTargetUp() : nullptr;
        const KPqxNodeEvalState *lUpState =
            lUp ? DependencyState(lUp, pState.mUpNodeIndexHint, pTime, pPivotSet, false) : nullptr;
        if (lUpState != pState.mUpNodeState || (lUpState && lUpState->mVersion != pState.mUpNodeVersion))
            return false;
    }
    pKey.mStamp = lStamp;
    return true;
}

const KPqxNodeEvalState *KPqxAnimEvaluator::DependencyState(KPqxNode *pNode, int32_t &pHint, KTime pTime,
                                                            int pPivotSet, bool pApplyTarget)
{
    // A parent computed or found current earlier in a pass holds its state noted in its own
    // room: its note answers as the look-up by the hint would, with fewer reads.
    int lPosition;
    if (KPqxNodeEvalState *lKept = KeptInNode(pNode, pTime, pPivotSet, pApplyTarget, false, lPosition)) {
        KnownAt(lPosition);
        pHint = lPosition;
        return lKept;
    }
    int lHint = pHint;
    struct Depth
    {
        int &mDepth;
        explicit Depth(int &pDepth) : mDepth(++pDepth) {}
        ~Depth() { --mDepth; }
    } lDepth(mDependencyDepth);
    const KPqxNodeEvalState *lState = GetNodeEvaluationState(pNode, lHint, pTime, pPivotSet, pApplyTarget, false);
    pHint = lHint;
    return lState;
}

namespace {

/// The node's state when it answers as it stands: the entry the hint names (while no object
/// was made since the entry was found to be the node's) or the node's note names, clean, found
/// current at the change signal now and computed with the pivot set and target flag asked for.
/// No more is read than the node's note, the entry's key and dirty bit: the queries take it
/// in line, and anything else goes the whole way. Null otherwise, with nothing changed.
/// pNoteOf reads the node's note (its tag and position), which only the evaluator may.
template <typename NoteOf>
[[gnu::always_inline]] inline KPqxNodeEvalState *KeptState(KPqxAnimEvalStateCache &pCache, int pDependencyDepth,
                                                           KPqxNode *pNode, int &pHint, KTime pTime, int pPivotSet,
                                                           bool pApplyTarget, bool pForceEval, NoteOf pNoteOf)
{
    if (!pNode || pForceEval || pTime != pCache.GetTime())
        return nullptr;
    const int lCount = pCache.GetNodeEntryCount();
    const uint64_t lStamp = KPqxAnimEvalStateCache::Stamp();
    int lPosition = -1;
    if (pHint >= 0 && pHint < lCount) {
        const KPqxAnimEvalStateCache::NodeKey &lKey = pCache.KeyAt(pHint);
        if (lKey.mNode == pNode && lKey.mStamp == lStamp)
            lPosition = pHint;
    }
    const bool lByHint = lPosition >= 0;
    // Only a node with transform data is noted, and its note goes with the data: the tag
    // alone tells, without the line of the node that holds the data's address.
    if (!lByHint) {
        const auto [lTag, lNoted] = pNoteOf(pNode);
        if (lTag != pCache.GetTag() || lNoted < 0 || lNoted >= lCount || pCache.KeyAt(lNoted).mNode != pNode)
            return nullptr;
        lPosition = lNoted;
    }
    if (pCache.IsNodeDirty(lPosition))
        return nullptr;
    KPqxAnimEvalStateCache::NodeKey &lKey = pCache.KeyAt(lPosition);
    if (lKey.mBusy || lKey.mStamp != lStamp || lKey.mPivotSet != pPivotSet || lKey.mApplyTarget != pApplyTarget)
        return nullptr;
    pHint = lPosition;
    if (pDependencyDepth == 0)
        pCache.ReadAheadOfKept(lPosition, lByHint);
    return &pCache.StateAt(lPosition);
}

} // namespace

#define KPQX_NOTE_OF                                                                                                  \
    [](const KPqxNode *pNoted) { return std::pair<uint64_t, int>(pNoted->Note().mTag, pNoted->Note().mIndex); }

KPqxNodeEvalState *KPqxAnimEvaluator::GetNodeEvaluationState(KPqxNode *pNode, int &pHint, KTime pTime, int pPivotSet,
                                                             bool pApplyTarget, bool pForceEval)
{
    if (KPqxNodeEvalState *lKept =
            KeptState(mCache, mDependencyDepth, pNode, pHint, pTime, pPivotSet, pApplyTarget, pForceEval, KPQX_NOTE_OF))
        return lKept;
    return LookUpState(pNode, pHint, pTime, pPivotSet, pApplyTarget, pForceEval);
}

inline void KPqxAnimEvaluator::NoteKept(KPqxNode &pNode, int pPosition, KTime pTime, int pPivotSet, bool pApplyTarget)
{
    // Exactly what `KeptState` asks of a state, at the time now: while the cache's serial
    // stands, no entry was marked, none left its node and the time is the same; while the
    // signal stands, the key's signal is the signal now (it is written only with the signal
    // of the moment, and a computation drops the note first), as are the pivot set and the
    // target flag.
    // The key's note is written for a state in the cache's memory too.
    KPqxAnimEvalStateCache::NodeKey &lKey = mCache.KeyAt(pPosition);
    const uint64_t lSignal = KPqxGetChangeSignal();
    if (lKey.mNode != &pNode || lKey.mBusy || unsigned(pPivotSet) > 1u || lKey.mPivotSet != pPivotSet ||
        lKey.mApplyTarget != pApplyTarget || lKey.mStamp != lSignal + KPqxGetObjectSerialCount() ||
        pTime != mCache.GetTime() ||
        mCache.IsNodeDirty(pPosition))
        return;
    WriteKeptKey(lKey, pPivotSet, pApplyTarget);
    if (lKey.mInSlot)
        WriteKept(pNode, pPosition, pPivotSet, pApplyTarget, lSignal);
}

// In line in `LookUpState`, its one caller: a pass at a new time goes this way for every node.
[[gnu::always_inline]] inline KPqxNodeEvalState *KPqxAnimEvaluator::SteadyState(KPqxNode &pNode, int pPosition,
                                                                                 int &pHint, KTime pTime, int pPivotSet,
                                                                                 bool pApplyTarget)
{
    // The state out of date (a new time) with a record that answers for the signal, the page
    // layout, the context, the pivot set and the target flag: computed from the record, with
    // what `FindOrEvaluateState` notes of a computation. Anything else goes the whole way.
    KPqxAnimEvalStateCache::NodeKey &lKey = mCache.KeyAt(pPosition);
    if (!mCache.IsNodeDirty(pPosition) || lKey.mBusy)
        return nullptr;
    KPqxNodeEvalState &lState = mCache.StateAt(pPosition);
    KPqxNodeEvalState::Steady *lSteady = lState.mSteady.get();
    const uint64_t lSignal = KPqxGetChangeSignal();
    if (!lSteady || lSteady->mSignal != lSignal || lSteady->mLayout != KPqxGetPageLayout() ||
        lSteady->mPivotSet != pPivotSet || lSteady->mApplyTarget != pApplyTarget || pTime.Get() == KTime::kInfinite)
        return nullptr;
    // The context as `GetContext` gives it, without the call while it would look at nothing.
    const KPqxAnimStack *lStack = mContext && (!mContextFromScene || mContextSignal == lSignal) ? mContext : GetContext();
    if (lStack != lSteady->mStack)
        return nullptr;
    const uint64_t lStamp = lSignal + KPqxGetObjectSerialCount();
    pHint = pPosition;
    if (mDependencyDepth == 0)
        ReadAheadOfSteady(pPosition);
    // The parent as it stands when it is current (a pass in order reaches parents first);
    // otherwise computed as for any composition, with this state marked as under way against
    // a hierarchy looped back onto it.
    const KPqxNodeEvalState *lParentState = nullptr;
    bool lParentCurrent = true;
    if (KPqxNode *lParent = lSteady->mParent) {
        int lParentHint = lSteady->mParentHint;
        lParentState =
            KeptState(mCache, 1, lParent, lParentHint, pTime, pPivotSet, pApplyTarget, false, KPQX_NOTE_OF);
        lParentCurrent = lParentState != nullptr;
        if (lParentState) {
            if (lParentHint != lSteady->mParentHint)
                lSteady->mParentHint = lParentHint;
        } else {
            lKey.mBusy = true;
            lParentState = DependencyState(lParent, lState.mParentIndexHint, pTime, pPivotSet, pApplyTarget);
            lKey.mBusy = false;
            if (!lParentState || KPqxGetChangeSignal() != lSignal)
                return nullptr;
        }
    }
    if (!ComputeFromSteady(lState, pTime, lParentState, lParentCurrent))
        return nullptr;
    ++mNodeEvaluations;
    if (lKey.mStamp != lStamp) {
        lState.mChangeCount = pNode.KPqxObject::GetChangeCount(1);
        lKey.mStamp = lStamp;
    }
    lState.mParentState = lParentState;
    lState.mVersion = ++mStateVersions;
    lState.mParentVersion = lParentState ? lParentState->mVersion : 0;
    mCache.ClearNodeDirty(pPosition);
    NoteKept(pNode, pPosition, pTime, pPivotSet, pApplyTarget);
    return &lState;
}

KPqxNodeEvalState *KPqxAnimEvaluator::LookUpState(KPqxNode *pNode, int &pHint, KTime pTime, int pPivotSet,
                                                  bool pApplyTarget, bool pForceEval)
{
    if (pTime != mCache.GetTime())
        mCache.SetTime(pTime);
    // The entry found by the hint or the note, for the whole way to start from.
    int lPosition = -1;
    if (pNode) {
        const int lCount = mCache.GetNodeEntryCount();
        if (pHint >= 0 && pHint < lCount) {
            const KPqxAnimEvalStateCache::NodeKey &lKey = mCache.KeyAt(pHint);
            if (lKey.mNode == pNode && lKey.mStamp == KPqxAnimEvalStateCache::Stamp())
                lPosition = pHint;
        }
        if (lPosition < 0 && pNode->Note().mTag == mCache.GetTag() && pNode->Note().mIndex >= 0 &&
            pNode->Note().mIndex < lCount && mCache.KeyAt(pNode->Note().mIndex).mNode == pNode)
            lPosition = pNode->Note().mIndex;
        if (lPosition >= 0 && !pForceEval)
            if (KPqxNodeEvalState *lState =
                    SteadyState(*pNode, lPosition, pHint, pTime, pPivotSet, pApplyTarget))
                return lState;
    }
    return FindOrEvaluateState(pNode, pHint, pTime, pPivotSet, pApplyTarget, pForceEval, lPosition);
}

void KPqxAnimEvaluator::ReadAheadOfSteady(int pPosition)
{
    // In steps, as the cache's read-ahead does: the furthest entry brings in the line of its
    // state that holds the record's address; the next one the record's first lines and the
    // lines of the state the computation reads and writes; the nearest the lines the record
    // and the state name: the curves' counts, and the parent's transform. The states lie where
    // their nodes do, on no stride the hardware would follow. Addresses only: a record gone
    // stale (or one that no longer answers) costs wasted reads, nothing else.
    const bool lInOrder = pPosition == mSteadyLast + 1;
    mSteadyLast = pPosition;
    if (!lInOrder || pPosition + 3 * cSteadyAhead >= mCache.GetNodeEntryCount())
        return;
    // An entry that names no node has no state.
    if (const KPqxNodeEvalState *lFurthest = mCache.KeyAt(pPosition + 3 * cSteadyAhead).mState)
        __builtin_prefetch(&lFurthest->mSteady);
    if (const KPqxNodeEvalState *lFar = mCache.KeyAt(pPosition + 2 * cSteadyAhead).mState) {
        if (const char *lRecord = reinterpret_cast<const char *>(lFar->mSteady.get())) {
            __builtin_prefetch(lRecord);
            __builtin_prefetch(lRecord + 64);
            __builtin_prefetch(lRecord + 128);
        }
        __builtin_prefetch(&lFar->mLocalTranslation, 1);
        __builtin_prefetch(&lFar->mVersion, 1);
        __builtin_prefetch(&lFar->mParentVersion, 1);
        __builtin_prefetch(&lFar->mGlobalTransform[3], 1);
    }
    if (const KPqxNodeEvalState *lNear = mCache.KeyAt(pPosition + cSteadyAhead).mState) {
        // The objects named may be gone: their addresses are computed, nothing is called on them.
        if (const KPqxNodeEvalState *lParent = lNear->mParentState) {
            // Its 3x3 part's rows: 96 bytes, on at most three lines.
            const char *lTransform = reinterpret_cast<const char *>(&lParent->mGlobalTransform);
            __builtin_prefetch(lTransform);
            __builtin_prefetch(lTransform + 64);
            __builtin_prefetch(lTransform + 95);
        }
        if (const KPqxNodeEvalState::Steady *lRecord = lNear->mSteady.get()) {
            // The first channel's curve: its owner's line that holds it, and its counts.
            const KPqxNodeEvalState::Steady::Sampled &lChannel = lRecord->mSampled[0];
            if (const KPqxAnimCurveKFCurve *lOwner = lChannel.mKeyCurve)
                __builtin_prefetch(reinterpret_cast<const char *>(lOwner) + sizeof(KPqxAnimCurveKFCurve) - 1);
            const char *lKeys = reinterpret_cast<const char *>(lChannel.mMemo.mCurve);
            if (lKeys && mCurveCountsOffset >= 0) {
                // Side by side, mostly in one line.
                const char *lCounts = lKeys + mCurveCountsOffset, *lDrops = lKeys + mCurveDropsOffset;
                __builtin_prefetch(lCounts);
                if ((reinterpret_cast<uintptr_t>(lCounts) ^ reinterpret_cast<uintptr_t>(lDrops)) >= 64)
                    __builtin_prefetch(lDrops);
            }
        }
    }
}

KPqxNodeEvalState *KPqxAnimEvaluator::FindOrEvaluateState(KPqxNode *pNode, int &pHint, KTime pTime, int pPivotSet,
                                                          bool pApplyTarget, bool pForceEval, int pFound)
{
    bool lDirty = false;
    KPqxNodeEvalState *lState = nullptr;
    if (pFound >= 0) {
        // The node's entry, found as the cache's look-up would find it, with nothing to renew.
        pHint = pFound;
        lDirty = mCache.IsNodeDirty(pFound);
        lState = &mCache.StateAt(pFound);
    } else {
        lState = mCache.GetNodeEntry(pNode, pHint, lDirty);
    }
    if (!lState)
        return lState;
    const int lPosition = pHint;
    KPqxAnimEvalStateCache::NodeKey &lKey = mCache.KeyAt(lPosition);
    // A state asked for again while it is computed belongs to a hierarchy looped back onto
    // itself: it answers as it stands, which ends the loop.
    if (lKey.mBusy)
        return lState;
    // The caller's own queries, not those of the states composed with: a pass over the
    // entries in order is read ahead.
    if (mDependencyDepth == 0)
        mCache.ReadAhead(lPosition, pForceEval);
    lKey.mBusy = true;
    if (!lDirty && !pForceEval && IsCurrent(*lState, lKey, *pNode, pTime, pPivotSet, pApplyTarget)) {
        lKey.mBusy = false;
        NoteKept(*pNode, lPosition, pTime, pPivotSet, pApplyTarget);
        return lState;
    }
    // Computed from here on: no query takes it from its node's note or its key's meanwhile.
    lKey.mKept = 0;
    if (lKey.mInSlot)
        DropKept(*pNode);
    // The value records the computation reads and the state's lines it writes are asked for
    // together, rather than one after another as the computation reaches them (a prefetch of a
    // record that was let go meanwhile reads nothing). A state still current asks for none.
    // Read first: a change made while the state is computed leaves it to be checked again.
    const uint64_t lSignal = KPqxGetChangeSignal();
    const uint64_t lStamp = lSignal + KPqxGetObjectSerialCount();
    // A state whose record of what stands still answers reads neither the node's records nor
    // the parts a child composes with (its children take theirs from their own records).
    const KPqxNodeEvalState::Steady *lSteady = lState->mSteady.get();
    const bool lSteadyAnswers = lSteady && lSteady->mSignal == lSignal && !pForceEval;
    if (!lSteadyAnswers)
        for (const KPqxPropertyValue *lValue : pNode->mLocalValues)
            if (lValue) {
                // A record may reach into the next line, where its value then lies.
                __builtin_prefetch(lValue);
                __builtin_prefetch(reinterpret_cast<const char *>(lValue) + kPqxVectorValueRecordBytes - 1);
            }
    for (size_t lOffset = 0; lOffset < sizeof *lState; lOffset += 64)
        __builtin_prefetch(reinterpret_cast<const char *>(lState) + lOffset, 1);
    // The parts a child composes with, kept apart from the state since the last pass: the
    // child, next in a pass in order, reads them once this state is computed.
    if (const KPqxNodeEvalState::GlobalParts *lParts = lState->mGlobalParts.get(); lParts && !lSteadyAnswers)
        for (size_t lOffset = 0; lOffset < sizeof *lParts; lOffset += 64)
            __builtin_prefetch(reinterpret_cast<const char *>(lParts) + lOffset, 1);
    const uint64_t lFoundCurrentAt = lKey.mStamp;
    lState->mParentState = lState->mTargetState = lState->mUpNodeState = nullptr;
    ++mNodeEvaluations;
    mForcedEvaluation = pForceEval;
    EvaluateNodeTransform(*lState, *pNode, pTime, GetContext(), pPivotSet, pApplyTarget);
    lKey.mBusy = false;
    lKey.mPivotSet = pPivotSet;
    lKey.mApplyTarget = pApplyTarget;
    lKey.mStamp = lStamp;
    // The count noted when the state was last found current still stands while the stamp
    // has not moved since (every raise of a change count moves the signal): a pass at a new
    // time over an unchanged scene leaves the objects' counters unread.
    if (lFoundCurrentAt != KPqxAnimEvalStateCache::Stamp())
        lState->mChangeCount = pNode->KPqxObject::GetChangeCount(1);
    lState->mVersion = ++mStateVersions;
    auto lVersionOf = [](const KPqxNodeEvalState *pState) { return pState ? pState->mVersion : 0; };
    lState->mParentVersion = lVersionOf(lState->mParentState);
    lState->mTargetVersion = lVersionOf(lState->mTargetState);
    lState->mUpNodeVersion = lVersionOf(lState->mUpNodeState);
    mCache.ClearNodeDirty(lPosition);
    // What `NoteKept` asks, less what was just written: the key not under way, with the pivot
    // set, target flag and signal of this computation, and clean. A change made meanwhile, an
    // entry that left its node or another time leaves the note empty (it was dropped above).
    if (lKey.mNode == pNode && unsigned(pPivotSet) <= 1u && lSignal == KPqxGetChangeSignal() &&
        pTime == mCache.GetTime()) {
        WriteKeptKey(lKey, pPivotSet, pApplyTarget);
        if (lKey.mInSlot)
            WriteKept(*pNode, lPosition, pPivotSet, pApplyTarget, lSignal);
    }
    return lState;
}

namespace {

const KPqxNodeEvalState &NoNodeState()
{
    static const KPqxNodeEvalState cState;
    return cState;
}

} // namespace

#define KPQX_NODE_QUERY(Name, Type, Field)                                                                            \
    const Type &KPqxAnimEvaluator::Name##Whole(KPqxNode *pNode, KTime pTime, int pPivotSet, bool pApplyTarget,      \
                                               bool pForceEval)                                                      \
    {                                                                                                                \
        int lHint = -1;                                                                                              \
        const KPqxNodeEvalState *lState = nullptr;                                                                   \
        /* A node whose note another cache (or none) wrote has no entry found by the note: the look-up by */          \
        /* the note would find nothing, and the entry is found or made by the cache. */                              \
        if (pNode && pNode->Note().mTag != mCache.GetTag()) {                                                        \
            if (pTime != mCache.GetTime())                                                                           \
                mCache.SetTime(pTime);                                                                               \
            lState = FindOrEvaluateState(pNode, lHint, pTime, pPivotSet, pApplyTarget, pForceEval, -1);              \
        } else if (!(lState = KeptState(mCache, mDependencyDepth, pNode, lHint, pTime, pPivotSet, pApplyTarget,     \
                                        pForceEval, KPQX_NOTE_OF))) {                                                \
            lState = LookUpState(pNode, lHint, pTime, pPivotSet, pApplyTarget, pForceEval);                          \
        }                                                                                                            \
        if (lState)                                                                                                  \
            mCursor = lHint + 1;                                                                                     \
        return (lState ? *lState : NoNodeState()).Field;                                                             \
    }                                                                                                                \
    const Type &KPqxAnimEvaluator::Name##FastWhole(KPqxNode *pNode, int &pHint, KTime pTime, int pPivotSet,         \
                                                   bool pApplyTarget, bool pForceEval)                               \
    {                                                                                                                \
        if (const KPqxNodeEvalState *lKept =                                                                         \
                KeptState(mCache, mDependencyDepth, pNode, pHint, pTime, pPivotSet, pApplyTarget, pForceEval,        \
                          KPQX_NOTE_OF))                                                                             \
            return lKept->Field;                                                                                     \
        const KPqxNodeEvalState *lState = LookUpState(pNode, pHint, pTime, pPivotSet, pApplyTarget, pForceEval);    \
        return (lState ? *lState : NoNodeState()).Field;                                                             \
    }

KPQX_NODE_QUERY(GetNodeGlobalTransform, KPqxAffineMatrix, mGlobalTransform)
KPQX_NODE_QUERY(GetNodeLocalTranslation, KPqxVector4, mLocalTranslation)
KPQX_NODE_QUERY(GetNodeLocalRotation, KPqxVector4, mLocalRotation)
KPQX_NODE_QUERY(GetNodeLocalScaling, KPqxVector4, mLocalScaling)

#undef KPQX_NODE_QUERY
#undef KPQX_NOTE_OF

const KPqxAffineMatrix &KPqxAnimEvaluator::GetNodeLocalTransform(KPqxNode *pNode, KTime pTime, int pPivotSet,
                                                                 bool pApplyTarget, bool pForceEval)
{
    int lHint = -1;
    return GetNodeLocalTransformFast(pNode, lHint, pTime, pPivotSet, pApplyTarget, pForceEval);
}

const KPqxAffineMatrix &KPqxAnimEvaluator::GetNodeLocalTransformFast(KPqxNode *pNode, int &pHint, KTime pTime,
                                                                     int pPivotSet, bool pApplyTarget,
                                                                     bool pForceEval)
{
    // Composed from the global transform only when asked for.
    KPqxNodeEvalState *lState = GetNodeEvaluationState(pNode, pHint, pTime, pPivotSet, pApplyTarget, pForceEval);
    return lState ? LocalTransformOf(*lState) : NoNodeState().mGlobalTransform;
}

KPqxAnimCurveNode *KPqxAnimEvaluator::GetPropertyValue(const KPqxProperty &pProperty, KTime pTime, bool pForceEval)
{
    int lHint = -1;
    return GetPropertyValueFast(pProperty, lHint, pTime, pForceEval);
}

KPqxAnimCurveNode *KPqxAnimEvaluator::GetPropertyValueFast(const KPqxProperty &pProperty, int &pHint, KTime pTime,
                                                           bool pForceEval)
{
    KPqxScene *lScene = GetScene();
    if (!pProperty.IsValid() || !lScene)
        return nullptr;
    SetCacheTime(pTime);
    bool lDirty = false;
    KPqxAnimCurveNode *lHolder = mCache.GetPropertyEntry(&pProperty, pHint, lDirty, lScene);
    if (lHolder && (lDirty || pForceEval)) {
        EvaluatePropertyValue(*lHolder, pProperty, pTime, GetContext());
        mCache.ClearPropertyDirty(pHint);
    }
    return lHolder;
}

void KPqxAnimEvaluator::InvalidateNode(const KPqxNode *pNode)
{
    mCache.InvalidateNode(pNode);
}

void KPqxAnimEvaluator::InvalidateProperty(const KPqxProperty *pProperty)
{
    mCache.InvalidateProperty(pProperty);
}

void KPqxAnimEvaluator::ResetCache()
{
    ++mCacheResets;
    mCache.Reset(GetScene());
}

void KPqxAnimEvaluator::Destruct(bool pRecursive, bool pDependents)
{
    mCache.Reset(GetScene());
    mContext = nullptr;
    // A scene given this evaluator from outside its members gets no event when it ends.
    for (KPqxScene *lScene : std::exchange(mKeepingScenes, {}))
        lScene->mEvaluator = nullptr;
    KPqxObjectOf::Destruct(pRecursive, pDependents);
}

} // namespace pqxsdk_2012_0
