/*
 * Adds, removes, finds and counts keys over a whole tree of curve nodes, and derives key times,
 * default values and animation intervals from it. The work is done by small lambdas handed to two
 * walkers, which visit the curves depth-first while the lambda gathers its result in captured
 * locals. That visiting order is also the layout of the value arrays: one double per curve, in the
 * order the walk meets them. A null channel mask selects every curve. Previous and next key
 * searches rest on a binary search that needs key times in ascending order, while removal and
 * IsKey use a tolerant lookup by fractional index.
 */
#include "animation/KFCurve.h"
#include "animation/KFCurveEulerContinuity.h"
#include "animation/KFCurveKeyAttribute.h"
#include "animation/KFCurveNode.h"

#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

using KA = KFCurveKeyAttribute;

/// Calls the function with every selected curve of the tree, depth-first: the node's own curve
/// reads byte 0 of the mask, child i is given the mask from byte i on and is skipped when that
/// byte is 0.
template <typename F> void NodeKeysForEachCurve(const KFCurveNode &pNode, const uint8_t *pMask, F &&pFunction)
{
    if (pNode.GetCurve() && (!pMask || pMask[0]))
        pFunction(*pNode.GetCurve());
    for (int i = 0; i < pNode.GetChildCount(); ++i)
        if (!pMask || pMask[i])
            NodeKeysForEachCurve(*pNode.GetChild(i), pMask ? pMask + i : nullptr, pFunction);
}

/// The same over the node and, when asked, every node after it in its layer chain.
template <typename F> void NodeKeysForEachLayer(const KFCurveNode &pNode, const uint8_t *pMask, bool pWithLayers, F &&pFunction)
{
    for (const KFCurveNode *lNode = &pNode; lNode; lNode = pWithLayers ? lNode->GetNextLayer() : nullptr)
        NodeKeysForEachCurve(*lNode, pMask, pFunction);
}

/// The index of the key at the time when the fractional index counts as a key under the
/// tolerance (in key-index units; 0 asks for an exact key); −1 otherwise.
int NodeKeysKeyAt(KFCurve &pCurve, KTime pTime, double pTolerance, int *pHint)
{
    const double lIndex = pCurve.FindKey(pTime, pHint);
    if (lIndex < 0.0 || lIndex >= double(pCurve.GetKeyCount()))
        return -1;
    // With index 2.995 and tolerance 0.01 the nearest key is 3 and the distance 0.005, so key 3 is
    // returned. The comparison is strict: a distance equal to the tolerance does not count.
    const double lNearest = std::round(lIndex);
    const bool lIsKey = pTolerance != 0.0 ? std::fabs(lIndex - lNearest) < pTolerance : lIndex == lNearest;
    // Rounding can carry an index just past the last key up to the key count itself, so the bound
    // is tested again after rounding.
    return lIsKey && lNearest < double(pCurve.GetKeyCount()) ? int(lNearest) : -1;
}

int NodeKeysCountTree(const KFCurveNode &pNode)
{
    int lCount = 0;
    NodeKeysForEachCurve(pNode, nullptr, [&](KFCurve &pCurve) { lCount += pCurve.GetKeyCount(); });
    return lCount;
}

} // namespace

// Binary search for the number of keys strictly before the time, which is also the index of the
// first key at or after it. Key times must ascend. For keys at 10, 20 and 30 and time 20, the
// middle key 1 is not below 20, then key 0 is, and the result is 1.
int KFCurveCountKeysBefore(const KFCurve &pCurve, int64_t pTime)
{
    int lLow = 0, lHigh = pCurve.GetKeyCount();
    while (lLow < lHigh) {
        const int lMiddle = lLow + (lHigh - lLow) / 2;
        if (pCurve.GetKeyTime(lMiddle).Get() < pTime)
            lLow = lMiddle + 1;
        else
            lHigh = lMiddle;
    }
    return lLow;
}

// Gives each curve of the tree a cubic key at the time, taking one value per curve in walk order.
// The returned pointer stands past the last value used, so a caller can feed several nodes from
// one array. Later layers of the chain get no key.
const double *KFCurveNode::KeyAdd(KTime pTime, const double *pValues)
{
    const double *lIn = pValues;
    NodeKeysForEachCurve(*this, nullptr, [&](KFCurve &pCurve) {
        KFCurveKeyRecord lKey;
        lKey.Set(pTime, float(*lIn++), KA::eInterpolationCubic, KA::eTangentAuto | KA::eTangentChord, 0.0f, 0.0f, 0,
                 KA::cUnsetWeight, KA::cUnsetWeight, 0.0f, 0.0f);
        pCurve.AddKey(pTime, lKey);
    });
    return lIn;
}

bool KFCurveNode::KeyRemove(KTime pTime, const uint8_t *pChannelMask, double pTolerance)
{
    bool lRemoved = false;
    NodeKeysForEachCurve(*this, pChannelMask, [&](KFCurve &pCurve) {
        const int lKey = NodeKeysKeyAt(pCurve, pTime, pTolerance, nullptr);
        if (lKey >= 0 && pCurve.RemoveKey(lKey))
            lRemoved = true;
    });
    // Cached values are dropped only when a key really went. The reset is made on the object layer
    // of the parent, or of this node when it has no parent; an owner without an object layer
    // resets its own cache.
    if (lRemoved) {
        KFCurveNode *lOwner = GetParent() ? GetParent() : this;
        KFCurveNode *lObjectLayer = lOwner->GetObjectLayer() ? lOwner->GetObjectLayer() : lOwner;
        lObjectLayer->ResetCache(0, true);
    }
    return lRemoved;
}

void KFCurveNode::KeyRemoveBetween(KTime pStart, KTime pStop)
{
    NodeKeysForEachCurve(*this, nullptr, [&](KFCurve &pCurve) { pCurve.RemoveKeysInTimeRange(pStart, pStop, false); });
}

// Returns 2 when every selected curve has a key at the time with its value in the closed range, 1
// when only some do, and 0 when none does. With no curve selected both counts are 0 and therefore
// equal, which gives 2. The same hint is passed on from curve to curve.
int KFCurveNode::IsKey(KTime pTime, int *pKeyHint, const uint8_t *pChannelMask, double pTolerance, double pLowValue,
                       double pHighValue)
{
    int lLooked = 0, lMatching = 0;
    NodeKeysForEachCurve(*this, pChannelMask, [&](KFCurve &pCurve) {
        ++lLooked;
        const int lKey = NodeKeysKeyAt(pCurve, pTime, pTolerance, pKeyHint);
        if (lKey < 0)
            return;
        const double lValue = pCurve.GetKeyValue(lKey);
        if (lValue >= pLowValue && lValue <= pHighValue)
            ++lMatching;
    });
    return lMatching == lLooked ? 2 : (lMatching > 0 ? 1 : 0);
}

// Takes the latest key strictly before the time over the selected curves. A key exactly at the
// time is not its own predecessor, and without an earlier key the given time comes back unchanged.
KTime KFCurveNode::GetPrevKeyTime(KTime pTime, const uint8_t *pChannelMask) const
{
    bool lFound = false;
    int64_t lBest = 0;
    NodeKeysForEachCurve(*this, pChannelMask, [&](KFCurve &pCurve) {
        const int lBelow = KFCurveCountKeysBefore(pCurve, pTime.Get());
        if (lBelow == 0)
            return;
        const int64_t lTime = pCurve.GetKeyTime(lBelow - 1).Get();
        if (!lFound || lTime > lBest)
            lBest = lTime;
        lFound = true;
    });
    return lFound ? KTime(lBest) : pTime;
}

KTime KFCurveNode::GetNextKeyTime(KTime pTime, const uint8_t *pChannelMask, bool pWithLayers) const
{
    bool lFound = false;
    int64_t lBest = 0;
    // Counting the keys before time + 1 also passes a key at the time itself: for keys at 10 and
    // 20 and time 10 the count is 1, so 20 is next. Infinite time is handled apart, so that 1 is
    // not added to it.
    const int64_t lTime = pTime.Get();
    NodeKeysForEachLayer(*this, pChannelMask, pWithLayers, [&](KFCurve &pCurve) {
        // The first key after the time: past every key at or before it.
        const int lAtOrBelow = lTime == KTime::kInfinite ? pCurve.GetKeyCount()
                                                           : KFCurveCountKeysBefore(pCurve, lTime + 1);
        if (lAtOrBelow >= pCurve.GetKeyCount())
            return;
        const int64_t lNext = pCurve.GetKeyTime(lAtOrBelow).Get();
        if (!lFound || lNext < lBest)
            lBest = lNext;
        lFound = true;
    });
    return lFound ? KTime(lBest) : pTime;
}

// Sums the keys of one channel's subtree over this node and the layers after it. A layer without
// that channel adds nothing.
int KFCurveNode::GetChannelKeyCount(int pChannel) const
{
    int lCount = 0;
    for (const KFCurveNode *lNode = this; lNode; lNode = lNode->GetNextLayer())
        if (const KFCurveNode *lChild = lNode->GetChild(pChannel))
            lCount += NodeKeysCountTree(*lChild);
    return lCount;
}

KTime KFCurveNode::GetFirstKeyTime(const uint8_t *pChannelMask, bool pWithLayers) const
{
    int64_t lFirst = KTime::kInfinite;
    bool lFound = false;
    NodeKeysForEachLayer(*this, pChannelMask, pWithLayers, [&](KFCurve &pCurve) {
        if (pCurve.GetKeyCount() == 0)
            return;
        const int64_t lTime = pCurve.GetKeyTime(0).Get();
        lFirst = !lFound || lTime < lFirst ? lTime : lFirst;
        lFound = true;
    });
    // Without keys the answer is minus infinity, where GetAnimationInterval sets its start to plus
    // infinity; callers must not mix the two conventions.
    return KTime(lFound ? lFirst : KTime::kMinusInfinite);
}

KTime KFCurveNode::GetLastKeyTime(const uint8_t *pChannelMask, bool pWithLayers) const
{
    int64_t lLast = KTime::kMinusInfinite;
    bool lFound = false;
    NodeKeysForEachLayer(*this, pChannelMask, pWithLayers, [&](KFCurve &pCurve) {
        if (pCurve.GetKeyCount() == 0)
            return;
        const int64_t lTime = pCurve.GetKeyTime(pCurve.GetKeyCount() - 1).Get();
        lLast = !lFound || lTime > lLast ? lTime : lLast;
        lFound = true;
    });
    // The empty result is plus infinity, the mirror of the one in GetFirstKeyTime.
    return KTime(lFound ? lLast : KTime::kInfinite);
}

void KFCurveNode::GetAnimationInterval(KTime &pOutStart, KTime &pOutStop) const
{
    // The bounds start inverted, so that the first key found replaces both. If no curve of any
    // layer has a key they stay inverted, which is how ExtendAnimationInterval recognises an empty
    // animation.
    pOutStart = KTime(KTime::kInfinite);
    pOutStop = KTime(KTime::kMinusInfinite);
    NodeKeysForEachLayer(*this, nullptr, true, [&](KFCurve &pCurve) {
        if (pCurve.GetKeyCount() == 0)
            return;
        const KTime lFirst = pCurve.GetKeyTime(0), lLast = pCurve.GetKeyTime(pCurve.GetKeyCount() - 1);
        if (lFirst < pOutStart)
            pOutStart = lFirst;
        if (lLast > pOutStop)
            pOutStop = lLast;
    });
}

// Widens the caller's interval and never narrows it: 10 to 20 joined with keys from 5 to 15 gives
// 5 to 20. Returns false and leaves both times alone when there are no keys.
bool KFCurveNode::ExtendAnimationInterval(KTime &pStart, KTime &pStop) const
{
    KTime lStart, lStop;
    GetAnimationInterval(lStart, lStop);
    if (lStart.Get() == KTime::kInfinite && lStop.Get() == KTime::kMinusInfinite)
        return false;
    if (lStart < pStart)
        pStart = lStart;
    if (lStop > pStop)
        pStop = lStop;
    return true;
}

// The buffer must hold one double for each curve of the tree. The returned pointer stands after
// the last value written.
double *KFCurveNode::GetDefaultValues(double *pValues) const
{
    double *lOut = pValues;
    NodeKeysForEachCurve(*this, nullptr, [&](KFCurve &pCurve) { *lOut++ = pCurve.GetDefaultValue(); });
    return lOut;
}

const double *KFCurveNode::SetDefaultValues(const double *pValues)
{
    const double *lIn = pValues;
    NodeKeysForEachCurve(*this, nullptr, [&](KFCurve &pCurve) { pCurve.SetDefaultValue(float(*lIn++)); });
    return lIn;
}

// Picks the equivalent angles closest to the curve values at the previous key. When no key lies
// before the time, the curves are evaluated at the time itself. A node with its own curve, or
// without exactly three children, leaves pOut unwritten.
void KFCurveNode::ClosestEulerToPreviousKey(double *pOut, const double *pValues, KTime pTime)
{
    if (GetCurve() || GetChildCount() != 3)
        return;
    double lReference[kCacheSize + 1] = {};
    EvaluateCurves(lReference, GetPrevKeyTime(pTime));
    KFCurveClosestEquivalentEulerByOrder(GetRotationOrder(), pOut, pValues, lReference);
}

const double *KFCurveNode::AppendKeys(KTime pTime, const double *pValues, bool pUnrollRotation)
{
    const double *lIn = pValues;
    double lUnrolled[3];
    // The same shape test stands in ClosestEulerToPreviousKey, so the local array is filled
    // whenever it is read. Loosening only one of the two would key uninitialised values.
    if (pUnrollRotation && !GetCurve() && GetChildCount() == 3) {
        ClosestEulerToPreviousKey(lUnrolled, pValues, pTime);
        lIn = lUnrolled;
    }
    NodeKeysForEachCurve(*this, nullptr, [&](KFCurve &pCurve) { pCurve.AppendKeyFast(pTime, float(*lIn++)); });
    return lIn == lUnrolled + 3 ? pValues + 3 : lIn;
}

bool KFCurveNode::HasOnlyInterpolation(uint32_t pInterpolationMask, bool pWithLayers) const
{
    // A tree without keys answers false, as there is nothing to confirm the mode. The mask may
    // hold several modes, and a key passes when its own is among them. After the first mismatch
    // the remaining curves end their loops at once.
    bool lAnyKey = false, lAllMatch = true;
    NodeKeysForEachLayer(*this, nullptr, pWithLayers, [&](KFCurve &pCurve) {
        for (int i = 0; i < pCurve.GetKeyCount() && lAllMatch; ++i) {
            lAnyKey = true;
            lAllMatch = (pCurve.GetKeyInterpolation(i) & KA::eInterpolationMask & pInterpolationMask) != 0;
        }
    });
    return lAnyKey && lAllMatch;
}

} // namespace pqxsdk_2012_0
