// Changes to all keys of a curve (or its selected ones): interpolation, tangent mode, values,
// tangent scaling and offsets in time and value; and moving one key in time.
#include "animation/KFCurve.h"

namespace pqxsdk_2012_0 {

namespace {

using KA = KFCurveKeyAttribute;

/// The tick count of the library's time tolerance.
int64_t KFCurveToleranceTicks()
{
    return int64_t(KFCurve::kTimeToleranceSeconds * double(KTime::kTicksPerSecond));
}

/// Applies the change to every key (or every selected key) inside one bracket; true.
template <typename Change>
bool KFCurveForEditedKeys(KFCurve &pCurve, bool pOnlySelected, Change pChange)
{
    pCurve.BeginKeyModify();
    pCurve.InvalidateCache();
    for (int i = 0; i < pCurve.GetKeyCount(); ++i)
        if (!pOnlySelected || pCurve.IsKeySelected(i))
            pChange(i);
    pCurve.EndKeyModify();
    return true;
}

} // namespace

void KFCurve::ChangeKeyKeepingSlopes(int pIndex, uint32_t pInterpolation, uint32_t pMode, bool pModeChange)
{
    const bool lHasNext = pIndex + 1 < mKeyCount;
    // The stored numbers mean different things in different modes, so the slopes that depend on
    // this key's mode are read before it changes.
    const float lRight = GetKeyRightDerivative(pIndex);
    const float lNextLeft = lHasNext ? GetKeyLeftDerivative(pIndex + 1) : 0.0f;
    const float lOwnLeft = pIndex > 0 ? GetKeyLeftDerivative(pIndex) : 0.0f;
    KA *lOwn = MakeKeyAttributeUnique(pIndex);
    if (!lOwn)
        return;
    if (pModeChange) {
        lOwn->SetTangentMode(pMode);
    } else {
        // The old numbers were in the form of the old interpolation; they are zeroed, and the
        // slopes are written back below.
        lOwn->mData[0] = 0.0f;
        lOwn->mData[1] = 0.0f;
        lOwn->SetInterpolation(pInterpolation);
    }
    lOwn->mFlags &= ~KA::eMarkMask;
    Notify(KFCurveEvent::eAttributeChanged, pIndex);
    if (lHasNext) {
        SetKeyMark(pIndex + 1, 0);
        SetKeyLeftDerivative(pIndex + 1, lNextLeft);
    }
    // The key's own left side is read through its mode too: it is written back in the new form.
    if (pIndex > 0)
        SetKeyLeftDerivative(pIndex, lOwnLeft);
    // Written last, because on a user key without break writing the left slope also sets the right
    // one. With left 1 and right 3, the right side becomes 1 for a moment and then 3 again.
    if (lHasNext)
        SetKeyRightDerivative(pIndex, lRight);
}

bool KFCurve::SetAllKeysInterpolation(bool pOnlySelected, uint32_t pInterpolation)
{
    BeginKeyModify();
    InvalidateCache();
    for (int j = mKeyCount - 1; j >= 0; --j) {
        const KA &lKey = *Slot(j).mAttribute;
        // Keys that already have the interpolation are skipped, so their data is not zeroed and
        // rebuilt.
        if ((pOnlySelected && !lKey.IsSelected()) || lKey.GetInterpolation() == (pInterpolation & KA::eInterpolationMask))
            continue;
        ChangeKeyKeepingSlopes(j, pInterpolation, 0, false);
    }
    EndKeyModify();
    return true;
}

bool KFCurve::SetAllKeysTangentMode(bool pOnlySelected, uint32_t pMode)
{
    BeginKeyModify();
    InvalidateCache();
    for (int j = mKeyCount - 1; j >= 0; --j) {
        const KA &lKey = *Slot(j).mAttribute;
        if ((pOnlySelected && !lKey.IsSelected()) || lKey.GetTangentMode() == (pMode & KA::eTangentModeMask))
            continue;
        ChangeKeyKeepingSlopes(j, 0, pMode, true);
    }
    EndKeyModify();
    return true;
}

bool KFCurve::SetAllKeysValue(bool pOnlySelected, float pValue)
{
    // Without keys the default value takes the new value. An empty curve has no selected keys, so
    // a call for selected keys changes nothing.
    if (mKeyCount == 0) {
        if (!pOnlySelected)
            SetDefaultValue(pValue);
        return true;
    }
    return KFCurveForEditedKeys(*this, pOnlySelected, [&](int i) { SetKeyValue(i, pValue); });
}

bool KFCurve::ScaleAllKeysValue(bool pOnlySelected, float pFactor)
{
    if (!pOnlySelected)
        SetDefaultValue(mDefaultValue * pFactor);
    return KFCurveForEditedKeys(*this, pOnlySelected, [&](int i) { MultiplyKeyValue(i, pFactor); });
}

bool KFCurve::ScaleAllKeysValueAndTangents(bool pOnlySelected, float pFactor)
{
    if (!pOnlySelected)
        SetDefaultValue(mDefaultValue * pFactor);
    return KFCurveForEditedKeys(*this, pOnlySelected, [&](int i) {
        MultiplyKeyValue(i, pFactor);
        ScaleKeyTangents(i, pFactor);
    });
}

bool KFCurve::ScaleAllKeysTangents(bool pOnlySelected, float pFactor)
{
    if (mKeyCount == 0)
        return true;
    if (!pOnlySelected)
        SetDefaultValue(mDefaultValue * pFactor);
    return KFCurveForEditedKeys(*this, pOnlySelected, [&](int i) { ScaleKeyTangents(i, pFactor); });
}

bool KFCurve::OffsetKeys(bool pOnlySelected, KTime pTimeOffset, float pValueOffset)
{
    if (mKeyCount == 0) {
        if (!pOnlySelected)
            SetDefaultValue(mDefaultValue + pValueOffset);
        return true;
    }
    BeginKeyModify();
    InvalidateCache();
    const int64_t lOffset = pTimeOffset.Get();
    if (!pOnlySelected) {
        // Moving every key by one offset leaves order and gaps as they were, so the times are
        // changed without looking at neighbours.
        for (int i = 0; i < mKeyCount; ++i) {
            AddToKeyTime(i, pTimeOffset);
            AddToKeyValue(i, pValueOffset);
        }
        EndKeyModify();
        return true;
    }
    const int64_t lTolerance = KFCurveToleranceTicks();
    // Later moves visit the keys from the last down, earlier ones from the first up, so that a
    // moved key never meets one still to move.
    const bool lLater = lOffset >= 1;
    for (int lStep = 0, n = mKeyCount; lStep < n; ++lStep) {
        const int i = lLater ? n - 1 - lStep : lStep;
        // n was taken before the loop, and SetKeyTime below removes and adds keys, so the index is
        // checked again.
        if (!IsValidIndex(i) || !Slot(i).mAttribute->IsSelected())
            continue;
        const int64_t lNew = Slot(i).mTime.Get() + lOffset;
        // Only the neighbour in the direction of the move can be reached. With a key at 100, the
        // next at 105 and an offset of 10, the distance is 105 − 110 = −5, which is below the
        // tolerance.
        const bool lCrosses = lLater ? (i + 1 < mKeyCount && Slot(i + 1).mTime.Get() - lNew < lTolerance)
                                     : (i > 0 && lNew - Slot(i - 1).mTime.Get() < lTolerance);
        if (lCrosses) {
            // The key may get another index, so the value offset must go to the one returned.
            const int lIndex = SetKeyTime(i, KTime(lNew));
            AddToKeyValue(lIndex, pValueOffset);
        } else {
            AddToKeyTime(i, pTimeOffset);
            AddToKeyValue(i, pValueOffset);
        }
    }
    EndKeyModify();
    return true;
}

// Returns the key's index after the move. While the key stays clear of the neighbour it moves
// towards, the time is written in place; otherwise the key is removed and added again, and its
// tangents are carried over.
int KFCurve::SetKeyTime(int pIndex, KTime pTime)
{
    if (!IsValidIndex(pIndex))
        return pIndex;
    const int64_t lTolerance = KFCurveToleranceTicks();
    const int64_t lTime = pTime.Get();
    const int64_t lOld = Slot(pIndex).mTime.Get();
    const bool lReaches = lTime <= lOld ? pIndex > 0 && lTime - Slot(pIndex - 1).mTime.Get() < lTolerance
                                        : pIndex + 1 < mKeyCount && Slot(pIndex + 1).mTime.Get() - lTime < lTolerance;
    if (!lReaches) {
        SetKeyTimeRaw(pIndex, pTime);
        return pIndex;
    }
    BeginKeyModify();
    InvalidateCache();
    // Everything the key has is saved before it is removed. Its left side is in the previous key's
    // record and would not come along with its own.
    KFCurveKeyRecord lRecord;
    Slot(pIndex).mAttribute->CopyToRecord(lRecord);
    lRecord.SetValue(Slot(pIndex).mValue);
    const KFCurveTangentInfo lLeft = GetKeyLeftTangentInfo(pIndex);
    const KFCurveTangentInfo lRight = GetKeyRightTangentInfo(pIndex);
    // The new time: past every key that already sits exactly there.
    int64_t lNew = lTime;
    for (;;) {
        // FindKey gives a whole number on an exact hit and a fraction between keys: 2.0 moves the
        // time on by the tolerance, 2.4 ends the search. The key's own place counts as free.
        const double lFound = FindKey(KTime(lNew));
        if (lFound < 0.0 || lFound != double(int64_t(lFound)) || int(lFound) == pIndex)
            break;
        lNew += lTolerance;
    }
    // The key that will follow the new place, and its left side before anything moves.
    int lFollower = -1;
    for (int k = 0; k < mKeyCount; ++k)
        if (k != pIndex && Slot(k).mTime.Get() > lNew) {
            lFollower = k;
            break;
        }
    const KFCurveTangentInfo lFollowerLeft = lFollower >= 0 ? GetKeyLeftTangentInfo(lFollower) : KFCurveTangentInfo();
    RemoveKey(pIndex);
    lRecord.SetTime(KTime(lNew));
    const int lIndex = AddKey(KTime(lNew), lRecord);
    // lFollower counts from before the move; afterwards that key stands right behind the moved
    // one. With keys at 0, 10, 20 and 30, moving the second to 25 puts it at index 2 and its
    // follower at 3. The follower's left side lives in the moved key's record, so it is restored
    // after the add. When the add fails, nothing is restored and the negative index is returned.
    if (lIndex >= 0) {
        SetKeyLeftTangentInfo(lIndex, lLeft);
        SetKeyRightTangentInfo(lIndex, lRight);
        if (lFollower >= 0)
            SetKeyLeftTangentInfo(lIndex + 1, lFollowerLeft);
    }
    EndKeyModify();
    return lIndex;
}

} // namespace pqxsdk_2012_0
