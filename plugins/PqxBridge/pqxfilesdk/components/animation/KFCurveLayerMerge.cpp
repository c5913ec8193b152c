#include "animation/KFCurveLayerMerge.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveEulerContinuity.h"
#include "animation/KFCurveNode.h"

#include <algorithm>
#include <atomic>

namespace pqxsdk_2012_0 {

namespace {

std::atomic<int64_t> gLayerMergeSampleCap{10000000};

bool LayerMergeListed(const std::vector<int> *pLayerIds, int pLayerId)
{
    return !pLayerIds || std::find(pLayerIds->begin(), pLayerIds->end(), pLayerId) != pLayerIds->end();
}

/// The channel nodes of a node: its children, or the node itself for one curve.
std::vector<KFCurveNode *> LayerMergeChannels(KFCurveNode &pNode)
{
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
    const uint64_t lSpan = uint64_t(pStop.Get()) - uint64_t(pStart.Get());
    // The quotient first: adding to a span of the whole range would wrap.
    const uint64_t lSteps = lSpan / uint64_t(pPeriod.Get());
    const uint64_t lCap = uint64_t(GetLayerMergeSampleCap());
    return lSteps >= lCap || lSteps + 2 > lCap ? -1 : int64_t(lSteps + 2);
}

} // namespace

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
    gLayerMergeSampleCap = std::clamp<int64_t>(pCap, 1, int64_t(1) << 30);
}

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

std::vector<KFCurve *> MergeLayers(KFCurveNode *pNode, const std::vector<int> *pLayerIds, int pTargetId,
                                   uint32_t pFlags, KTime pStart, KTime pStop, KTime pPeriod,
                                   KFCurveNode *pDestination, KFCurveNode *pWanted, bool pApplyTimeWarp,
                                   const KFCurveLayerMergeOptions *)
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
    for (size_t i = 0; i < lChannels.size(); ++i)
        lMerged.push_back(KFCurve::Create());
    if (std::find(lMerged.begin(), lMerged.end(), nullptr) != lMerged.end()) {
        for (KFCurve *lCurve : lMerged)
            KFCurve::Destroy(lCurve);
        return {};
    }

    std::vector<KFCurveNode *> lBelow, lAbove;
    KFCurveNode *lTarget = pNode->FindLayer(pTargetId);
    if (pWanted)
        PartitionLayers(pNode, pLayerIds, pTargetId, lBelow, lAbove);
    const size_t lSize = size_t(std::max(pNode->ValueBufferSize(), 4));
    const size_t lWantedSize = pWanted ? size_t(std::max(pWanted->ValueBufferSize(), 4)) : 0;
    std::vector<double> lValue(lSize), lPrevious(lSize), lWantedValue(lWantedSize);
    const bool lEuler = pNode->GetLayerType() == KFCurveNode::eLayerRotation && lChannels.size() == 3;
    const KFCurveNode *lSolver = lTarget ? lTarget : pNode;

    int64_t lTime = pStart.Get();
    for (int64_t k = 0; k < lSamples; ++k) {
        KTime lEvaluation(lTime);
        if (pApplyTimeWarp && pNode->GetTimeWarp()) {
            double lWarp[4] = {};
            pNode->GetTimeWarp()->Evaluate(lWarp, KTime(lTime));
            lEvaluation.SetSeconds(lWarp[0]);
        }
        if (pWanted) {
            pWanted->Evaluate(lWantedValue.data(), lEvaluation);
            lSolver->SolveLayerValue(lValue.data(), lWantedValue.data(), lEvaluation, lBelow, lAbove,
                                     k > 0 ? lPrevious.data() : nullptr);
        } else {
            std::fill(lValue.begin(), lValue.end(), 0.0);
            pNode->GetNeutralValues(lValue.data());
            pNode->EvaluateLayerStack(lValue.data(), lEvaluation, pLayerIds);
            if (lEuler && k > 0)
                KFCurveClosestEquivalentEulerByOrder(pNode->GetRotationOrder(), lValue.data(), lValue.data(),
                                                     lPrevious.data());
        }
        for (size_t c = 0; c < lMerged.size(); ++c)
            lMerged[c]->AppendKeyFast(KTime(lTime), float(lValue[c]));
        lPrevious = lValue;
        // The last sample is the first after stop; none lies beyond the 64-bit range.
        if (lTime > pStop.Get() || lTime > KTime::kInfinite - pPeriod.Get())
            break;
        lTime += pPeriod.Get();
    }

    // The merged layers: the listed ones, or every layer but the target when it takes the result.
    const bool lTargetTakes = (pFlags & (eLayerMergeReplaceSpan | eLayerMergeReplaceCurves)) != 0;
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
            if (lId != 0) {
                pNode->RemoveLayer(lId, true);
                continue;
            }
            for (KFCurveNode *lChannel : LayerMergeChannels(*pNode))
                if (KFCurve *lCurve = lChannel->GetCurve())
                    lCurve->ClearKeys();
        }
        lTarget = pNode->FindLayer(pTargetId);
    }

    if (pDestination) {
        const std::vector<KFCurveNode *> lInto = LayerMergeChannels(*pDestination);
        for (size_t c = 0; c < lMerged.size(); ++c) {
            if (c < lInto.size()) {
                lInto[c]->SetCurve(lMerged[c], true);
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
            if (!lCurve) {
                // The destination took this one: the target gets a copy.
                lCurve = KFCurve::Create();
                if (!lCurve)
                    continue;
                lCurve->CopyFrom(*lDestChannels[c]->GetCurve(), true);
            }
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
    lMerged.erase(std::remove(lMerged.begin(), lMerged.end(), nullptr), lMerged.end());
    return lMerged;
}

} // namespace pqxsdk_2012_0
