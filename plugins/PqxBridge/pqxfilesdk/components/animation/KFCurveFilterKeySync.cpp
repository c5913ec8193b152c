/*
 * Gives a group of curves common key times without changing the values they had there. The array
 * and node forms of Apply end in KFCurveKeySyncApply, which checks the pointers and lets
 * KeySyncCurves step through time: KeySyncNextTime finds the nearest later key over the group, and
 * each curve gets a key there, valued from a copy made beforehand. The needs-apply forms only
 * compare the keys. The node forms first collect the curves of the children and are the ones that
 * enforce the limit on their number.
 */
#include "animation/KFCurveFilterKeySync.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

// In the order of EError, so a new code needs its text at the same position.
const char *const cKeySyncMessages[] = {"No key", "Left unchanged", "Multiple key count", "Unsynched keys",
                                        "Too many curves"};

const char *const cKeySyncUnchanged = "KeySyncFilter, No key were changed by filter.";
const char *const cKeySyncTooMany = "KeySyncFilter, Curve count is too mush. No support above 20 curves..";

/// The curves of the node's children, in child order; false, with error 4, for more children
/// than the supported count.
bool KeySyncChildCurves(KFCurveNode &pNode, std::vector<KFCurve *> &pOutCurves, KPqxError &pError)
{
    // The limit counts children, not curves: a node with 21 children is refused even if some of
    // them have no curve.
    const int lChildren = pNode.GetChildCount();
    if (lChildren > KFCurveFilterKeySync::kMostCurves) {
        pError.SetLastErrorWithText(KFCurveFilterKeySync::eTooManyCurves, cKeySyncTooMany);
        return false;
    }
    for (int i = 0; i < lChildren; ++i)
        if (KFCurve *lCurve = pNode.GetChild(i) ? pNode.GetChild(i)->GetCurve() : nullptr)
            pOutCurves.push_back(lCurve);
    return true;
}

/// The first key time after the time over all the curves; false when none has one.
bool KeySyncNextTime(KFCurve *const *pCurves, int pCount, KTime pTime, std::vector<int> &pSearch, KTime &pOutNext)
{
    bool lFound = false;
    for (int i = 0; i < pCount; ++i) {
        KFCurve &lCurve = *pCurves[i];
        const int lLast = lCurve.GetKeyCount() - 1;
        if (lLast < 0)
            continue;
        int lKey = 0;
        // Minus infinity lies before any key, so key 0 is the candidate without a search.
        // Otherwise the position is rounded up to the next key and clamped to the last one.
        if (pTime.Get() != KTime::kMinusInfinite) {
            const double lIndex = lCurve.FindKey(pTime, &pSearch[size_t(i)]);
            lKey = lIndex < 0.0 ? 0 : std::min(int(std::ceil(lIndex)), lLast);
        }
        // A key at the time itself is not after it: the one after it may be.
        if (lCurve.GetKeyTime(lKey) <= pTime && lKey < lLast)
            ++lKey;
        const KTime lTime = lCurve.GetKeyTime(lKey);
        // A curve whose last key is not after the time drops out here. With keys at 0 and 10 in
        // one curve and at 5 in another, the time 0 gives 10 and 5, and 5 is returned.
        if (lTime > pTime && (!lFound || lTime < pOutNext)) {
            pOutNext = lTime;
            lFound = true;
        }
    }
    return lFound;
}

/// The synchronisation itself, on non-null curves; false without memory for the copies.
bool KeySyncCurves(KFCurve *const *pCurves, int pCount, KTime pStart, KTime pStop)
{
    // Each curve's shape before any key is added: the values of the keys it gains.
    std::vector<KFCurve *> lCopies;
    int lMostKeys = 0;
    for (int i = 0; i < pCount; ++i) {
        KFCurve *lCopy = pCurves[i]->CopyInterval(KTime(KTime::kMinusInfinite), KTime(KTime::kInfinite));
        if (!lCopy) {
            // No source curve has been touched yet, so dropping the copies made so far leaves the
            // group as it was.
            for (KFCurve *lMade : lCopies)
                KFCurve::Destroy(lMade);
            return false;
        }
        lCopies.push_back(lCopy);
        lMostKeys = std::max(lMostKeys, pCurves[i]->GetKeyCount());
    }
    for (int i = 0; i < pCount; ++i) {
        // A lower bound rather than the final size: curves with 3 and 2 keys at different times
        // end up with 5 each.
        pCurves[i]->ReserveKeys(lMostKeys);
        pCurves[i]->BeginKeyModify();
    }
    std::vector<int> lSearch(size_t(pCount), -1), lEvaluateSearch(size_t(pCount), -1);
    // The search looks for keys strictly after the time, so one tick is taken off to include a key
    // exactly at the start. Minus infinity is kept as it is, because KeySyncNextTime tests for
    // that very value.
    KTime lTime = pStart.Get() == KTime::kMinusInfinite ? pStart : pStart - KTime(1);
    KTime lNext;
    while (lTime < pStop && KeySyncNextTime(pCurves, pCount, lTime, lSearch, lNext) && lNext <= pStop) {
        lTime = lNext;
        for (int i = 0; i < pCount; ++i) {
            const int lKey = pCurves[i]->InsertKey(lTime);
            // The value comes from the copy because the curve itself may already have changed
            // shape through earlier insertions. The index and time are checked first, so a failed
            // insertion does not overwrite another key.
            if (lKey >= 0 && lKey < pCurves[i]->GetKeyCount() && pCurves[i]->GetKeyTime(lKey) == lTime)
                pCurves[i]->SetKeyValue(lKey, lCopies[size_t(i)]->Evaluate(lTime, &lEvaluateSearch[size_t(i)]));
        }
        lTime = lTime + KTime(1);
    }
    for (int i = 0; i < pCount; ++i) {
        pCurves[i]->EndKeyModify();
        KFCurve::Destroy(lCopies[size_t(i)]);
    }
    return true;
}

} // namespace

bool KFCurveKeySyncNeeded(KFCurve *const *pCurves, int pCount, KPqxError &pError)
{
    if (!pCurves || pCount < 2)
        return false;
    for (int i = 0; i < pCount; ++i)
        if (!pCurves[i])
            return false;
    const KFCurve &lFirst = *pCurves[0];
    const int lKeys = lFirst.GetKeyCount();
    // Counts are compared first, which lets the loop over times use one index for all the curves.
    // Keys at 0 and 10 against a single key at 0 differ in count; 0 and 10 against 0 and 5 differ
    // in time.
    for (int i = 1; i < pCount; ++i)
        if (pCurves[i]->GetKeyCount() != lKeys) {
            pError.SetLastErrorWithText(KFCurveFilterKeySync::eKeyCountDiffers,
                                        "KeySyncFilter, Key count is different in the Curves to be filtered.");
            return true;
        }
    for (int k = 0; k < lKeys; ++k)
        for (int i = 1; i < pCount; ++i)
            if (pCurves[i]->GetKeyTime(k) != lFirst.GetKeyTime(k)) {
                pError.SetLastErrorWithText(KFCurveFilterKeySync::eUnsynchedKeys,
                                            "KeySyncFilter, keys are not synchronized.");
                return true;
            }
    return false;
}

bool KFCurveKeySyncApply(KFCurve *const *pCurves, int pCount, KTime pStart, KTime pStop, KPqxError &pError)
{
    // The loop stops as soon as lAll is false, so a null array is never read. A null curve is
    // found before anything is copied or changed.
    bool lAll = pCurves && pCount >= 2;
    for (int i = 0; lAll && i < pCount; ++i)
        lAll = pCurves[i] != nullptr;
    if (lAll && KeySyncCurves(pCurves, pCount, pStart, pStop))
        return true;
    pError.SetLastErrorWithText(KFCurveFilterKeySync::eLeftUnchanged, cKeySyncUnchanged);
    return false;
}

KFCurveFilterKeySync::KFCurveFilterKeySync()
    : KFCurveFilter("FCurve Key Synchronizer", cKeySyncMessages, int(std::size(cKeySyncMessages)))
{
    Reset();
}

bool KFCurveFilterKeySync::NeedsApply(KFCurve &)
{
    mError.SetLastErrorWithText(eLeftUnchanged, cKeySyncUnchanged);
    return false;
}

bool KFCurveFilterKeySync::NeedsApply(KFCurve **pCurves, int pCount)
{
    // The interval plays no part in this comparison, so after an Apply over a limited interval the
    // answer can still be true because of keys outside it.
    return KFCurveKeySyncNeeded(pCurves, pCount, mError);
}

bool KFCurveFilterKeySync::NeedsApply(KFCurveNode &pNode, bool)
{
    std::vector<KFCurve *> lCurves;
    // With too many children the array form is not called, so the error about the limit stays in
    // the holder. A node without curves passes a count of 0, which gives false.
    return KeySyncChildCurves(pNode, lCurves, mError) && NeedsApply(lCurves.data(), int(lCurves.size()));
}

bool KFCurveFilterKeySync::Apply(KFCurve &)
{
    mError.SetLastErrorWithText(eLeftUnchanged, cKeySyncUnchanged);
    return false;
}

bool KFCurveFilterKeySync::Apply(KFCurve **pCurves, int pCount)
{
    return KFCurveKeySyncApply(pCurves, pCount, mStart, mStop, mError);
}

bool KFCurveFilterKeySync::Apply(KFCurveNode &pNode, bool)
{
    std::vector<KFCurve *> lCurves;
    return KeySyncChildCurves(pNode, lCurves, mError) && Apply(lCurves.data(), int(lCurves.size()));
}

} // namespace pqxsdk_2012_0
