/*
 * Holds a wanted value for a curve node, spreads it into one layer's curves and turns it into
 * keys. SetCandidate keeps the value and its warped time in the base node's cache;
 * ApplyCandidateToLayer later converts it to what the chosen layer must carry and hands it to
 * SetCandidateOnLayer, which leaves a candidate on each curve. KeyCandidate takes the same path,
 * adds keys from those candidates and then resets the caches, so a candidate has to be set before
 * it and is used up by it. The candidate state and cache state decide which source the value is
 * read from.
 */
#include "animation/KFCurve.h"
#include "animation/KFCurveEulerContinuity.h"
#include "animation/KFCurveNode.h"
#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxQuaternion.h"

#include <algorithm>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The quaternion (x, y, z, w) of Euler angles in degrees (X, Y, Z).
void CandidateAnglesToQuaternion(const double *pAngles, double *pOut)
{
    KPqxMatrix lMatrix;
    KPqxMatrix::SetEulerXYZ(lMatrix, pAngles[0], pAngles[1], pAngles[2]);
    KPqxQuaternion lQuaternion;
    lQuaternion.SetFromMatrix(lMatrix);
    for (int i = 0; i < 4; ++i)
        pOut[i] = lQuaternion[i];
}

/// The time the curves are read at: the warp's first value in seconds, when there is one.
KTime CandidateWarpedTime(KFCurveNode *pWarp, KTime pTime)
{
    if (!pWarp)
        return pTime;
    // The warp writes as many values as its own tree yields, so the buffer follows its size,
    // although only the first one is used.
    std::vector<double> lValue(size_t(std::max(pWarp->ValueBufferSize(), 4)), 0.0);
    pWarp->Evaluate(lValue.data(), pTime);
    KTime lWarped;
    lWarped.SetSeconds(lValue[0]);
    return lWarped;
}

bool CandidateIsQuaternion(const KFCurveNode &pNode)
{
    // Both tests matter: SetCandidate writes to children 0 to 3 of such a node without checking
    // that they exist.
    return pNode.GetLayerType() == KFCurveNode::eLayerQuaternion && pNode.GetChildCount() == 4;
}

/// Every selected curve of the tree, the mask read as by the key operations.
template <typename F> void CandidateForEachCurve(KFCurveNode &pNode, const uint8_t *pMask, F &&pFunction)
{
    // The mask pointer moves along with the child index, so a child's own curve reads the entry
    // that selected the child. With the mask 0, 1, 0 over three single-curve children, child 1
    // receives the mask from entry 1 on and finds 1 at its start. A null mask selects the whole
    // tree.
    if (pNode.GetCurve() && (!pMask || pMask[0]))
        pFunction(*pNode.GetCurve());
    for (int i = 0; i < pNode.GetChildCount(); ++i)
        if (!pMask || pMask[i])
            CandidateForEachCurve(*pNode.GetChild(i), pMask ? pMask + i : nullptr, pFunction);
}

} // namespace

// Returns the position after the values consumed, which lets a parent walk one flat array through
// its children. On a node outside the base layer nothing is stored and the pointer comes back
// unmoved.
const double *KFCurveNode::SetCandidate(KTime pTime, const double *pValues, int pLayerId)
{
    if (mLayerId != 0)
        return pValues;
    const int lId = EffectiveLayerId(pLayerId);
    const KTime lTime = CandidateWarpedTime(mTimeWarp, pTime);
    const bool lQuaternion = CandidateIsQuaternion(*this);
    const int lOwn = mCurve ? 1 : 0;

    // Channels without keys in any layer show the wanted value at once.
    const bool lOwnKeyless = !GetParent() && mCurve && GetKeyCount(true) == 0;
    std::vector<bool> lKeyless(static_cast<size_t>(GetChildCount()));
    bool lAny = lOwnKeyless;
    for (int i = 0; i < GetChildCount(); ++i) {
        lKeyless[size_t(i)] = GetChannelKeyCount(i) == 0;
        lAny = lAny || lKeyless[size_t(i)];
    }
    // Four is the least size because a quaternion needs four slots even though the caller passes
    // three angles.
    const size_t lSize = size_t(std::max(ValueBufferSize(), 4));
    if (lAny) {
        std::vector<double> lWanted(lSize, 0.0), lResult(lSize, 0.0);
        if (lQuaternion)
            CandidateAnglesToQuaternion(pValues, lWanted.data());
        else
            std::copy(pValues, pValues + lOwn + GetChildCount(), lWanted.begin());
        // The layer receives the computed result, not the wanted value itself, as other layers may
        // contribute to the total.
        ComputeLayerValue(lResult.data(), lWanted.data(), lTime, lId);
        if (KFCurveNode *lLayer = GetLayer(lId, true)) {
            if (lOwnKeyless && lLayer->GetCurve()) {
                lLayer->GetCurve()->SetDefaultValue(float(lResult[0]));
                lLayer->GetCurve()->ClearCandidate();
            }
            for (int i = 0; i < GetChildCount() && i < lLayer->GetChildCount(); ++i) {
                KFCurve *lCurve = lLayer->GetChild(i)->GetCurve();
                if (!lKeyless[size_t(i)] || !lCurve)
                    continue;
                // Values are laid out with the node's own curve first, so child i sits one slot
                // later when that curve exists.
                lCurve->SetDefaultValue(float(lResult[size_t(lOwn + i)]));
                lCurve->ClearCandidate();
            }
        }
    }

    mCandidateState = eCandidateSet;
    mCacheState = eCacheValid;
    mCacheTime = lTime;
    const double *lIn = pValues;
    int lCached = 0;
    if (mCurve) {
        mCacheValues[lCached++] = *lIn++;
    }
    // The four children take the quaternion parts, while the cache keeps the three angles as
    // given. The caller's array therefore advances by three, not four, and later readers must
    // convert the cached angles again.
    if (lQuaternion) {
        double lQuaternionValue[4];
        CandidateAnglesToQuaternion(lIn, lQuaternionValue);
        for (int i = 0; i < 4; ++i)
            GetChild(i)->SetCandidate(lTime, lQuaternionValue + i, 0);
        for (int i = 0; i < 3 && lCached < kCacheSize; ++i)
            mCacheValues[lCached++] = lIn[i];
        return lIn + 3;
    }
    for (int i = 0; i < GetChildCount(); ++i) {
        const double *lNext = GetChild(i)->SetCandidate(lTime, lIn, 0);
        // Only the first value of a child fits the cache, even if the child consumed several.
        if (lCached < kCacheSize && lNext > lIn)
            mCacheValues[lCached++] = *lIn;
        // A child that consumed nothing still takes up one input value, which keeps the following
        // children aligned.
        lIn = lNext > lIn ? lNext : lIn + 1;
    }
    return lIn;
}

// Walks up the layer chain from this node until the id matches, creating the layer if it is
// absent. Each node passed loses its cached candidate state, so a caller that still needs that
// state must put it back.
const double *KFCurveNode::SetCandidateOnLayer(KTime pTime, const double *pValues, int pLayerId)
{
    const KTime lTime = CandidateWarpedTime(mTimeWarp, pTime);
    mCandidateState = eCandidateEvaluated;
    mCacheState = eCacheInvalid;
    const int lId = EffectiveLayerId(pLayerId);
    if (mLayerId == lId) {
        const double *lIn = pValues;
        if (mCurve) {
            mCurve->SetCandidate(lTime, float(*lIn));
            // Without keys the default value is what the curve shows, so it has to follow the
            // candidate.
            if (mCurve->GetKeyCount() == 0)
                mCurve->SetDefaultValue(float(*lIn));
            ++lIn;
        }
        // Passing the child's own layer id addresses the child itself rather than a layer chained
        // behind it.
        for (int i = 0; i < GetChildCount(); ++i)
            lIn = GetChild(i)->SetCandidateOnLayer(lTime, lIn, GetChild(i)->GetLayerId());
        return lIn;
    }
    // The chain is ordered by ascending id. With layers 0 and 5 and a wanted id of 3, the next id
    // 5 is already too high, so layer 3 goes in between.
    KFCurveNode *lNext = GetNextLayer();
    if (!lNext || lNext->GetLayerId() > lId) {
        // The layer goes right after this node, the former next layer behind it.
        InsertLayer(lId);
        lNext = GetNextLayer();
        // If no layer came into being, the values are skipped, one for the own curve and one per
        // child, so the caller's position stays right.
        if (!lNext || lNext->GetLayerId() != lId)
            return pValues + (mCurve ? 1 : 0) + GetChildCount();
        if (mObjectLayer)
            mObjectLayer->NotifyChange(eEventLayers);
    }
    return lNext->SetCandidateOnLayer(lTime, pValues, lId);
}

void KFCurveNode::ApplyCandidateToLayer(int pLayerId)
{
    // The state becomes eCandidateInLayer at the end, which makes a second call return here until
    // a new candidate is set.
    if (mLayerId != 0 || mCacheState != eCacheValid || mCandidateState != eCandidateSet)
        return;
    const int lId = EffectiveLayerId(pLayerId);
    const size_t lSize = size_t(std::max(ValueBufferSize(), 4));
    std::vector<double> lWanted(lSize, 0.0), lResult(lSize, 0.0);
    if (CandidateIsQuaternion(*this))
        CandidateAnglesToQuaternion(mCacheValues, lWanted.data());
    else
        std::copy(mCacheValues, mCacheValues + kCacheSize, lWanted.begin());
    ComputeLayerValue(lResult.data(), lWanted.data(), mCacheTime, lId);
    const KTime lTime = mCacheTime;
    // The cache time is already warped: the layer is written at it.
    KFCurveNode *lWarp = mTimeWarp;
    // SetCandidateOnLayer applies any warp it finds. A warp that maps 2 s to 4 s would otherwise
    // send the cached 4 s through itself once more.
    mTimeWarp = nullptr;
    SetCandidateOnLayer(lTime, lResult.data(), lId);
    mTimeWarp = lWarp;
    // SetCandidateOnLayer has just marked this node as evaluated and invalid, so both states are
    // restored to keep the cached value readable.
    mCandidateState = eCandidateInLayer;
    mCacheState = eCacheValid;
}

// An infinite time means that none was given, and the key then goes to the candidate's time. If
// neither time is known, no key is made, but the caches are still reset and the result is still
// true.
bool KFCurveNode::KeyCandidate(int *pKeyHint, int pLayerId, const uint8_t *pChannelMask, bool pUseNeutral,
                               uint32_t pInterpolation, uint32_t pTangentMode, uint32_t pKeyOption1, bool pKeyOption2,
                               KTime pTime, double pTolerance)
{
    const int lId = EffectiveLayerId(pLayerId);
    const size_t lSize = size_t(std::max(ValueBufferSize(), 4));
    const bool lQuaternion = CandidateIsQuaternion(*this);
    std::vector<double> lNeutral(lSize, 0.0), lWanted(lSize, 0.0), lResult(lSize, 0.0), lPresent(lSize, 0.0);
    GetNeutralValues(lNeutral.data());
    const int lCandidateState = mCandidateState;
    const int64_t kNone = KTime::kInfinite;

    KTime lCandidateTime(kNone);
    if (mCacheState == eCacheValid) {
        lCandidateTime = mCacheTime;
        if (lCandidateState == eCandidateSet || lCandidateState == eCandidateInLayer) {
            std::copy(mCacheValues, mCacheValues + kCacheSize, lWanted.begin());
        } else {
            KTime lIgnored;
            GetCandidates(lWanted.data(), lIgnored);
        }
    } else {
        Evaluate(lWanted.data(), pTime, nullptr, true);
    }
    // A given time wins over the candidate's: a candidate set at 1 s and keyed with 2 s puts its
    // value at 2 s, before warping.
    KTime lKeyTime = pTime.Get() != kNone ? pTime : lCandidateTime;
    if (pTime.Get() != kNone && lCandidateTime.Get() == kNone) {
        lCandidateTime = pTime;
        Evaluate(lWanted.data(), pTime, nullptr, true);
    }
    KFCurveNode *lObject = mObjectLayer ? mObjectLayer : this;
    if (lKeyTime.Get() != kNone)
        lKeyTime = CandidateWarpedTime(lObject->GetTimeWarp(), lKeyTime);

    KFCurveNode *lLayer = FindLayer(lId);
    const bool lEuler = mLayerType == eLayerRotation && lLayer;
    bool lKey = false;
    if (!pUseNeutral) {
        if (lCandidateTime.Get() != kNone) {
            lKey = true;
            if (lQuaternion) {
                std::vector<double> lAngles(lWanted.begin(), lWanted.begin() + 3);
                CandidateAnglesToQuaternion(lAngles.data(), lWanted.data());
            }
            ComputeLayerValue(lResult.data(), lWanted.data(), lKeyTime, lId);
            if (lEuler && (lCandidateState == eCandidateSet || lCandidateState == eCandidateInLayer)) {
                EvaluateLayer(lPresent.data(), lKeyTime, lId);
                // Picks the equivalent angles nearest to the layer's present ones, so the new key
                // causes no needless turn. From 350 degrees, for instance, 370 is the same angle
                // as 10 but only 20 away instead of 340.
                KFCurveClosestEquivalentEulerByOrder(mRotationOrder, lResult.data(), lResult.data(), lPresent.data());
            } else if (lCandidateState == eCandidateEvaluated && (lEuler || mLayerType != eLayerRotation)) {
                // With no explicitly set value, the layer's own candidate evaluation replaces the
                // result computed above. A rotation node whose layer does not exist yet keeps the
                // computed one.
                EvaluateLayerCandidate(lResult.data(), lKeyTime, lId);
            }
        }
    } else if (lKeyTime.Get() != kNone) {
        lKey = true;
        lResult = lNeutral;
        if (lEuler && (lCandidateState == eCandidateSet || lCandidateState == eCandidateInLayer)) {
            EvaluateLayer(lPresent.data(), lKeyTime, lId);
            KFCurveClosestEquivalentEulerByOrder(mRotationOrder, lResult.data(), lResult.data(), lPresent.data());
        }
    }
    if (lKey) {
        // The key time is already warped: the layer is written at it.
        KFCurveNode *lWarp = mTimeWarp;
        mTimeWarp = nullptr;
        // This must precede the keying: it creates a missing layer and leaves the candidates
        // without which CandidateKeyOnLayer skips a curve.
        SetCandidateOnLayer(lKeyTime, lResult.data(), lId);
        mTimeWarp = lWarp;
        CandidateKeyOnLayer(pKeyHint, lId, pChannelMask, pInterpolation, pTangentMode, pKeyOption1, pKeyOption2,
                            lKeyTime, pTolerance);
    }
    // Clears the candidates in the following layers and descendants too, so the value just keyed
    // is not picked up again.
    lObject->ResetCache(0, true);
    return true;
}

void KFCurveNode::CandidateKeyOnLayer(int *pKeyHint, int pLayerId, const uint8_t *pChannelMask,
                                      uint32_t pInterpolation, uint32_t pTangentMode, uint32_t pKeyOption1,
                                      bool pKeyOption2, KTime pTime, double pTolerance)
{
    const int lId = EffectiveLayerId(pLayerId);
    KFCurveNode *lNode = this;
    // Stops at the last layer whose id does not exceed the wanted one. With layers 0, 2 and 5 and
    // id 3 it ends at 2, and nothing is keyed.
    while (lNode->GetLayerId() != lId && lNode->GetNextLayer() && lNode->GetNextLayer()->GetLayerId() <= lId)
        lNode = lNode->GetNextLayer();
    if (lNode->GetLayerId() != lId)
        return;
    CandidateForEachCurve(*lNode, pChannelMask, [&](KFCurve &pCurve) {
        if (pCurve.IsCandidate())
            pCurve.AddKeyAtCandidate(pKeyHint, pInterpolation, pTangentMode, pKeyOption1, pKeyOption2, pTime,
                                     pTolerance);
    });
}

// Writes the own curve's value first, then the children's depth first, and returns the end of the
// output. The time is that of the last curve visited and stays untouched if the tree has no curve.
double *KFCurveNode::GetCandidates(double *pValues, KTime &pOutTime) const
{
    double *lOut = pValues;
    if (mCurve) {
        *lOut++ = mCurve->GetCandidateValue();
        pOutTime = mCurve->GetCandidateTime();
    }
    for (int i = 0; i < GetChildCount(); ++i)
        lOut = GetChild(i)->GetCandidates(lOut, pOutTime);
    return lOut;
}

double *KFCurveNode::GetLayerCandidateValues(double *pValues, KTime &pOutTime, int pLayerId)
{
    const int lId = EffectiveLayerId(pLayerId);
    // A pending candidate is moved into the layer first, so this read can create the layer and
    // change the curves.
    if (mCandidateState == eCandidateSet && mLayerId == 0)
        ApplyCandidateToLayer(lId);
    for (KFCurveNode *lNode = this; lNode; lNode = lNode->GetNextLayer()) {
        if (lNode->GetLayerId() == lId)
            return lNode->GetCandidates(pValues, pOutTime);
        if (lNode->GetLayerId() > lId)
            break;
        if (!lNode->GetNextLayer() && mCandidateState == eCandidateSet) {
            ComputeLayerValue(pValues, mCacheValues, mCacheTime, lId);
            pOutTime = mCacheTime;
            return pValues + std::max(GetValueCount(), 1);
        }
    }
    // The buffer is filled even when the layer was not found; the null result tells the caller
    // that these are neutral values.
    GetNeutralValues(pValues);
    return nullptr;
}

} // namespace pqxsdk_2012_0
