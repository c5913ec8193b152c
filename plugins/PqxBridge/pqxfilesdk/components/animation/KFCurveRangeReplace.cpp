// Replacing a time range of a curve with another curve's keys, and merging a curve in.
#include "animation/KFCurve.h"

#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

using KA = KFCurveKeyAttribute;

// Only a cubic key with the user flag counts here: its slopes are stored numbers that a mirrored
// value has to turn with. Both conditions are needed, since the tangent flag alone does not say
// how the key interpolates.
bool KFCurveRangeIsUser(const KA &pAttribute)
{
    return pAttribute.GetInterpolation() == KA::eInterpolationCubic && (pAttribute.mFlags & KA::eTangentUser);
}

/// Value offsets this small are none.
bool KFCurveRangeOffsets(float pOffset)
{
    return std::fabs(pOffset) > 1e-7f;
}

} // namespace

// Moves one key by the offset, or mirrors it: with pReflect the value becomes offset − value, so 3
// with an offset of 10 gives 7. Mirroring turns the curve upside down, so a user key's stored
// slopes change sign too. An index outside the keys is ignored.
void KFCurve::OffsetKeyForRange(int pIndex, float pOffset, bool pReflect, bool pWithPrevious)
{
    if (!IsValidIndex(pIndex))
        return;
    if (!pReflect) {
        AddToKeyValue(pIndex, pOffset);
        return;
    }
    SetKeyValue(pIndex, pOffset - Slot(pIndex).mValue);
    if (KFCurveRangeIsUser(*Slot(pIndex).mAttribute)) {
        // Keys can share an attribute record, so this key gets its own before the slopes are
        // written; otherwise other keys would turn as well. If none is given, the value stays
        // mirrored and the slopes stay as they were.
        if (KA *lOwn = MakeKeyAttributeUnique(pIndex)) {
            lOwn->mData[0] = -lOwn->mData[0];
            lOwn->mData[1] = -lOwn->mData[1];
            Notify(KFCurveEvent::eAttributeChanged, pIndex);
        }
        // The slope arriving at this key is kept in mData[1] of the key before it. Only the first
        // copied key asks for this; a later one's predecessor has had its own turn, and a second
        // negation would undo it.
        if (pWithPrevious && pIndex > 0)
            if (KA *lBefore = MakeKeyAttributeUnique(pIndex - 1)) {
                lBefore->mData[1] = -lBefore->mData[1];
                Notify(KFCurveEvent::eAttributeChanged, pIndex - 1);
            }
    }
}

// Common body of the three replace functions. pStart and pStop are in source time, and pTimeOffset
// carries them into this curve's time. The order matters: resolve the range, sample this curve,
// remove its keys, add the new ones, then put the sampled slopes back at the edges. A stop before
// the start changes nothing.
void KFCurve::ReplaceRange(const KFCurve &pSource, KTime pStart, KTime pStop, bool pExactInterval, bool pFill,
                           KTime pTimeOffset, const KFCurveRangeValues &pValues)
{
    const int lSourceCount = pSource.GetKeyCount();
    if (mKeyCount == 0 && lSourceCount == 0)
        return;
    const bool lFromMinusInfinity = pStart.Get() == KTime::kMinusInfinite;
    const bool lToInfinity = pStop.Get() == KTime::kInfinite;
    // Without source keys the infinite ends are this curve's first and last keys (in source time).
    const KFCurve &lEnds = lSourceCount > 0 ? pSource : *this;
    // This curve's keys are already in target time, so the offset is taken off here and added
    // again for the target range. With a first key at 100 and an offset of 30, lStart is 70 and
    // lTargetStart 100.
    const int64_t lEndsShift = lSourceCount > 0 ? 0 : pTimeOffset.Get();
    int64_t lStart = lFromMinusInfinity ? lEnds.GetKeyTime(0).Get() - lEndsShift : pStart.Get();
    int64_t lStop = lToInfinity ? lEnds.GetKeyTime(lEnds.GetKeyCount() - 1).Get() - lEndsShift : pStop.Get();
    if (lStop < lStart)
        return;
    int lFirstSource = lSourceCount, lLastSource = -1;
    for (int k = 0; k < lSourceCount; ++k) {
        const int64_t lTime = pSource.Slot(k).mTime.Get();
        if (lTime >= lStart && lTime <= lStop) {
            lFirstSource = k < lFirstSource ? k : lFirstSource;
            lLastSource = k;
        }
    }
    const bool lHasSourceKeys = lLastSource >= 0;
    // An inexact range shrinks to the source keys found in it. For 0 to 100 with source keys at 20
    // and 80, only 20 to 80 is cleared and an own key at 10 survives; an exact range clears all of
    // 0 to 100.
    if (!pExactInterval && lHasSourceKeys) {
        lStart = pSource.Slot(lFirstSource).mTime.Get();
        lStop = pSource.Slot(lLastSource).mTime.Get();
    }
    const int64_t lOffset = pTimeOffset.Get();
    const KTime lTargetStart(lStart + lOffset), lTargetStop(lStop + lOffset);
    // Paired with EndKeyModify at the end; an early return added between the two would leave the
    // modification open.
    BeginKeyModify();
    InvalidateCache();
    // Sampled before the removal, which changes the shape these slopes and values come from. The
    // slopes serve the copied edge keys, the values one tick outside serve the fill.
    const float lStartDerivative = EvaluateLeftDerivative(lTargetStart);
    const float lStopDerivative = EvaluateRightDerivative(lTargetStop);
    const float lValueBefore = Evaluate(KTime(lTargetStart.Get() - 1));
    const float lValueAfter = Evaluate(KTime(lTargetStop.Get() + 1));
    // This curve's keys strictly inside (start − 1 tick, stop + 1 tick), that is on [start, stop].
    if (mKeyCount > 0)
        RemoveKeysInTimeRange(lTargetStart, lTargetStop, true);
    if (lHasSourceKeys) {
        int lFirstCopied = -1, lLastCopied = -1;
        const double lSpan = double(lStop - lStart);
        for (int k = lFirstSource; k <= lLastSource; ++k) {
            const int64_t lTime = pSource.Slot(k).mTime.Get();
            const int lIndex = AddKeyFromCurve(KTime(lTime + lOffset), pSource, k);
            if (lIndex < 0)
                continue;
            lFirstCopied = lFirstCopied < 0 ? lIndex : lFirstCopied;
            lLastCopied = lIndex;
            // The offset comes before the scale, so the scale multiplies the moved value: 2 with
            // an offset of 1 and a scale of 3 ends as 9.
            if (KFCurveRangeOffsets(pValues.mInsideOffset) || pValues.mReflectInside)
                OffsetKeyForRange(lIndex, pValues.mInsideOffset, pValues.mReflectInside, k == lFirstSource);
            if (pValues.mScaled) {
                // The scale runs linearly over the resolved range. From 0 to 100 with scales 1 and
                // 3, a key at 25 gets 0.75 · 1 + 0.25 · 3 = 1.5. A range of zero length uses the
                // start scale.
                const double a = lSpan > 0.0 ? double(lTime - lStart) / lSpan : 0.0;
                MultiplyKeyValue(lIndex, float((1.0 - a) * pValues.mScaleAtStart + a * pValues.mScaleAtStop));
            }
        }
        if (KFCurveRangeOffsets(pValues.mAfterOffset) || pValues.mReflectAfter)
            for (int i = lLastCopied + 1; i < mKeyCount; ++i)
                OffsetKeyForRange(i, pValues.mAfterOffset, pValues.mReflectAfter, false);
        // The first copied key takes back the slope with which this curve used to arrive, so that
        // the part before the range keeps its end slope. An infinite start skips this.
        if (!lFromMinusInfinity && lFirstCopied >= 0) {
            const KA &lKey = *Slot(lFirstCopied).mAttribute;
            if (pValues.mScaled || (lKey.mFlags & (KA::eTangentUser | KA::eTangentAuto)))
                SetKeyLeftDerivative(lFirstCopied, lStartDerivative);
        }
        if (!lToInfinity && lLastCopied >= 0) {
            const KA &lKey = *Slot(lLastCopied).mAttribute;
            if (lKey.mFlags & (KA::eTangentUser | KA::eTangentAuto))
                SetKeyRightDerivative(lLastCopied, lStopDerivative);
        }
    } else if (pFill) {
        const uint32_t lCubic = KA::eInterpolationCubic;
        if (mKeyCount > 0) {
            // Keys one tick outside the range pin the old values there, so the held value inside
            // does not bend the curve beyond it. The key count is read after the removal: a curve
            // whose keys all lay in the range gets no such keys.
            SetCandidate(KTime(lTargetStart.Get() - 1), lValueBefore);
            AddKeyAtCandidate(nullptr, lCubic, KA::eTangentUser, eShapeKeep);
            SetCandidate(KTime(lTargetStop.Get() + 1), lValueAfter);
            AddKeyAtCandidate(nullptr, lCubic, KA::eTangentUser, eShapeKeep);
        }
        KFCurveKeyRecord lHold;
        lHold.Set(lTargetStart, pSource.GetDefaultValue(), lCubic, KA::eTangentUser, 0.0f, 0.0f, 0, KA::cUnsetWeight,
                  KA::cUnsetWeight, 0.0f, 0.0f);
        const int lFirst = AddKey(lTargetStart, lHold);
        lHold.SetTime(lTargetStop);
        const int lLast = AddKey(lTargetStop, lHold);
        // A second index not above the first becomes −1 and is skipped, so that one key is not
        // handled twice. Zero slopes on both sides keep the stretch flat.
        for (const int lIndex : {lFirst, lLast > lFirst ? lLast : -1})
            if (lIndex >= 0) {
                SetKeyLeftDerivative(lIndex, 0.0f);
                SetKeyRightDerivative(lIndex, 0.0f);
            }
    }
    InvalidateCache();
    EndKeyModify();
}

void KFCurve::ReplaceKeys(const KFCurve &pSource, KTime pStart, KTime pStop, bool pExactInterval, bool pFill,
                          KTime pTimeOffset)
{
    ReplaceRange(pSource, pStart, pStop, pExactInterval, pFill, pTimeOffset, KFCurveRangeValues());
}

void KFCurve::ReplaceKeysOffsetValues(const KFCurve &pSource, KTime pStart, KTime pStop, float pInsideOffset,
                                      float pAfterOffset, bool pReflectInside, bool pReflectAfter,
                                      bool pExactInterval, bool pFill, KTime pTimeOffset)
{
    KFCurveRangeValues lValues;
    lValues.mInsideOffset = pInsideOffset;
    lValues.mAfterOffset = pAfterOffset;
    lValues.mReflectInside = pReflectInside;
    lValues.mReflectAfter = pReflectAfter;
    ReplaceRange(pSource, pStart, pStop, pExactInterval, pFill, pTimeOffset, lValues);
}

void KFCurve::ReplaceKeysScaled(const KFCurve &pSource, KTime pStart, KTime pStop, float pScaleAtStart,
                                float pScaleAtStop, bool pExactInterval, bool pFill, KTime pTimeOffset)
{
    KFCurveRangeValues lValues;
    // Set even for scales of 1 and 1; ReplaceRange then restores the first key's left slope
    // whatever its tangent flags.
    lValues.mScaled = true;
    lValues.mScaleAtStart = pScaleAtStart;
    lValues.mScaleAtStop = pScaleAtStop;
    ReplaceRange(pSource, pStart, pStop, pExactInterval, pFill, pTimeOffset, lValues);
}

// Merges the source's keys in, without clearing the time they cover. A curve cannot be inserted
// into itself, as the loops read the source while adding keys here.
void KFCurve::InsertCurveAt(const KFCurve &pSource, KTime pTime, const KFCurveTangentInfo &pLeft)
{
    const int lSourceCount = pSource.GetKeyCount();
    if (lSourceCount == 0 || &pSource == this)
        return;
    // Puts the source's first key on pTime and keeps the spacing: keys at 50 and 80 inserted at
    // 200 land on 200 and 230.
    const int64_t lShift = pTime.Get() - pSource.Slot(0).mTime.Get();
    BeginKeyModify();
    // A last key at or after pTime means the new keys may fall between existing ones; otherwise
    // they all go behind the last key and can simply be appended.
    if (mKeyCount > 0 && Slot(mKeyCount - 1).mTime.Get() >= pTime.Get()) {
        for (int k = 0; k < lSourceCount; ++k) {
            const KTime lTime(pSource.Slot(k).mTime.Get() + lShift);
            bool lExists;
            const int lAt = FindInsertionIndex(lTime, lExists);
            // The key that will follow the added one keeps its left side.
            const int lFollower = lExists ? lAt + 1 : lAt;
            const bool lHasFollower = lFollower < mKeyCount;
            const KFCurveTangentInfo lFollowerLeft = lHasFollower ? GetKeyLeftTangentInfo(lFollower) : KFCurveTangentInfo();
            const int lIndex = AddKeyFromCurve(lTime, pSource, k);
            if (lIndex < 0)
                continue;
            // The added key is now the follower's predecessor, and that is where the follower's
            // left side is kept, so the copy read before the addition is written back.
            if (lHasFollower)
                SetKeyLeftTangentInfo(lIndex + 1, lFollowerLeft, true);
            SetKeyLeftTangentInfo(lIndex, k == 0 ? pLeft : pSource.GetKeyLeftTangentInfo(k), true);
        }
    } else {
        for (int k = 0; k < lSourceCount; ++k) {
            const int lIndex = AppendKeyFromCurve(KTime(pSource.Slot(k).mTime.Get() + lShift), pSource, k);
            if (k == 0 && lIndex >= 0)
                SetKeyLeftTangentInfo(lIndex, pLeft, true);
        }
    }
    ClearCandidate();
    EndKeyModify();
}

void KFCurveInsertCurveAt(KFCurve &pCurve, const KFCurve &pSource, KTime pTime, float pLeftDerivative,
                          float pLeftWeight, bool pLeftWeighted)
{
    KFCurveTangentInfo lLeft;
    lLeft.mDerivative = pLeftDerivative;
    lLeft.mWeight = pLeftWeight;
    lLeft.mWeighted = pLeftWeighted;
    pCurve.InsertCurveAt(pSource, pTime, lLeft);
}

} // namespace pqxsdk_2012_0
