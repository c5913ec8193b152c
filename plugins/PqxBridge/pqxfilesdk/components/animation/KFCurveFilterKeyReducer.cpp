/*
 * Thins a curve to a subset of its keys that follows it within a precision. For one curve the
 * order is fixed: the interval is clipped to the keys, a working curve is built up from the two
 * enclosing keys by adding the source key it misses most, and the result is merged back between
 * the outer keys. The fit rests on how derivatives are stored: a key's data holds its own right
 * derivative in slot 0 and the left derivative of the next key in slot 1, so inserting a key also
 * changes the key before it. The array and node forms reduce first and synchronise afterwards.
 */
#include "animation/KFCurveFilterKeyReducer.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveFilterKeySync.h"
#include "animation/KFCurveNode.h"

#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

using KA = KFCurveKeyAttribute;

const char *const cKeyReducerMessages[] = {"No key", "Left unchanged"};
constexpr float kOneThird = 1.0f / 3.0f;

/// Adds the key at the time, cubic with the mode and data, unweighted, weights one third,
/// velocities 0; its index, −1 when it could not be added.
int AddFitKey(KFCurve &pWorking, KTime pTime, float pValue, uint32_t pTangentMode, float pRight, float pNextLeft)
{
    KFCurveKeyRecord lKey;
    lKey.Set(pTime, pValue, KA::eInterpolationCubic, pTangentMode, pRight, pNextLeft, 0, kOneThird, kOneThird, 0.0f,
             0.0f);
    // Stays −1 unless AddKey stores an index, which is how Refine notices a failed insertion.
    int lIndex = -1;
    pWorking.AddKey(pTime, lKey, &lIndex);
    return lIndex;
}

/// The source key in [lo, hi) the working curve misses the most (the first of equal misses) and
/// its squared miss.
std::pair<int, double> LargestMiss(KFCurve &pSource, KFCurve &pWorking, int lo, int hi, bool pSingle)
{
    int lWorst = lo;
    // Negative, so that even a miss of 0 at lo replaces it. A NaN miss never compares greater; if
    // all are NaN, the −1 returned ends the interval in Refine.
    double lWorstSquare = -1.0;
    int lHint = 0;
    // hi is left out because it is already a key of the working curve.
    for (int i = lo; i < hi; ++i) {
        const float lValue = pWorking.Evaluate(pSource.GetKeyTime(i), &lHint);
        double lSquare;
        if (pSingle) {
            const float lMiss = lValue - pSource.GetKeyValue(i);
            lSquare = double(lMiss * lMiss);
        } else {
            const double lMiss = double(lValue) - double(pSource.GetKeyValue(i));
            lSquare = lMiss * lMiss;
        }
        if (lSquare > lWorstSquare) {
            lWorstSquare = lSquare;
            lWorst = i;
        }
    }
    return {lWorst, lWorstSquare};
}

/// Inserts source keys until every key of [lo, hi] is within the precision. An explicit work
/// list in the order of a depth-first refinement, the left interval first: a curve read from a
/// file can need as many levels as it has keys.
void Refine(KFCurve &pSource, KFCurve &pWorking, int pLo, int pHi, double pPrecision, bool pSingle)
{
    // Squared to match the squared misses, and in the same arithmetic as LargestMiss: a precision
    // of 0.5 gives a limit of 0.25.
    const double lLimit = pSingle ? double(float(pPrecision) * float(pPrecision)) : pPrecision * pPrecision;
    std::vector<std::pair<int, int>> lWork{{pLo, pHi}};
    while (!lWork.empty()) {
        const auto [lo, hi] = lWork.back();
        lWork.pop_back();
        const auto [e, lSquare] = LargestMiss(pSource, pWorking, lo, hi, pSingle);
        if (!(lSquare > lLimit))
            continue;
        const float r = pSource.GetKeyRightDerivative(e);
        const float l = pSource.GetKeyLeftDerivative(e);
        const KTime lTime = pSource.GetKeyTime(e);
        // A position between two keys is rounded up to the index the new key will get, so lAt − 1
        // is the key before it. Its slot 1 must be read before the insertion, as it holds the left
        // derivative of the key that will follow the new one.
        const int lAt = int(std::ceil(pWorking.FindKey(lTime)));
        const float lNextLeft = lAt > 0 ? pWorking.GetKeyDataFloat(lAt - 1, 1) : 0.0f;
        // Without the break flag one slope serves both sides, so a corner in the source needs it
        // to keep two.
        const uint32_t lMode = r == l ? KA::eTangentUser : KA::eTangentUser | KA::eTangentBreak;
        const int lIndex = AddFitKey(pWorking, lTime, pSource.GetKeyValue(e), lMode, r, lNextLeft);
        if (lIndex < 0)
            continue; // no memory: the interval stays as it is
        // Completes the handover of derivatives. If A stores 2 for the left side of C, and B with
        // left 5 and right 3 goes between them, B takes 3 and 2 and the slot in A changes from 2
        // to 5.
        if (lIndex > 0)
            pWorking.SetKeyDataFloat(lIndex - 1, 1, l);
        // The right part is pushed first so that the left one is popped next. A part is kept only
        // when a key lies strictly inside it: with the worst miss of [0, 8] at 7, [7, 8] is
        // dropped and [0, 7] goes on.
        if (hi - e > 1)
            lWork.emplace_back(e, hi);
        if (e - lo > 1)
            lWork.emplace_back(lo, e);
    }
}

} // namespace

bool KFCurveKeyReducerSpan(const KFCurve &pSource, KTime pStart, KTime pStop, KTime &pOutStart, KTime &pOutStop,
                           KPqxError &pError)
{
    const int lCount = pSource.GetKeyCount();
    if (lCount < 2) {
        pError.SetLastErrorWithText(1, "KeyReducer, No key were changed by filter.");
        return false;
    }
    const KTime lFirst = pSource.GetKeyTime(0);
    const KTime lLast = pSource.GetKeyTime(lCount - 1);
    // With keys from 0 s to 10 s, an open start and a stop at 4 s give [0, 4]. A start at 12 s
    // with an open stop gives [12, 10], whose negative length is refused below.
    pOutStart = pStart > lFirst ? pStart : lFirst;
    pOutStop = pStop < lLast ? pStop : lLast;
    if ((pOutStop - pOutStart).ToSeconds() <= 0.0) {
        pError.SetLastErrorWithText(1, "KeyReducer, Invalid Time Span. No key were changed by filter.");
        return false;
    }
    return true;
}

void KFCurveFitKeys(KFCurve &pSource, KFCurve &pWorking, KTime pStart, KTime pStop, double pPrecision,
                    bool pSinglePrecision)
{
    // Rounds outwards to the enclosing keys: a span from between keys 2 and 3 to between keys 5
    // and 6 is fitted from key 2 to key 6.
    const int lFirst = int(std::floor(pSource.FindKey(pStart)));
    const int lLast = int(std::ceil(pSource.FindKey(pStop)));
    if (lFirst < 0 || lLast <= lFirst || lLast >= pSource.GetKeyCount())
        return;
    // The last key is the next key at this point, so its left derivative goes into the first key's
    // data; Refine passes it on as keys come in between.
    AddFitKey(pWorking, pSource.GetKeyTime(lFirst), pSource.GetKeyValue(lFirst), KA::eTangentUser,
              pSource.GetKeyRightDerivative(lFirst), pSource.GetKeyLeftDerivative(lLast));
    // Auto gains the chord flag on a cubic key: 0x2100.
    AddFitKey(pWorking, pSource.GetKeyTime(lLast), pSource.GetKeyValue(lLast), KA::eTangentAuto, 0.0f, 0.0f);
    Refine(pSource, pWorking, lFirst, lLast, pPrecision, pSinglePrecision);
}

void KFCurveMergeFittedKeys(KFCurve &pCopy, KFCurve &pWorking, KFCurve &pTarget)
{
    const int lLast = pWorking.GetKeyCount() - 1;
    if (lLast < 1) {
        KFCurveFilter::MergeCurves(pCopy, pWorking, pTarget);
        return;
    }
    const KTime lSeam = pWorking.GetKeyTime(lLast);
    const float lFittedLeft = pWorking.GetKeyLeftDerivative(lLast);
    KFCurveFilter::MergeCurves(pCopy, pWorking, pTarget);

    const int i = int(std::ceil(pTarget.FindKey(lSeam)));
    // Nothing is repaired when the seam key has no key before it to hold its left derivative, no
    // key after it to bend it, is not found at its time, or already has the fitted slope.
    if (i <= 0 || i >= pTarget.GetKeyCount() - 1 || pTarget.GetKeyTime(i) != lSeam ||
        pTarget.GetKeyLeftDerivative(i) == lFittedLeft)
        return;
    // Both slopes are read while the key still has its merged tangent mode, since the change of
    // flags and data below can alter them.
    const float lRight = pTarget.GetKeyRightDerivative(i);
    const float lNextLeft = pTarget.GetKeyLeftDerivative(i + 1);
    KA lKey = *pTarget.GetKeyAttribute(i);
    // The whole tangent mode is cleared before the new one is set; the other flags of the key
    // stay.
    lKey.mFlags = (lKey.mFlags & ~uint32_t(KA::eTangentModeFullMask)) | KA::eTangentUser | KA::eTangentBreak;
    lKey.mData[0] = lRight;
    pTarget.SetKeyAttribute(i, lKey);
    // A following key that reads its left derivative from this key's data keeps it.
    if (pTarget.GetKeyLeftDerivative(i + 1) != lNextLeft) {
        lKey.mData[1] = lNextLeft;
        pTarget.SetKeyAttribute(i, lKey);
    }
    // The left derivative of the seam key is stored in the key before it, so that key has to
    // change too.
    KA lBefore = *pTarget.GetKeyAttribute(i - 1);
    lBefore.mData[1] = lFittedLeft;
    pTarget.SetKeyAttribute(i - 1, lBefore);
}

KFCurveFilterKeyReducer::KFCurveFilterKeyReducer()
    : KFCurveFilter("Bezier Fit/Key Reducer", cKeyReducerMessages, int(std::size(cKeyReducerMessages)))
{
    Reset();
}

bool KFCurveFilterKeyReducer::Apply(KFCurve &pCurve)
{
    KTime lStart, lStop;
    if (!KFCurveKeyReducerSpan(pCurve, mStart, mStop, lStart, lStop, mError))
        return false;
    KFCurve lWorking;
    lWorking.CopyFrom(pCurve, false);
    KFCurveFitKeys(pCurve, lWorking, lStart, lStop, mPrecision, false);
    // pCurve is first the source of the fit and then the target of the merge, so the fit must be
    // finished and this full copy taken before the merge writes to it.
    KFCurve lCopy;
    lCopy.CopyFrom(pCurve, true);
    KFCurveMergeFittedKeys(lCopy, lWorking, pCurve);
    return true;
}

template <typename Reduce, typename Synchronise>
bool KFCurveFilterKeyReducer::ReduceThenSynchronise(bool pSeveral, Reduce pReduce, Synchronise pSynchronise)
{
    // The curves are reduced one by one with key sync off, then synchronised together.
    const bool lKeySync = mKeySync;
    // Any nested call that comes back through this method reads false here and skips its own
    // synchronisation, which leaves a single one at the end.
    mKeySync = false;
    const bool lResult = pReduce();
    // Runs whatever the reduction answered, over the filter's own interval.
    if (lKeySync && pSeveral) {
        KFCurveFilterKeySync lSync;
        lSync.SetStartTime(mStart);
        lSync.SetStopTime(mStop);
        pSynchronise(lSync);
    }
    mKeySync = lKeySync;
    return lResult;
}

bool KFCurveFilterKeyReducer::Apply(KFCurve **pCurves, int pCount)
{
    return ReduceThenSynchronise(
        pCount > 1, [&] { return KFCurveFilter::Apply(pCurves, pCount); },
        [&](KFCurveFilterKeySync &pSync) { pSync.Apply(pCurves, pCount); });
}

bool KFCurveFilterKeyReducer::Apply(KFCurveNode &pNode, bool pRecursive)
{
    return ReduceThenSynchronise(
        pNode.GetChildCount() > 1, [&] { return KFCurveFilter::Apply(pNode, pRecursive); },
        [&](KFCurveFilterKeySync &pSync) { pSync.Apply(pNode, pRecursive); });
}

void KFCurveFilterKeyReducer::Reset()
{
    KFCurveFilter::Reset();
    mKeySync = false;
    mPrecision = 1.0;
}

} // namespace pqxsdk_2012_0
