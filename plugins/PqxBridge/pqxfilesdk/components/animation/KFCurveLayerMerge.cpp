/*
 * Bakes a node's chain of animation layers into one curve per channel. MergeLayers drives it: a
 * smart merge of constant keys goes through MergeConstantLayers, while other merges evaluate the
 * chain, or solve one layer for a wanted result, at regular times. Smart mode adds the layers' own
 * key times and fills a sparse set of curves, which it can refine against the dense set. The
 * finished curves are detached, source layers are cleared or removed as the flags ask, and only
 * then do destination and target receive the result. The sample cap is shared by all calls.
 */
#include "animation/KFCurveLayerMerge.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveEulerContinuity.h"
#include "animation/KFCurveKeyAttribute.h"
#include "animation/KFCurveNode.h"
#include "animation/KFCurveTangentFunctions.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

// Atomic because it is process-wide state that one thread may set while another is merging.
std::atomic<int64_t> gLayerMergeSampleCap{10000000};

// A null list accepts every layer, an empty one accepts none. The search is linear, so the order
// of the ids does not matter here.
bool LayerMergeListed(const std::vector<int> *pLayerIds, int pLayerId)
{
    return !pLayerIds || std::find(pLayerIds->begin(), pLayerIds->end(), pLayerId) != pLayerIds->end();
}

/// The channel nodes of a node: its children, or the node itself for one curve.
std::vector<KFCurveNode *> LayerMergeChannels(KFCurveNode &pNode)
{
    // Children are added without looking at their curves, so callers have to test GetCurve. A node
    // with neither children nor a curve gives an empty list.
    std::vector<KFCurveNode *> lChannels;
    for (int i = 0; i < pNode.GetChildCount(); ++i)
        lChannels.push_back(pNode.GetChild(i));
    if (lChannels.empty() && pNode.GetCurve())
        lChannels.push_back(&pNode);
    return lChannels;
}

/// The number of samples start, start + period, … up to the first after stop; −1 above the cap.
int64_t LayerMergeSampleCount(KTime pStart, KTime pStop, KTime pPeriod)
{
    if (pStop < pStart)
        return 1;
    // Unsigned subtraction gives the true distance even where a signed one would overflow. For
    // start 0, stop 10 and period 4 the span is 10 and the steps are 2, so the count is 4: samples
    // 0, 4, 8 and 12. The period must be positive, which MergeLayers checks beforehand.
    const uint64_t lSpan = uint64_t(pStop.Get()) - uint64_t(pStart.Get());
    // The quotient first: adding to a span of the whole range would wrap.
    const uint64_t lSteps = lSpan / uint64_t(pPeriod.Get());
    const uint64_t lCap = uint64_t(GetLayerMergeSampleCap());
    // Testing lSteps against the cap first keeps lSteps + 2 from wrapping.
    return lSteps >= lCap || lSteps + 2 > lCap ? -1 : int64_t(lSteps + 2);
}

/// One step of 1/120 s, the spacing of the stepped merge's second keys and of refinement.
constexpr int64_t kLayerMergeStep = KTime::kTicksPerSecond / 120;

bool LayerMergeKeyAt(const KFCurve &pCurve, int64_t pTime, int &pOutIndex)
{
    // The number of earlier keys is also the index of the first key at or after the time. It can
    // equal the key count, hence the range test before the time is read. Only an exact match in
    // ticks counts as a key.
    pOutIndex = KFCurveCountKeysBefore(pCurve, pTime);
    return pOutIndex < pCurve.GetKeyCount() && pCurve.GetKeyTime(pOutIndex).Get() == pTime;
}

/// The composite value of the whole chain at the time.
void LayerMergeComposite(KFCurveNode &pNode, KTime pTime, const std::vector<int> *pLayerIds, std::vector<double> &pOut)
{
    // EvaluateLayerStack composes onto what the buffer already holds, so a value left from the
    // previous time would leak into this one without the reset.
    std::fill(pOut.begin(), pOut.end(), 0.0);
    pNode.GetNeutralValues(pOut.data());
    pNode.EvaluateLayerStack(pOut.data(), pTime, pLayerIds);
}

void LayerMergeAddConstantKey(KFCurve &pCurve, KTime pTime, float pValue, bool pNextValue)
{
    KFCurveKeyRecord lKey;
    lKey.Set(pTime, pValue, KFCurveKeyAttribute::eInterpolationConstant, 0, 0.0f, 0.0f, 0,
             KFCurveKeyAttribute::cUnsetWeight, KFCurveKeyAttribute::cUnsetWeight, 0.0f, 0.0f);
    int lIndex = -1;
    pCurve.AddKey(pTime, lKey, &lIndex);
    // On a constant key the eTangentAuto bit marks the next-value variant;
    // LayerMergeConstantLayers tests the same bit on the source keys.
    if (pNextValue && lIndex >= 0)
        pCurve.SetKeyConstantMode(lIndex, KFCurveKeyAttribute::eTangentAuto);
}

/// The exact merge of layers whose keys are all constant-interpolated: a key at every key time
/// of the chain holding the composite value there.
void LayerMergeConstantLayers(const std::vector<KFCurve *> &pResult, KFCurveNode &pSource, KTime pStart, KTime pStop)
{
    std::vector<double> lValue(size_t(std::max(pSource.ValueBufferSize(), 4)));
    std::vector<std::vector<KFCurveNode *>> lLayers;
    for (KFCurveNode *lLayer = &pSource; lLayer; lLayer = lLayer->GetNextLayer())
        lLayers.push_back(LayerMergeChannels(*lLayer));
    // Starting one tick early lets the search find a key that lies exactly on pStart. The lowest
    // time is left alone, as subtracting from it would go below the range.
    const int64_t lFrom = pStart.Get() == KTime::kMinusInfinite ? pStart.Get() : pStart.Get() - 1;
    KTime lVisit = pSource.GetNextKeyTime(KTime(lFrom), nullptr, true);
    // Getting back the time that was passed in is taken to mean that no later key exists.
    if (lVisit.Get() == lFrom)
        return;
    while (lVisit <= pStop) {
        const int64_t b = lVisit.Get();
        bool lSomeNext = false, lSomeStandard = false, lAllKeyed = true;
        for (const auto &lChannels : lLayers)
            for (KFCurveNode *lChannel : lChannels) {
                const KFCurve *lCurve = lChannel->GetCurve();
                int lIndex = 0;
                // A channel without a curve counts as not keyed, which also rules out the
                // next-value variant for this time.
                if (!lCurve || !LayerMergeKeyAt(*lCurve, b, lIndex)) {
                    lAllKeyed = false;
                    continue;
                }
                const bool lNext = (lCurve->GetKeyAttribute(lIndex)->mFlags & KFCurveKeyAttribute::eTangentAuto) != 0;
                (lNext ? lSomeNext : lSomeStandard) = true;
            }
        LayerMergeComposite(pSource, lVisit, nullptr, lValue);
        // A single next-value key can stand for the whole chain only if every channel of every
        // layer has a key here and all of them are of that variant. One standard key or one
        // unkeyed channel is enough to make it a mixed time.
        const bool lNextVariant = !lSomeStandard && lSomeNext && lAllKeyed;
        for (size_t c = 0; c < pResult.size(); ++c)
            LayerMergeAddConstantKey(*pResult[c], lVisit, float(lValue[c]), lNextVariant);
        // The bound keeps b + kLayerMergeStep from running past the largest time.
        if (!lNextVariant && lSomeNext && b <= KTime::kInfinite - kLayerMergeStep) {
            // Mixed variants: the value one step later holds where the next-value keys switch.
            LayerMergeComposite(pSource, KTime(b + kLayerMergeStep), nullptr, lValue);
            for (size_t c = 0; c < pResult.size(); ++c)
                LayerMergeAddConstantKey(*pResult[c], KTime(b + kLayerMergeStep), float(lValue[c]), false);
        }
        if (b > KTime::kInfinite - kLayerMergeStep)
            return;
        const KTime lNext = pSource.GetNextKeyTime(KTime(b + kLayerMergeStep), nullptr, true);
        if (lNext.Get() == b + kLayerMergeStep)
            return;
        lVisit = lNext;
    }
}

/// Inserts keys into the sparse curve where it strays from the dense one between ta and tb.
void LayerMergeRefine(KFCurve &pSparse, KFCurve &pDense, int64_t pFrom, int64_t pTo,
                      const KFCurveLayerMergeOptions &pOptions)
{
    // Fewer than two subdivisions leave no interior point to test.
    const int n = pOptions.mSubdivisions;
    if (n < 2)
        return;
    // Each recursion works on a shorter stretch, and this limit ends it once the pieces are no
    // longer than one step.
    const int64_t lSub = (pTo - pFrom) / n;
    if (lSub <= kLayerMergeStep)
        return;
    // With four subdivisions over 0 to 1000 the curves are compared at 250, 500 and 750. If they
    // differ too much at 500, a key is set there and 250 to 500 is refined. If they differ at 750,
    // both 500 to 750 and the last piece up to 1000 are refined.
    for (int k = 1; k < n; ++k) {
        const int64_t t = pFrom + k * lSub;
        const float a = pSparse.Evaluate(KTime(t)), b = pDense.Evaluate(KTime(t));
        if (std::fabs(double(a) - double(b)) <= pOptions.mRefineTolerance)
            continue;
        // The new key takes the dense curve's value, so the sparse curve is pinned to it at this
        // time before the pieces beside it are examined.
        SetKeyValueAndMatchTangents(KTime(t), b, &pSparse, &pDense, pOptions.mMatchInsertedTangents != 0,
                                    pOptions.mStep, pOptions.mTangentTolerance);
        LayerMergeRefine(pSparse, pDense, t - lSub, t, pOptions);
        if (k == n - 1)
            LayerMergeRefine(pSparse, pDense, t, pTo, pOptions);
    }
}

/// The key times of the followed layer curves (layers of up to four channels) in [from, to],
/// with the channels keyed at each.
std::vector<int64_t> LayerMergeKeyTimes(KFCurveNode &pNode, const std::vector<int> *pLayerIds, int64_t pFrom,
                                        int64_t pTo)
{
    std::vector<int64_t> lTimes;
    for (KFCurveNode *lLayer = &pNode; lLayer; lLayer = lLayer->GetNextLayer()) {
        if (!LayerMergeListed(pLayerIds, lLayer->GetLayerId()))
            continue;
        const std::vector<KFCurveNode *> lChannels = LayerMergeChannels(*lLayer);
        if (lChannels.size() > 4)
            continue;
        for (KFCurveNode *lChannel : lChannels)
            for (int i = 0; lChannel->GetCurve() && i < lChannel->GetCurve()->GetKeyCount(); ++i) {
                const int64_t t = lChannel->GetCurve()->GetKeyTime(i).Get();
                if (t >= pFrom && t <= pTo)
                    lTimes.push_back(t);
            }
    }
    // MergeLayers runs a binary search over this list, so it has to be sorted; times shared by
    // several channels or layers are kept once.
    std::sort(lTimes.begin(), lTimes.end());
    lTimes.erase(std::unique(lTimes.begin(), lTimes.end()), lTimes.end());
    return lTimes;
}

/// Whether channel c of some followed layer has a key at the time.
bool LayerMergeChannelKeyed(KFCurveNode &pNode, const std::vector<int> *pLayerIds, size_t pChannel, int64_t pTime)
{
    // The filters match those of LayerMergeKeyTimes: listed layers with at most four channels. A
    // time from that list is therefore keyed in at least one channel, and only the keyed channels
    // get a sparse key.
    for (KFCurveNode *lLayer = &pNode; lLayer; lLayer = lLayer->GetNextLayer()) {
        if (!LayerMergeListed(pLayerIds, lLayer->GetLayerId()))
            continue;
        const std::vector<KFCurveNode *> lChannels = LayerMergeChannels(*lLayer);
        int lIndex = 0;
        if (lChannels.size() <= 4 && pChannel < lChannels.size() && lChannels[pChannel]->GetCurve() &&
            LayerMergeKeyAt(*lChannels[pChannel]->GetCurve(), pTime, lIndex))
            return true;
    }
    return false;
}

} // namespace

// This node's channel curves receive the keys, while pSource is the chain that is read. That all
// source keys are constant is not checked here; MergeLayers establishes it before calling.
void KFCurveNode::MergeConstantLayers(KFCurveNode *pSource, KTime pStart, KTime pStop)
{
    if (!pSource)
        return;
    std::vector<KFCurve *> lCurves;
    for (KFCurveNode *lChannel : LayerMergeChannels(*this))
        if (lChannel->GetCurve())
            lCurves.push_back(lChannel->GetCurve());
    LayerMergeConstantLayers(lCurves, *pSource, pStart, pStop);
}

void InitLayerMergeOptions(KFCurveLayerMergeOptions &pOptions)
{
    pOptions = KFCurveLayerMergeOptions();
}

void InitLayerMergeSettings(KFCurveLayerMergeSettings &pSettings)
{
    pSettings = KFCurveLayerMergeSettings();
}

int64_t GetLayerMergeSampleCap()
{
    return gLayerMergeSampleCap.load();
}

void SetLayerMergeSampleCap(int64_t pCap)
{
    // The upper bound also limits how much MergeLayers reserves for its sample times. With a cap
    // of 1 only a merge whose stop lies before its start gets through, since any other needs at
    // least two samples.
    gLayerMergeSampleCap = std::clamp<int64_t>(pCap, 1, int64_t(1) << 30);
}

// Splits the listed layers around the target, which itself goes into neither list. For layers 0,
// 1, 2, 3 and target 2, below is {0, 1} and above is {3}. If the target is absent, the first
// higher id marks the boundary instead.
void PartitionLayers(KFCurveNode *pNode, const std::vector<int> *pLayerIds, int pTargetId,
                     std::vector<KFCurveNode *> &pOutBelow, std::vector<KFCurveNode *> &pOutAbove)
{
    pOutBelow.clear();
    pOutAbove.clear();
    bool lPastTarget = false;
    for (KFCurveNode *lNode = pNode; lNode; lNode = lNode->GetNextLayer()) {
        if (!LayerMergeListed(pLayerIds, lNode->GetLayerId()))
            continue;
        const int lId = lNode->GetLayerId();
        // Once the target's place is passed, another layer with id 0 ends the walk.
        if (lPastTarget && lId == 0)
            break;
        if (!lPastTarget && lId < pTargetId) {
            pOutBelow.push_back(lNode);
        } else if (lId == pTargetId) {
            lPastTarget = true;
        } else {
            lPastTarget = true;
            pOutAbove.push_back(lNode);
        }
    }
}

// Returns the merged curves that neither the destination nor the target has taken over, so an
// empty list can mean success as well as failure. A period that is not positive, too many samples,
// a node without channels or a failed clone all return before any layer is changed.
std::vector<KFCurve *> MergeLayers(KFCurveNode *pNode, const std::vector<int> *pLayerIds, int pTargetId,
                                   uint32_t pFlags, KTime pStart, KTime pStop, KTime pPeriod,
                                   KFCurveNode *pDestination, KFCurveNode *pWanted, bool pApplyTimeWarp,
                                   const KFCurveLayerMergeOptions *pOptions)
{
    std::vector<KFCurve *> lMerged;
    if (!pNode || pPeriod.Get() <= 0)
        return lMerged;
    const int64_t lSamples = LayerMergeSampleCount(pStart, pStop, pPeriod);
    if (lSamples < 0)
        return lMerged;
    const std::vector<KFCurveNode *> lChannels = LayerMergeChannels(*pNode);
    if (lChannels.empty())
        return lMerged;
    // pOptions may be null, so it is dereferenced only where lSmart holds.
    const bool lSmart = pOptions && pOptions->mSmart;
    KFCurveNode *lTarget = pNode->FindLayer(pTargetId);

    // The dense result, and in smart mode the sparse one: empty copies of the node.
    KFCurveNode *lDense = pNode->Clone(false, false, true, pNode->GetLayerId());
    KFCurveNode *lSparse = lSmart ? pNode->Clone(false, false, true, pNode->GetLayerId()) : nullptr;
    const std::vector<KFCurveNode *> lDenseChannels = lDense ? LayerMergeChannels(*lDense) : std::vector<KFCurveNode *>();
    const std::vector<KFCurveNode *> lSparseChannels =
        lSparse ? LayerMergeChannels(*lSparse) : std::vector<KFCurveNode *>();
    const auto lCurvesOf = [](const std::vector<KFCurveNode *> &pNodes) {
        std::vector<KFCurve *> lCurves;
        for (KFCurveNode *lNode : pNodes)
            lCurves.push_back(lNode->GetCurve());
        return lCurves;
    };
    const std::vector<KFCurve *> lDenseCurves = lCurvesOf(lDenseChannels);
    const std::vector<KFCurve *> lSparseCurves = lCurvesOf(lSparseChannels);
    // The loops below index these curves by channel without testing for null, so each channel must
    // have one before work starts.
    const bool lBuilt = lDense && lDenseCurves.size() == lChannels.size() &&
                        std::find(lDenseCurves.begin(), lDenseCurves.end(), nullptr) == lDenseCurves.end() &&
                        (!lSmart || (lSparse && lSparseCurves.size() == lChannels.size() &&
                                     std::find(lSparseCurves.begin(), lSparseCurves.end(), nullptr) ==
                                         lSparseCurves.end()));
    if (!lBuilt) {
        KFCurveNodeDestroy(lDense);
        KFCurveNodeDestroy(lSparse);
        return lMerged;
    }

    // An id list rules out the stepped merge, because that path composes the whole chain.
    const bool lStepped = lSmart && !pLayerIds &&
                          pNode->HasOnlyInterpolation(KFCurveKeyAttribute::eInterpolationConstant, !pWanted);
    if (lStepped) {
        lDense->MergeConstantLayers(pNode, pStart, pStop);
    } else {
        std::vector<KFCurveNode *> lBelow, lAbove;
        if (pWanted)
            PartitionLayers(pNode, pLayerIds, pTargetId, lBelow, lAbove);
        const size_t lSize = size_t(std::max(pNode->ValueBufferSize(), 4));
        const size_t lWantedSize = pWanted ? size_t(std::max(pWanted->ValueBufferSize(), 4)) : 0;
        std::vector<double> lValue(lSize), lPrevious(lSize), lWantedValue(lWantedSize);
        const bool lEuler = pNode->GetLayerType() == KFCurveNode::eLayerRotation && lChannels.size() == 3;
        // If the target layer does not exist, the node itself lends its type and rotation order to
        // the solve.
        const KFCurveNode *lSolver = lTarget ? lTarget : pNode;

        // The regular samples: start, start + period, … up to the first after stop, none
        // beyond the 64-bit range.
        std::vector<int64_t> lTimes;
        lTimes.reserve(size_t(lSamples));
        for (int64_t t = pStart.Get();;) {
            lTimes.push_back(t);
            if (t > pStop.Get() || t > KTime::kInfinite - pPeriod.Get())
                break;
            t += pPeriod.Get();
        }
        // Smart mode: the key times of the layers and a step around each, within the samples.
        std::vector<int64_t> lKeyTimes;
        if (lSmart) {
            // At least one tick, so that the neighbours of a key never coincide with it.
            const int64_t lStep = std::max<int64_t>(pOptions->mStep.Get(), 1);
            lKeyTimes = LayerMergeKeyTimes(*pNode, pLayerIds, lTimes.front(), lTimes.back());
            // The search needs the regular times alone and in order, while lTimes grows during the
            // loop; hence the copy.
            const std::vector<int64_t> lRegular = lTimes;
            for (int64_t K : lKeyTimes) {
                // With regular times 0, 10, 20 and a step of 3, a key at 13 adds 13, 10 and 16. A
                // key at 18 adds 18, 15 and 20, because the later neighbour stops at the next
                // regular sample. A key at 2 gets no earlier neighbour, as that would fall before
                // the first sample.
                const auto lNextRegular = std::upper_bound(lRegular.begin(), lRegular.end(), K);
                const int64_t lCap = lNextRegular == lRegular.end() ? lRegular.back() : *lNextRegular;
                lTimes.push_back(K);
                if (K - lRegular.front() >= lStep)
                    lTimes.push_back(K - lStep);
                lTimes.push_back(lCap - K > lStep ? K + lStep : lCap);
            }
            // Ascending order makes lPrevious the value of the sample just before, which the Euler
            // continuity depends on.
            std::sort(lTimes.begin(), lTimes.end());
            lTimes.erase(std::unique(lTimes.begin(), lTimes.end()), lTimes.end());
        }

        bool lFirst = true;
        for (int64_t lTime : lTimes) {
            KTime lEvaluation(lTime);
            // The warp changes where the layers are read, not where the key goes. If it gives 3
            // for the sample at 2 seconds, the values come from 3 seconds and are stored at 2.
            if (pApplyTimeWarp && pNode->GetTimeWarp()) {
                std::vector<double> lWarp(size_t(std::max(pNode->GetTimeWarp()->ValueBufferSize(), 4)), 0.0);
                pNode->GetTimeWarp()->Evaluate(lWarp.data(), KTime(lTime));
                lEvaluation.SetSeconds(lWarp[0]);
            }
            if (pWanted) {
                pWanted->Evaluate(lWantedValue.data(), lEvaluation);
                lSolver->SolveLayerValue(lValue.data(), lWantedValue.data(), lEvaluation, lBelow, lAbove,
                                         lFirst ? nullptr : lPrevious.data());
            } else {
                LayerMergeComposite(*pNode, lEvaluation, pLayerIds, lValue);
                // Only the direct merge needs this step here; SolveLayerValue does its own from
                // the previous values it is given.
                if (lEuler && !lFirst)
                    KFCurveClosestEquivalentEulerByOrder(pNode->GetRotationOrder(), lValue.data(), lValue.data(),
                                                         lPrevious.data());
            }
            for (size_t c = 0; c < lDenseCurves.size(); ++c)
                lDenseCurves[c]->AppendKeyFast(KTime(lTime), float(lValue[c]));
            // The sparse curves get the same values as the dense ones, but only at the layers' key
            // times.
            if (lSmart && std::binary_search(lKeyTimes.begin(), lKeyTimes.end(), lTime))
                for (size_t c = 0; c < lSparseCurves.size(); ++c)
                    if (LayerMergeChannelKeyed(*pNode, pLayerIds, c, lTime))
                        lSparseCurves[c]->AppendKeyFast(KTime(lTime), float(lValue[c]));
            lPrevious = lValue;
            lFirst = false;
        }
        if (lSmart) {
            // Tangents are matched before refining because the refinement compares evaluated
            // curves; with tangents still unmatched it would judge a shape that is about to
            // change.
            if (pOptions->mMatchTangents)
                MatchNodeTangents(lSparse, lDense, pOptions->mStep, pOptions->mTangentTolerance);
            if (pOptions->mRefine)
                for (size_t c = 0; c < lSparseCurves.size(); ++c) {
                    // The times are copied first, since refining inserts keys into this curve and
                    // shifts its indices.
                    std::vector<int64_t> lKeys;
                    for (int i = 0; i < lSparseCurves[c]->GetKeyCount(); ++i)
                        lKeys.push_back(lSparseCurves[c]->GetKeyTime(i).Get());
                    for (size_t i = 1; i < lKeys.size(); ++i)
                        LayerMergeRefine(*lSparseCurves[c], *lDenseCurves[c], lKeys[i - 1], lKeys[i], *pOptions);
                }
        }
    }

    // The merged curves leave their result node, which goes.
    const bool lTakeSparse = lSmart && !lStepped && !pOptions->mDenseResult;
    const std::vector<KFCurveNode *> &lFrom = lTakeSparse ? lSparseChannels : lDenseChannels;
    // Detaching has to come before the nodes are destroyed, so that the curves outlive them.
    for (KFCurveNode *lChannel : lFrom)
        lMerged.push_back(lChannel->SetCurve(nullptr));
    KFCurveNodeDestroy(lDense);
    KFCurveNodeDestroy(lSparse);

    // The merged layers: the listed ones, or every layer but the target when it takes the result.
    const bool lTargetTakes = (pFlags & (eLayerMergeReplaceSpan | eLayerMergeReplaceCurves)) != 0;
    // Clearing comes before the target is written, or it would delete the new keys. When both
    // flags are set, clearing the span takes precedence over removing layers.
    if (pFlags & eLayerMergeClearSpan) {
        for (KFCurveNode *lLayer = pNode; lLayer; lLayer = lLayer->GetNextLayer()) {
            const bool lMergedLayer = pLayerIds ? LayerMergeListed(pLayerIds, lLayer->GetLayerId())
                                                : !(lTargetTakes && lLayer->GetLayerId() == pTargetId);
            if (!lMergedLayer)
                continue;
            for (KFCurveNode *lChannel : LayerMergeChannels(*lLayer))
                if (KFCurve *lCurve = lChannel->GetCurve())
                    lCurve->RemoveKeysInTimeRange(pStart, pStop, true);
        }
    } else if ((pFlags & eLayerMergeRemoveLayers) && pLayerIds) {
        for (int lId : *pLayerIds) {
            if ((pFlags & eLayerMergeReplaceSpan) && lId == pTargetId)
                continue;
            // Layer 0 is kept in the chain and only loses its keys.
            if (lId != 0) {
                pNode->RemoveLayer(lId, true);
                continue;
            }
            for (KFCurveNode *lChannel : LayerMergeChannels(*pNode))
                if (KFCurve *lCurve = lChannel->GetCurve())
                    lCurve->ClearKeys();
        }
        // The removal above may have dropped the target, so the earlier pointer cannot be relied
        // on. If it is gone, the target steps below are skipped.
        lTarget = pNode->FindLayer(pTargetId);
    }

    if (pDestination) {
        const std::vector<KFCurveNode *> lInto = LayerMergeChannels(*pDestination);
        for (size_t c = 0; c < lMerged.size(); ++c) {
            if (c < lInto.size()) {
                lInto[c]->SetCurve(lMerged[c], true);
                // The null entry records that the destination now holds this curve; the steps
                // below then read it from there.
                lMerged[c] = nullptr;
            }
        }
    }
    if (lTarget && (pFlags & eLayerMergeReplaceSpan)) {
        // The node's span replacement reads a tree of the target's shape.
        KFCurveNode *lResult = lTarget->Clone(false, false, true, lTarget->GetLayerId());
        if (lResult) {
            const std::vector<KFCurveNode *> lResultChannels = LayerMergeChannels(*lResult);
            const std::vector<KFCurveNode *> lDestChannels =
                pDestination ? LayerMergeChannels(*pDestination) : std::vector<KFCurveNode *>();
            for (size_t c = 0; c < lResultChannels.size() && c < lMerged.size(); ++c) {
                // The span replacement only copies, so merged curves without a destination stay in
                // the returned list.
                const KFCurve *lFrom = lMerged[c] ? lMerged[c] : lDestChannels[c]->GetCurve();
                if (lResultChannels[c]->GetCurve() && lFrom)
                    lResultChannels[c]->GetCurve()->CopyFrom(*lFrom, true);
            }
            lTarget->Replace(lResult, pStart, pStop, true, false);
            KFCurveNodeDestroy(lResult);
        }
    } else if (lTarget && (pFlags & eLayerMergeReplaceCurves)) {
        const std::vector<KFCurveNode *> lInto = LayerMergeChannels(*lTarget);
        const std::vector<KFCurveNode *> lDestChannels =
            pDestination ? LayerMergeChannels(*pDestination) : std::vector<KFCurveNode *>();
        for (size_t c = 0; c < lInto.size() && c < lMerged.size(); ++c) {
            KFCurve *lCurve = lMerged[c];
            // Two nodes must not hold the same curve. If no copy can be created, the target keeps
            // its old curve for this channel.
            if (!lCurve) {
                // The destination took this one: the target gets a copy.
                lCurve = KFCurve::Create();
                if (!lCurve)
                    continue;
                lCurve->CopyFrom(*lDestChannels[c]->GetCurve(), true);
            }
            // Colour and user tag belong to the target's channel, so they are carried over before
            // SetCurve replaces the old curve.
            if (const KFCurve *lOld = lInto[c]->GetCurve()) {
                float lColor[3];
                lOld->GetColor(lColor);
                lCurve->SetColor(lColor);
                lCurve->SetUserTag(lOld->GetUserTag());
            }
            lInto[c]->SetCurve(lCurve, true);
            lMerged[c] = nullptr;
        }
    }
    // After the gaps are closed, an index in the returned list need not be the channel number any
    // more.
    lMerged.erase(std::remove(lMerged.begin(), lMerged.end(), nullptr), lMerged.end());
    return lMerged;
}

} // namespace pqxsdk_2012_0
