// Evaluating a curve: segments by interpolation, weighted segments, extrapolation and the cache.
#include "animation/KFCurve.h"

#include "animation/KFCurveBezier.h"

#include <atomic>
#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

// This is the first double above the int64_t range. INT64_MAX has no exact double, so the
// comparisons use this power of two instead.
constexpr double kTwoTo63 = 9223372036854775808.0;

/// A tick count from a double, saturated to the time range.
int64_t KFCurveSaturatedTicks(double pTicks)
{
    // Converting an out-of-range double to int64_t is undefined, so both ends are caught before
    // the cast. The comparison includes equality because 2^63 itself no longer fits.
    if (pTicks >= kTwoTo63)
        return INT64_MAX;
    if (pTicks <= -kTwoTo63)
        return INT64_MIN;
    return int64_t(pTicks);
}

std::atomic<uint64_t> sSegmentStarts{0};

} // namespace

// Each call takes the next number from a counter shared by all curves and puts it in the upper 32
// bits, leaving 2^32 values before the next start: the third call returns 2 << 32.
uint64_t KFCurve::NewSegmentStart()
{
    // Relaxed order is enough: the increment alone makes the numbers distinct, and no other memory
    // is published through the counter.
    return sSegmentStarts.fetch_add(1, std::memory_order_relaxed) << 32;
}

double KFCurve::KeySeconds(int pFrom, int pTo) const
{
    return (Slot(pTo).mTime - Slot(pFrom).mTime).ToSeconds();
}

// Value change per second between two keys. The keys must lie at different times, since the time
// between them is the divisor.
double KFCurve::KeySlope(int pFrom, int pTo) const
{
    return (double(Slot(pTo).mValue) - double(Slot(pFrom).mValue)) / KeySeconds(pFrom, pTo);
}

// Gives the four Bezier control values of the segment from key pSegment to the next, which must
// exist. The last computed segment is kept in the curve, so repeated evaluation inside one segment
// skips the derivative and weight lookups. Although const, a miss overwrites that cache.
void KFCurve::SegmentControls(int pSegment, float *pOutValues, float &pOutRightWeight, float &pOutLeftWeight) const
{
    // The key count is compared beside the update counter because AppendReadKey raises the count
    // without stepping the counter itself.
    if (pSegment == mSegmentCacheIndex && mUpdateCounter == mSegmentCacheCounter && mKeyCount == mSegmentCacheKeys) {
        for (int k = 0; k < 4; ++k)
            pOutValues[k] = mSegmentCacheControls[k];
        pOutRightWeight = mSegmentCacheWeights[0];
        pOutLeftWeight = mSegmentCacheWeights[1];
        return;
    }
    const int i = pSegment, j = pSegment + 1;
    const double lSeconds = KeySeconds(i, j);
    const float lFrom = Slot(i).mValue, lTo = Slot(j).mValue;
    // The left key's attribute alone decides whether the segment is weighted, for the weights at
    // both of its ends.
    const bool lWeighted = (Slot(i).mAttribute->mFlags & KFCurveKeyAttribute::eWeightedMask) != 0;
    pOutRightWeight = lWeighted ? GetKeyRightWeight(i) : KFCurveKeyAttribute::cUnsetWeight;
    pOutLeftWeight = lWeighted ? GetKeyLeftWeight(j) : KFCurveKeyAttribute::cUnsetWeight;
    pOutValues[0] = lFrom;
    pOutValues[3] = lTo;
    if (lWeighted) {
        // The inner controls lie along the end tangents, at a distance set by the weight. From
        // value 10 with derivative 6 over 2 seconds, a weight of 0.5 gives 10 + 6 * 2 * 0.5 = 16.
        pOutValues[1] = float(lFrom + GetKeyRightDerivative(i) * lSeconds * pOutRightWeight);
        pOutValues[2] = float(lTo - GetKeyLeftDerivative(j) * lSeconds * pOutLeftWeight);
    } else {
        // With handles at one third, time runs linearly with the Bezier parameter, so
        // EvaluateIndex can use the time fraction as the parameter directly.
        pOutValues[1] = float(lFrom + GetKeyRightDerivative(i) * lSeconds / 3.0);
        pOutValues[2] = float(lTo - GetKeyLeftDerivative(j) * lSeconds / 3.0);
    }
    for (int k = 0; k < 4; ++k)
        mSegmentCacheControls[k] = pOutValues[k];
    mSegmentCacheWeights[0] = pOutRightWeight;
    mSegmentCacheWeights[1] = pOutLeftWeight;
    mSegmentCacheIndex = pSegment;
    mSegmentCacheCounter = mUpdateCounter;
    mSegmentCacheKeys = mKeyCount;
}

// Finds the Bezier parameter at which the segment's time curve reaches pFraction. Weights make
// time nonlinear in the parameter, so the value curve cannot be read at the fraction itself.
float KFCurve::SolveWeightedParameter(float pFraction, float pRightWeight, float pLeftWeight)
{
    const float lTimes[4] = {0.0f, pRightWeight, 1.0f - pLeftWeight, 1.0f};
    // Secant steps from the two ends, the nearer one first.
    float lOlder = 1.0f, lNewer = 0.0f;
    // The time curve is 0 at parameter 0 and 1 at parameter 1, so the first two residuals need no
    // evaluation.
    float lOlderResidual = 1.0f - pFraction, lNewerResidual = -pFraction;
    if (std::fabs(lOlderResidual) < std::fabs(lNewerResidual)) {
        std::swap(lOlder, lNewer);
        std::swap(lOlderResidual, lNewerResidual);
    }
    // Equal residuals would divide by zero in the secant step, and the cap of 15 steps ends a
    // search that does not settle.
    for (int lStep = 0; lStep < 15 && lNewerResidual != 0.0f && lNewerResidual != lOlderResidual; ++lStep) {
        // For fraction 0.8 the search starts at 1 with residual 0.2 against -0.8 at 0, and the
        // first step gives 1 - 0.2 / 1.0 = 0.8.
        const float lNext = lNewer + (lOlder - lNewer) * lNewerResidual / (lNewerResidual - lOlderResidual);
        const float lMove = lNext - lNewer;
        lOlder = lNewer;
        lOlderResidual = lNewerResidual;
        lNewer = lNext;
        lNewerResidual = KFCurveBezierAt(lTimes, lNewer) - pFraction;
        if (std::fabs(lMove) < 1e-6f)
            break;
    }
    return lNewer;
}

// Reads the curve at a fractional key index: the whole part names the segment's left key and the
// fraction is the position in time within the segment.
float KFCurve::EvaluateIndex(double pIndex)
{
    // This must come before any slot is read; FindKeyWithExtrapolation returns -1 for a curve
    // without keys.
    if (mKeyCount == 0)
        return mDefaultValue;
    if (mKeyCount == 1)
        return Slot(0).mValue;
    // An index before the first or after the last key (an unknown extrapolation type) holds
    // that key's value; not a number reads as the first key.
    const double lIndex = !(pIndex > 0.0) ? 0.0 : (pIndex > mKeyCount - 1 ? double(mKeyCount - 1) : pIndex);
    // Not negative here, so truncation is the floor.
    const int i = int(lIndex), j = lIndex > double(i) ? i + 1 : i;
    // A whole index gives the key's own value whatever its interpolation. After this line i + 1 is
    // a valid key, because the index was clamped to the last one.
    if (i == j)
        return Slot(i).mValue;
    const float lFraction = float(lIndex - i);
    const KFCurveKeyAttribute &lAttribute = *Slot(i).mAttribute;
    switch (lAttribute.GetInterpolation()) {
    case KFCurveKeyAttribute::eInterpolationConstant:
        // On a constant segment this flag selects the next key's value. Between keys of 5 and 9
        // the result is 5 without it and 9 with it.
        return (lAttribute.mFlags & KFCurveKeyAttribute::eTangentAuto) ? Slot(j).mValue : Slot(i).mValue;
    case KFCurveKeyAttribute::eInterpolationLinear:
        return (Slot(j).mValue - Slot(i).mValue) * lFraction + Slot(i).mValue;
    case KFCurveKeyAttribute::eInterpolationCubic: {
        float lControls[4], lRightWeight, lLeftWeight;
        SegmentControls(i, lControls, lRightWeight, lLeftWeight);
        if (!(lAttribute.mFlags & KFCurveKeyAttribute::eWeightedMask))
            return KFCurveBezierAt(lControls, lFraction);
        return KFCurveBezierAt(lControls, SolveWeightedParameter(lFraction, lRightWeight, lLeftWeight));
    }
    default:
        return 0.0f;
    }
}

// Handles slope extrapolation itself, since its values lie on no segment, and passes other times
// through FindKeyWithExtrapolation to EvaluateIndex. The slope returns leave the search index
// untouched.
float KFCurve::Evaluate(KTime pTime, int *pSearchIndex)
{
    if (mKeyCount > 1) {
        const int64_t lTime = pTime.Get();
        const int64_t lFirst = Slot(0).mTime.Get(), lLast = Slot(mKeyCount - 1).mTime.Get();
        // Each time is converted before subtracting, because the int64_t difference of far-apart
        // keys could overflow.
        const double lPeriod = double(lLast) - double(lFirst);
        // Keep slope: along the end key's derivative, for as many periods as the repetition
        // says (a negative one is unlimited); the limits in double, saturated.
        if (mPreExtrapolation == 4 && lTime < lFirst) {
            const float lSlope = GetKeyRightDerivative(0);
            if (mPreExtrapolationCount >= 0) {
                const double lSpan = mPreExtrapolationCount * lPeriod;
                // Past the limit the value stays where the slope ended. With first value 10, slope
                // 3 per second, a 1 second key range and count 2, it stays at 10 - 2 * 3 = 4.
                if (lTime < KFCurveSaturatedTicks(double(lFirst) - lSpan))
                    return float(Slot(0).mValue - lSpan / double(KTime::kTicksPerSecond) * lSlope);
            }
            return float(Slot(0).mValue + (pTime - Slot(0).mTime).ToSeconds() * lSlope);
        }
        if (mPostExtrapolation == 4 && lTime > lLast) {
            const float lSlope = GetKeyLeftDerivative(mKeyCount - 1);
            const float lValue = Slot(mKeyCount - 1).mValue;
            if (mPostExtrapolationCount >= 0) {
                const double lSpan = mPostExtrapolationCount * lPeriod;
                if (KFCurveSaturatedTicks(double(lLast) + lSpan) < lTime)
                    return float(lValue + lSpan / double(KTime::kTicksPerSecond) * lSlope);
            }
            return float(lValue + (pTime - Slot(mKeyCount - 1).mTime).ToSeconds() * lSlope);
        }
    }
    return EvaluateIndex(FindKeyWithExtrapolation(pTime, pSearchIndex));
}

// Tries the memo first, and on a miss evaluates normally and records the segment found.
// pSearchIndex must not be null, as it is dereferenced after the evaluation.
float KFCurve::Evaluate(KTime pTime, int *pSearchIndex, KFCurveSegmentMemo &pMemo)
{
    float lValue;
    if (EvaluateFromMemo(pTime.Get(), pSearchIndex, pMemo, lValue))
        return lValue;
    lValue = Evaluate(pTime, pSearchIndex);
    NoteSegment(pTime, *pSearchIndex, pMemo);
    return lValue;
}

// Records in the memo the segment that contains pTime, using the index the search just left. Only
// times strictly between two neighbouring keys are recorded.
void KFCurve::NoteSegment(KTime pTime, int pSearchIndex, KFCurveSegmentMemo &pMemo)
{
    // Cleared first and set last, so each early return leaves the memo without a segment.
    pMemo.mLow = -1;
    const int64_t lTime = pTime.Get();
    if (mKeyCount < 2 || pSearchIndex < 0 || pSearchIndex >= mKeyCount)
        return;
    // The search leaves the upper key after an upward search, the lower after a downward one.
    int lLow = -1;
    // Testing the actual time rejects an index left by a repeated or mirrored time, or not updated
    // by slope extrapolation. Times exactly on a key are left out because they take the key's
    // value, not the segment's.
    if (pSearchIndex > 0 && Slot(pSearchIndex - 1).mTime.Get() < lTime && lTime < Slot(pSearchIndex).mTime.Get())
        lLow = pSearchIndex - 1;
    else if (pSearchIndex + 1 < mKeyCount && Slot(pSearchIndex).mTime.Get() < lTime &&
             lTime < Slot(pSearchIndex + 1).mTime.Get())
        lLow = pSearchIndex;
    if (lLow < 0)
        return;
    const KFCurveKeyAttribute &lAttribute = *Slot(lLow).mAttribute;
    float *c = pMemo.mControls;
    switch (lAttribute.GetInterpolation()) {
    case KFCurveKeyAttribute::eInterpolationConstant:
        pMemo.mKind = 0;
        c[0] = (lAttribute.mFlags & KFCurveKeyAttribute::eTangentAuto) ? Slot(lLow + 1).mValue : Slot(lLow).mValue;
        break;
    case KFCurveKeyAttribute::eInterpolationLinear:
        pMemo.mKind = 1;
        c[0] = Slot(lLow).mValue;
        c[1] = Slot(lLow + 1).mValue;
        break;
    case KFCurveKeyAttribute::eInterpolationCubic:
        SegmentControls(lLow, c, pMemo.mWeights[0], pMemo.mWeights[1]);
        pMemo.mKind = (lAttribute.mFlags & KFCurveKeyAttribute::eWeightedMask) ? 3 : 2;
        break;
    default:
        return;
    }
    // These fields record the state of the curve from which the controls were taken.
    pMemo.mCurve = this;
    pMemo.mUpdateCounter = mUpdateCounter;
    pMemo.mKeyCount = mKeyCount;
    pMemo.mSegmentDrops = mSegmentDrops;
    pMemo.mLowTime = Slot(lLow).mTime.Get();
    pMemo.mHighTime = Slot(lLow + 1).mTime.Get();
    pMemo.mSeconds = SegmentSeconds(pMemo.mHighTime, pMemo.mLowTime);
    pMemo.mLow = lLow;
}

// Maps a time outside the keys back into their range by the extrapolation type, then returns its
// fractional key index. A null pSearchIndex uses the curve's own search index.
double KFCurve::FindKeyWithExtrapolation(KTime pTime, int *pSearchIndex)
{
    if (mKeyCount == 0)
        return -1.0;
    int &lIndex = pSearchIndex ? *pSearchIndex : mSearchIndex;
    const int64_t lTime = pTime.Get();
    const int64_t lFirst = Slot(0).mTime.Get(), lLast = Slot(mKeyCount - 1).mTime.Get();
    // Unsigned: the span of the keys always fits, also between times far apart.
    const uint64_t lPeriod = uint64_t(lLast) - uint64_t(lFirst);
    int64_t lMapped = lTime;
    if (lTime < lFirst) {
        if (mPreExtrapolation == 1) {
            lIndex = 0;
            return 0.0;
        }
        // Read as unsigned, a count of -1 becomes 4294967295 repetitions, in practice unlimited.
        const double lRepetition = double(uint32_t(mPreExtrapolationCount));
        double lLimit = double(lFirst) - lRepetition * double(lPeriod);
        // A limit below the tick range moves up to a whole number of periods from the first key:
        // if the range holds 5.5 periods, the limit lies 4 periods back.
        if (lLimit < -kTwoTo63)
            lLimit = double(lFirst) + (std::trunc((-kTwoTo63 - double(lFirst)) / double(lPeriod)) + 1.0) * double(lPeriod);
        // A single key has period 0, so its limit is the key itself and this returns before the
        // divisions by the period.
        if (double(lTime) <= lLimit) {
            lIndex = 0;
            return 0.0;
        }
        // Whole periods back to the key range, and the rest in (−P, 0].
        const double lOffset = double(lTime) - double(lFirst);
        const double lPeriods = -std::trunc(lOffset / double(lPeriod));
        // The rest lies in (−P, 0], so the mapped times lie within the keys; they are taken in
        // unsigned ticks, which wrap back into range where a signed step would overflow.
        const int64_t lRest = KFCurveSaturatedTicks(lPeriods * double(lPeriod) + lOffset);
        // With keys from 100 to 200, time 30 has offset -70, no whole period and rest -70:
        // repeating gives 200 - 70 = 130, mirroring gives 100 + 70 = 170.
        const int64_t lRepeated = int64_t(uint64_t(lLast) + uint64_t(lRest));
        if (mPreExtrapolation == 2)
            lMapped = lRepeated;
        else if (mPreExtrapolation == 3)
            lMapped = std::fmod(lPeriods, 2.0) == 0.0 ? int64_t(uint64_t(lFirst) - uint64_t(lRest)) : lRepeated;
    } else if (lTime > lLast) {
        if (mPostExtrapolation == 1) {
            lIndex = mKeyCount - 1;
            return mKeyCount - 1;
        }
        const double lRepetition = double(uint32_t(mPostExtrapolationCount));
        const int64_t lLimit = KFCurveSaturatedTicks(double(lLast) + lRepetition * double(lPeriod));
        if (lTime >= lLimit) {
            lIndex = mKeyCount - 1;
            return mKeyCount - 1;
        }
        // Unsigned, the offset from the last key always fits.
        const uint64_t lOffset = uint64_t(lTime) - uint64_t(lLast);
        // With keys from 100 to 200, time 330 has offset 130, one whole period and rest 30.
        // Repeating gives 130, and so does mirroring, as odd periods run forward.
        const uint64_t lPeriods = lOffset / lPeriod;
        const uint64_t lRest = lOffset - lPeriods * lPeriod;
        if (mPostExtrapolation == 2)
            lMapped = int64_t(uint64_t(lFirst) + lRest);
        else if (mPostExtrapolation == 3)
            lMapped = lPeriods % 2 == 0 ? int64_t(uint64_t(lLast) - lRest) : int64_t(uint64_t(lFirst) + lRest);
    }
    return FindKey(KTime(lMapped), &lIndex);
}

// Counts the keys with all repetitions laid out. Neighbouring repetitions share an end key, so
// each adds one key less than the curve has: 4 keys with counts 1 and 2 give 3 * 3 + 4 = 13.
int KFCurve::GetCycleKeyCount() const
{
    return (mPreExtrapolationCount + mPostExtrapolationCount) * (mKeyCount - 1) + mKeyCount;
}

// Maps an index in that laid-out sequence to a real key and a region: 0 before, 1
// pre-extrapolation, 2 the keys, 3 post-extrapolation, 4 after. For 4 keys with counts 1 and 2,
// indices 0 to 2 are region 1, 3 to 6 region 2 and 7 to 12 region 3.
int KFCurve::GetCycleKeyIndex(int pVirtualIndex, int *pOutRegion) const
{
    const int n = mKeyCount, N = n - 1;
    const int a = mPreExtrapolationCount, b = mPostExtrapolationCount;
    const int v = pVirtualIndex;
    int lRegion, lKey;
    auto lHeld = [n](int pKey) { return pKey < 0 ? 0 : (pKey > n - 1 ? n - 1 : pKey); };
    if (n == 0 || v < 0) {
        lRegion = 0;
        lKey = 0;
    } else if (v < a * N) {
        lRegion = 1;
        // N is not zero here: with a single key, a * N is 0 and no index reaches this branch.
        const int w = v % N;
        switch (mPreExtrapolation) {
        case 1: lKey = 0; break;
        case 2: lKey = w; break;
        // Repetitions are counted back from the keys, and odd ones run reversed. With 4 keys and a
        // = 2, index 4 has w = 1 in the nearest repetition, giving key 4 - 1 - 1 = 2.
        case 3: lKey = (a - w / N) % 2 != 0 ? n - 1 - w : w; break;
        default: lKey = lHeld(v); break;
        }
    } else if (v < a * N + n) {
        lRegion = 2;
        lKey = v - a * N;
    } else if (v < (a + b) * N + n) {
        lRegion = 3;
        // This equals v - a * N + N, so the remainder counts from the shared end key. With 4 keys
        // and a = 1, index 7 gives 7 % 3 = 1, the key after the shared one.
        const int lShifted = n - N * a - 1 + v;
        const int w = lShifted % N;
        switch (mPostExtrapolation) {
        case 1: lKey = N; break;
        case 2: lKey = w; break;
        case 3: lKey = (b - (n - N * a - 1 + w) / N - 1) % 2 != 0 ? n - 1 - w : w; break;
        default: lKey = lHeld(v); break;
        }
    } else {
        lRegion = 4;
        lKey = N;
    }
    // The region is optional; callers that need only the key may pass null.
    if (pOutRegion)
        *pOutRegion = lRegion;
    return lKey;
}

} // namespace pqxsdk_2012_0
