/*
 * Holds the static helpers that curve filters share: key-kind queries, resampling, merging and
 * conversion of key kinds. The two grid resamplers and the kind conversion write into a separate
 * target curve while they evaluate an unchanged source, so source and target must be different
 * curves. The sample count is worked out and checked against a process-wide cap before any sample
 * is made. Failures that carry a message go to one error holder per thread, which has to be read
 * on the thread that made the call.
 */
#include "animation/KFCurveFilter.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"

#include <cmath>
#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

using KA = KFCurveKeyAttribute;

const char *const cFilterUtilityMessages[] = {"No key", "Multiple interpolation or tangeants types",
                                              "Multiple key count", "Unsynched keys", "Left unchanged"};

// The values are indices into the message table above, so the two have to change together.
enum EFilterUtilityError
{
    eUtilityNoKey = 0,
    eUtilityMultipleKinds = 1,
    eUtilityLeftUnchanged = 4
};

KPqxError &FilterUtilityError()
{
    // One holder per thread keeps a call on one thread from overwriting the error another is about
    // to read.
    thread_local KPqxError tError(cFilterUtilityMessages, int(std::size(cFilterUtilityMessages)));
    return tError;
}

constinit int64_t s_nResampleSampleCap = 10'000'000;

constexpr float cFilterUtilityOneThird = 1.0f / 3.0f;

/// The samples of the grid start, start + period, … up to stop, with one more at stop when
/// asked and the grid misses it: 0 when there is nothing to sample, −1 when the span leaves the
/// 64-bit range or the grid exceeds the cap.
int64_t FilterUtilityGridSize(KTime pStart, KTime pStop, KTime pPeriod, bool pAddStopKey, bool &pOutExtra)
{
    pOutExtra = false;
    // An empty span gives 0 even when start and stop are equal, so a single moment is not sampled.
    if (pStart >= pStop || pPeriod.Get() < 1)
        return 0;
    int64_t lSpan = 0;
    if (__builtin_sub_overflow(pStop.Get(), pStart.Get(), &lSpan))
        return -1;
    // From 0 to 25 with period 10 there are 2 steps, hence samples at 0, 10 and 20. The remainder
    // of 5 adds one at 25 if the stop is wanted, 4 in all.
    const int64_t lSteps = lSpan / pPeriod.Get();
    pOutExtra = pAddStopKey && lSpan % pPeriod.Get() != 0;
    const int64_t lSamples = lSteps + 1 + (pOutExtra ? 1 : 0);
    return lSteps >= s_nResampleSampleCap || lSamples > s_nResampleSampleCap ? -1 : lSamples;
}

/// Empties the target for the grid's samples and opens its key-modify bracket; the sample count,
/// or 0 (nothing to sample) or −1 (too many, error 4) with the target as it was.
int64_t FilterUtilityOpenGrid(KFCurve &pTarget, KTime pStart, KTime pStop, KTime pPeriod, bool pAddStopKey,
                              bool &pOutExtra)
{
    const int64_t lSamples = FilterUtilityGridSize(pStart, pStop, pPeriod, pAddStopKey, pOutExtra);
    if (lSamples < 0)
        FilterUtilityError().SetLastErrorID(eUtilityLeftUnchanged);
    if (lSamples <= 0)
        return lSamples;
    pTarget.ClearKeys();
    pTarget.ReserveKeys(int(lSamples));
    // The bracket is opened only for a positive count, and the caller that gets one has to close
    // it with EndKeyModify.
    pTarget.BeginKeyModify();
    return lSamples;
}

KFCurveKeyRecord FilterUtilityKey(KTime pTime, float pValue, uint32_t pInterpolation, uint32_t pTangentMode,
                                  float pRight = 0.0f, float pNextLeft = 0.0f)
{
    KFCurveKeyRecord lKey;
    lKey.Set(pTime, pValue, pInterpolation, pTangentMode, pRight, pNextLeft, 0, cFilterUtilityOneThird, cFilterUtilityOneThird, 0.0f, 0.0f);
    return lKey;
}

bool FilterUtilityIsUser(const KFCurve &pCurve, int pKey)
{
    if (pCurve.GetKeyInterpolation(pKey) != KA::eInterpolationCubic)
        return false;
    // The mode must match exactly: a mode that has the user bit together with the auto bit does
    // not count as user.
    const uint32_t lMode = pCurve.GetKeyTangentMode(pKey);
    return lMode == KA::eTangentUser || lMode == (KA::eTangentUser | KA::eTangentBreak);
}

/// Changes the key's record, made its own first, and notifies a key change when it differs.
template <typename Change>
void FilterUtilityChangeKey(KFCurve &pCurve, int pKey, Change pChange)
{
    const KFCurveKeyAttribute *lHeld = pCurve.GetKeyAttribute(pKey);
    if (!lHeld)
        return;
    // The change is tried on a local copy first. Only a real difference makes the key's record its
    // own, so a record shared between keys is not split, and no event sent, for nothing.
    KFCurveKeyAttribute lWanted = *lHeld;
    pChange(lWanted);
    if (lWanted.IsEqual(*lHeld))
        return;
    if (KFCurveKeyAttribute *lOwn = pCurve.MakeKeyAttributeUnique(pKey)) {
        lOwn->CopyDescription(lWanted);
        pCurve.Notify(KFCurveEvent::eAttributeChanged, pKey);
    }
}

/// The OR of the key bits under the mask; the first key that adds bits records error 1.
bool FilterUtilityKindsOf(int &pKinds, KFCurve &pCurve, bool pTangents)
{
    const int lCount = pCurve.GetKeyCount();
    pKinds = 0;
    if (lCount == 0) {
        FilterUtilityError().SetLastErrorWithText(eUtilityNoKey, "KFCurveFilter, No key to be filtered.");
        return false;
    }
    auto lBits = [&](int i) {
        return int(pTangents ? pCurve.GetKeyTangentMode(i) : pCurve.GetKeyInterpolation(i));
    };
    pKinds = lBits(0);
    bool lReported = false;
    for (int i = 1; i < lCount; ++i) {
        const int lKey = lBits(i);
        // Until the first difference pKinds still equals the bits of key 0, so this compares with
        // the first key. Later differences only add their bits, because the error is recorded
        // once.
        if (lKey != pKinds && !lReported) {
            FilterUtilityError().SetLastErrorWithText(eUtilityMultipleKinds,
                                                      pTangents ? "KFCurveFilter, No single tangeant mode."
                                                                : "KFCurveFilter, No single interpolation type.");
            lReported = true;
        }
        pKinds |= lKey;
    }
    // Mixed kinds still answer true; the caller learns of them from the combined bits or the
    // recorded error.
    return true;
}

} // namespace

KPqxError &KFCurveFilter::GetUtilityError()
{
    return FilterUtilityError();
}

int KFCurveFilter::GetUtilityLastErrorID()
{
    return FilterUtilityError().GetLastErrorID();
}

const char *KFCurveFilter::GetUtilityLastErrorString()
{
    return FilterUtilityError().GetLastErrorString();
}

int64_t KFCurveFilter::GetResampleSampleCap()
{
    return s_nResampleSampleCap;
}

void KFCurveFilter::SetResampleSampleCap(int64_t pCap)
{
    // Key counts are ints: the cap stays well inside them.
    constexpr int64_t cLargestCap = int64_t(1) << 30;
    // Zero and negative caps become 1, so a cap cannot be switched off by passing 0.
    s_nResampleSampleCap = pCap < 1 ? 1 : (pCap > cLargestCap ? cLargestCap : pCap);
}

bool KFCurveFilter::GetInterpolationType(int &pKinds, KFCurve &pCurve)
{
    return FilterUtilityKindsOf(pKinds, pCurve, false);
}

bool KFCurveFilter::GetTangentMode(int &pModes, KFCurve &pCurve)
{
    return FilterUtilityKindsOf(pModes, pCurve, true);
}

bool KFCurveFilter::CountKeyKinds(KFCurve &pCurve, int (&pCounts)[7])
{
    // The slots are constant, linear, cubic auto, cubic auto with break, cubic user, cubic user
    // with break and TCB. A key of another combination is counted nowhere, so the sum may be below
    // the key count.
    for (int &lCount : pCounts)
        lCount = 0;
    for (int i = 0; i < pCurve.GetKeyCount(); ++i) {
        switch (pCurve.GetKeyInterpolation(i)) {
        case KA::eInterpolationConstant:
            ++pCounts[0];
            break;
        case KA::eInterpolationLinear:
            ++pCounts[1];
            break;
        case KA::eInterpolationCubic:
            switch (pCurve.GetKeyTangentMode(i)) {
            case KA::eTangentAuto:
                ++pCounts[2];
                break;
            case KA::eTangentAuto | KA::eTangentBreak:
                ++pCounts[3];
                break;
            case KA::eTangentUser:
                ++pCounts[4];
                break;
            case KA::eTangentUser | KA::eTangentBreak:
                ++pCounts[5];
                break;
            case KA::eTangentTcb:
                ++pCounts[6];
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
    }
    return true;
}

KTime KFCurveFilter::TimeBeforeFirstKey(const KFCurve &pCurve, KTime pTime)
{
    // Zero stands for "not before the first key" and for a curve without keys alike. With the
    // first key at 100, time 40 gives 60.
    if (pCurve.GetKeyCount() == 0 || pTime >= pCurve.GetKeyTime(0))
        return KTime(0);
    return pCurve.GetKeyTime(0) - pTime;
}

KTime KFCurveFilter::TimeAfterLastKey(const KFCurve &pCurve, KTime pTime)
{
    const int lCount = pCurve.GetKeyCount();
    // The counterpart at the other end: with the last key at 100, time 130 gives 30, and time 100
    // or earlier gives 0.
    if (lCount == 0 || pTime <= pCurve.GetKeyTime(lCount - 1))
        return KTime(0);
    return pTime - pCurve.GetKeyTime(lCount - 1);
}

void KFCurveFilter::SetKeyKinds(int pInterpolation, int pTangentMode, KFCurveNode &pNode)
{
    for (int i = 0; i < pNode.GetChildCount(); ++i)
        if (KFCurveNode *lChild = pNode.GetChild(i))
            SetKeyKinds(pInterpolation, pTangentMode, *lChild);
    KFCurve *lCurve = pNode.GetCurve();
    if (!lCurve)
        return;
    lCurve->BeginKeyModify();
    for (int i = 0; i < lCurve->GetKeyCount(); ++i) {
        // A copy of the key's attribute is edited and set back, so whatever else it holds, such as
        // its slopes, goes along unchanged.
        KFCurveKeyAttribute lAttribute = *lCurve->GetKeyAttribute(i);
        lAttribute.SetInterpolation(uint32_t(pInterpolation) & KA::eInterpolationMask);
        lAttribute.SetTangentMode(uint32_t(pTangentMode));
        lCurve->SetKeyAttribute(i, lAttribute);
    }
    lCurve->EndKeyModify();
}

void KFCurveFilter::ResampleRange(KFCurve &pCurve, KTime pPeriod, KTime pStart, KTime pStop, bool pOnPeriod)
{
    if (pStart >= pStop || pPeriod.Get() < 1)
        return;
    const int lCount = pCurve.GetKeyCount();
    // Open ends become the first and last key. Without keys an open start becomes 0 and an open
    // stop the start, and that empty span ends the call below.
    KTime lFrom = pStart, lTo = pStop;
    if (lFrom.Get() == KTime::kMinusInfinite)
        lFrom = lCount > 0 ? pCurve.GetKeyTime(0) : KTime(0);
    if (lTo.Get() == KTime::kInfinite)
        lTo = lCount > 0 ? pCurve.GetKeyTime(lCount - 1) : lFrom;
    KTime lFirst = lFrom;
    // With period 10, a start of 25 moves to 30, but a start of 7 has the multiple 0 and stays.
    if (pOnPeriod && lFirst.Get() % pPeriod.Get() != 0) {
        const int64_t lMultiple = pPeriod.Get() * (lFirst.Get() / pPeriod.Get());
        if (lMultiple >= 1)
            lFirst = KTime(lMultiple) + pPeriod;
    }
    if (lFirst >= lTo)
        return;
    bool lExtra = false;
    // No extra sample is asked for at the stop: from 0 to 25 with period 10 the last one lies at
    // 20.
    const int64_t lSamples = FilterUtilityGridSize(lFirst, lTo, pPeriod, false, lExtra);
    if (lSamples < 0) {
        FilterUtilityError().SetLastErrorID(eUtilityLeftUnchanged);
        return;
    }
    KFCurve *lSamplesCurve = KFCurve::Create();
    if (!lSamplesCurve)
        return;
    lSamplesCurve->ReserveKeys(int(lSamples));
    // The search position is carried from sample to sample; the times only rise, so each search
    // can go on from the one before.
    int lSearch = 0;
    for (int64_t i = 0; i < lSamples; ++i) {
        const KTime lTime(lFirst.Get() + i * pPeriod.Get());
        lSamplesCurve->AppendKeyFast(lTime, pCurve.Evaluate(lTime, &lSearch));
    }
    // The samples replace the span from lFrom to lTo, not just the part the aligned grid covers.
    // They were collected in a curve of their own because evaluation needs the old keys up to the
    // last sample.
    pCurve.ReplaceKeys(*lSamplesCurve, lFrom, lTo, true, true, KTime(0));
    KFCurve::Destroy(lSamplesCurve);
}

bool KFCurveFilter::ResampleFixed(KFCurve &pSource, KFCurve &pTarget, KTime pStart, KTime pStop, KTime pPeriod,
                                  int pInterpolation, int pTangentMode, bool pAddStopKey)
{
    bool lExtra = false;
    // This clears the target, so passing the source as the target would lose the keys before they
    // are sampled.
    const int64_t lSamples = FilterUtilityOpenGrid(pTarget, pStart, pStop, pPeriod, pAddStopKey, lExtra);
    if (lSamples <= 0)
        return false;
    const int64_t lGrid = lSamples - (lExtra ? 1 : 0);
    int lSearch = 0;
    for (int64_t i = 0; i < lSamples; ++i) {
        // Grid times are computed from the start and not added up. Only the extra sample, when
        // there is one, has an index of lGrid and takes the exact stop.
        const KTime lTime = i < lGrid ? KTime(pStart.Get() + i * pPeriod.Get()) : pStop;
        pTarget.AddKey(lTime, FilterUtilityKey(lTime, pSource.Evaluate(lTime, &lSearch), uint32_t(pInterpolation),
                                               uint32_t(pTangentMode)));
    }
    pTarget.EndKeyModify();
    return true;
}

bool KFCurveFilter::ResampleKeepingKinds(KFCurve &pSource, KFCurve &pTarget, KTime pStart, KTime pStop,
                                         KTime pPeriod, bool pAddStopKey)
{
    bool lExtra = false;
    const int64_t lSamples = FilterUtilityOpenGrid(pTarget, pStart, pStop, pPeriod, pAddStopKey, lExtra);
    if (lSamples <= 0)
        return false;
    const int lCount = pSource.GetKeyCount();
    const int64_t lGrid = lSamples - (lExtra ? 1 : 0);
    // The key search and the evaluation each keep a position of their own, as both calls update
    // the one they are given.
    int lFindSearch = 0, lEvaluateSearch = 0;
    for (int64_t i = 0; i < lSamples; ++i) {
        const KTime lTime = i < lGrid ? KTime(pStart.Get() + i * pPeriod.Get()) : pStop;
        const double lIndex = pSource.FindKey(lTime, &lFindSearch);
        const float lValue = pSource.Evaluate(lTime, &lEvaluateSearch);
        uint32_t lInterpolation = KA::eInterpolationCubic;
        uint32_t lMode = KA::eTangentAuto;
        bool lUser = false;
        // Outside the source's key range there is no key to take a kind from, so the sample stays
        // cubic auto.
        if (lIndex >= 0.0 && lIndex <= double(lCount - 1)) {
            // Position 2.7 gives key 2, the key whose segment the sample lies in.
            const int lKey = int(lIndex);
            lInterpolation = pSource.GetKeyInterpolation(lKey);
            const uint32_t lFull = pSource.GetKeyTangentMode(lKey, true);
            lMode = lFull;
            if (lInterpolation == KA::eInterpolationCubic) {
                const uint32_t lExtraBits = lFull & 0x7000;
                // TCB samples become auto, since the new key is built without the source key's TCB
                // values; the extra bits are kept.
                lMode = (lFull & KA::eTangentModeMask) == KA::eTangentTcb ? (KA::eTangentAuto | lExtraBits) : lFull;
                lUser = FilterUtilityIsUser(pSource, lKey);
            }
        }
        float lRight = 0.0f, lLeft = 0.0f;
        // Only user keys need slopes from the source. They are measured at the sample's time, so
        // the new key follows the curve there and not the slope of the old key.
        if (lUser) {
            lRight = pSource.EvaluateRightDerivative(lTime);
            lLeft = pSource.EvaluateLeftDerivative(lTime);
        }
        const int lAdded = pTarget.AddKey(lTime, FilterUtilityKey(lTime, lValue, lInterpolation, lMode, lRight, lLeft));
        // A key record holds its own right slope and the left slope of the next key. This key's
        // left slope therefore has to be set through the curve once the key is in place.
        if (lUser && lAdded >= 0) {
            pTarget.SetKeyRightDerivative(lAdded, lRight);
            pTarget.SetKeyLeftDerivative(lAdded, lLeft);
        }
    }
    pTarget.EndKeyModify();
    return true;
}

void KFCurveFilter::MergeCurves(KFCurve &pBase, KFCurve &pReplacement, KFCurve &pTarget)
{
    const int lBaseCount = pBase.GetKeyCount();
    const int lReplacementCount = pReplacement.GetKeyCount();
    // With no keys on either side the target stays as it was and is not emptied.
    if (lBaseCount == 0 && lReplacementCount == 0)
        return;
    if (lReplacementCount == 0) {
        pTarget.CopyFrom(pBase, true);
        return;
    }
    const KTime lFirst = pReplacement.GetKeyTime(0);
    const KTime lLast = pReplacement.GetKeyTime(lReplacementCount - 1);
    // A replacement that reaches both ends of the base leaves no base key to keep, so a plain copy
    // does.
    if (lBaseCount == 0 || (lFirst <= pBase.GetKeyTime(0) && lLast >= pBase.GetKeyTime(lBaseCount - 1))) {
        pTarget.CopyFrom(pReplacement, true);
        return;
    }
    // Base keys before n and after g stay; the replacement's keys lie between.
    const int lBefore = int(std::ceil(pBase.FindKey(lFirst)));
    const int lAfter = int(std::floor(pBase.FindKey(lLast)));
    // The target is emptied here while both inputs are still to be read, so it must be neither of
    // them.
    pTarget.ClearKeys();
    // In the example above this is 4 + n + 1 − 2 − 1, that is n replacement keys and the two base
    // keys kept.
    pTarget.ReserveKeys(lBaseCount + lReplacementCount + lBefore - lAfter - 1);
    pTarget.BeginKeyModify();
    for (int i = 0; i < lBefore; ++i)
        pTarget.AppendKeyFromCurve(pBase.GetKeyTime(i), pBase, i);
    for (int i = 0; i < lReplacementCount; ++i)
        pTarget.AppendKeyFromCurve(pReplacement.GetKeyTime(i), pReplacement, i);
    for (int i = lAfter + 1; i < lBaseCount; ++i)
        pTarget.AppendKeyFromCurve(pBase.GetKeyTime(i), pBase, i);

    // A user key before the seam reaches the first replacement key with the base's slope there.
    if (lBefore >= 1 && lBefore < lBaseCount && FilterUtilityIsUser(pBase, lBefore - 1)) {
        const float lSlope = pBase.EvaluateRightDerivative(lFirst);
        // Slot 1 of a key's data is the left slope of the key after it, here the first replacement
        // key. The index fits both curves because the kept base keys were appended first.
        FilterUtilityChangeKey(pTarget, lBefore - 1, [&](KFCurveKeyAttribute &pKey) { pKey.mData[1] = lSlope; });
    }
    // The last replacement key leaves with the base's slope towards a user key after the seam.
    if (lAfter >= 0 && lAfter < lBaseCount - 1 && FilterUtilityIsUser(pBase, lAfter)) {
        const float lSlope = pBase.EvaluateLeftDerivative(lLast);
        // This slot of the base key before the seam holds the left slope of the first base key
        // kept after it. The last replacement key now precedes that key and has to take the value
        // over.
        const float lNextLeft = pBase.GetKeyAttribute(lAfter)->mData[1];
        FilterUtilityChangeKey(pTarget, lBefore + lReplacementCount - 1, [&](KFCurveKeyAttribute &pKey) {
            pKey.SetInterpolation(KA::eInterpolationCubic);
            // The key becomes user with break, so that its new right slope can differ from the
            // slope on its left.
            pKey.mFlags = (pKey.mFlags & ~0x7300u) | KA::eTangentUser | KA::eTangentBreak;
            pKey.mData[0] = lSlope;
            pKey.mData[1] = lNextLeft;
        });
    }
    pTarget.EndKeyModify();
}

KFCurve &KFCurveFilter::ConvertKeyKinds(KFCurve &pSource, KFCurve &pTarget, int pInterpolation, int pTangentMode,
                                        KTime pStep)
{
    // The full copy comes first, so keys that need no conversion are already in place, and a
    // refusal for too many samples returns this plain copy.
    pTarget.CopyFrom(pSource, true);
    const int lCount = pSource.GetKeyCount();
    const uint32_t lInterpolation = uint32_t(pInterpolation) & KA::eInterpolationMask;
    const uint32_t lMode = uint32_t(pTangentMode) & KA::eTangentModeFullMask;
    const bool lCubic = lInterpolation == KA::eInterpolationCubic;
    const uint32_t lUserBreak = KA::eTangentUser | KA::eTangentBreak;
    const uint32_t lAutoBreak = KA::eTangentAuto | KA::eTangentBreak;

    // What happens to each key: kept, rewritten in place, or resampled up to the next key.
    enum EConvert
    {
        eKeep,
        eRewrite,
        eResample
    };
    auto lConversion = [&](int k) {
        const uint32_t lKeyInterpolation = pSource.GetKeyInterpolation(k);
        if (lKeyInterpolation != lInterpolation)
            return eResample;
        const uint32_t lKeyMode = pSource.GetKeyTangentMode(k);
        // Tangent modes matter only for cubic keys: two constant or two linear keys count as equal
        // whatever their modes.
        if (!lCubic || lKeyMode == (lMode & KA::eTangentModeMask))
            return eKeep;
        const uint32_t lWanted = lMode & KA::eTangentModeMask;
        // Auto to user needs no samples, because the slopes the source has at the key can be
        // stored as user slopes. The same holds for user with break, which can also take over
        // plain user keys. The other changes of mode, such as user to auto, are resampled.
        const bool lToUser =
            lWanted == KA::eTangentUser && (lKeyMode == KA::eTangentAuto || lKeyMode == lAutoBreak);
        const bool lToUserBreak = lWanted == lUserBreak && (lKeyMode == KA::eTangentAuto ||
                                                            lKeyMode == lAutoBreak || lKeyMode == KA::eTangentUser);
        return lToUser || lToUserBreak ? eRewrite : eResample;
    };
    // The samples of key k: every step up to the next key, one at its own time for the last key
    // and for a step below one tick.
    auto lSampleCount = [&](int k) -> int64_t {
        if (k == lCount - 1 || pStep.Get() < 1)
            return 1;
        int64_t lSpan = 0;
        // A span beyond 64 bits answers with more than the cap, which makes the total below refuse
        // the conversion.
        if (__builtin_sub_overflow(pSource.GetKeyTime(k + 1).Get(), pSource.GetKeyTime(k).Get(), &lSpan))
            return s_nResampleSampleCap + 1;
        // The next key's own time is left out: a span of 25 with step 10 gives 3 samples, at 0, 10
        // and 20, and a span of 20 gives 2, at 0 and 10.
        return lSpan <= 0 ? 1 : (lSpan - 1) / pStep.Get() + 1;
    };
    int64_t lTotal = 0;
    // Counting stops as soon as the cap is passed, before the target gets its first new key.
    for (int k = 0; k < lCount && lTotal <= s_nResampleSampleCap; ++k)
        if (lConversion(k) == eResample)
            lTotal += lSampleCount(k);
    if (lTotal > s_nResampleSampleCap) {
        FilterUtilityError().SetLastErrorID(eUtilityLeftUnchanged);
        return pTarget;
    }

    pTarget.BeginKeyModify();
    // In place first, while the target's indices are still the source's.
    for (int k = 0; k < lCount; ++k)
        if (lConversion(k) == eRewrite) {
            const float lRight = pSource.GetKeyRightDerivative(k);
            // The record also stores the next key's left slope, and the last key has no next one,
            // so it gets 0.
            const float lNextLeft = k + 1 < lCount ? pSource.GetKeyLeftDerivative(k + 1) : 0.0f;
            pTarget.SetKeyFull(k, pSource.GetKeyTime(k), pSource.GetKeyValue(k), KA::eInterpolationCubic, lMode,
                               lRight, lNextLeft, 0, cFilterUtilityOneThird, cFilterUtilityOneThird, 0.0f, 0.0f);
        }
    // Samples whose mode includes the auto bit also get the chord bit; keys rewritten in place
    // above do not.
    const uint32_t lSampleMode = lCubic && (lMode & KA::eTangentAuto) ? lMode | KA::eTangentChord : lMode;
    int lSearch = 0;
    for (int k = 0; k < lCount; ++k) {
        // The decision and the key times come from the source, whose indices hold still while the
        // samples added to the target shift the indices there.
        if (lConversion(k) != eResample)
            continue;
        const uint32_t lSampleInterpolation = lCubic ? KA::eInterpolationCubic : lInterpolation;
        const int64_t lSamples = lSampleCount(k);
        for (int64_t s = 0; s < lSamples; ++s) {
            // Sample 0 lies at the key's own time. With a step below one tick it is the only one,
            // so the key changes its kind without new keys after it.
            const KTime lTime(pSource.GetKeyTime(k).Get() + s * (pStep.Get() < 1 ? 0 : pStep.Get()));
            pTarget.AddKey(lTime, FilterUtilityKey(lTime, pSource.Evaluate(lTime, &lSearch), lSampleInterpolation,
                                                   lSampleMode));
        }
    }
    pTarget.EndKeyModify();
    return pTarget;
}

} // namespace pqxsdk_2012_0
