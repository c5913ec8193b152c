// Reading, finding, adding and setting the keys of a curve.
#include "animation/KFCurve.h"

#include "animation/KFCurveLibrary.h"

#include <cmath>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// Seconds from b to a; through doubles where the tick difference does not fit.
double KFCurveSecondsBetween(int64_t pA, int64_t pB)
{
    // Ticks are subtracted exactly where possible, since doubles cannot hold every 64-bit value.
    // Two times at opposite ends of the range would overflow and take the other path.
    int64_t lDifference;
    if (__builtin_sub_overflow(pA, pB, &lDifference))
        return (double(pA) - double(pB)) / double(KTime::kTicksPerSecond);
    return KTime(lDifference).ToSeconds();
}

} // namespace

KTime KFCurve::GetKeyTime(int pIndex) const
{
    return IsValidIndex(pIndex) ? Slot(pIndex).mTime : KTime();
}

const KFCurveKeyAttribute *KFCurve::GetKeyAttribute(int pIndex) const
{
    return IsValidIndex(pIndex) ? Slot(pIndex).mAttribute : nullptr;
}

// An index out of range and a slot without a record both give 0; the accessors below answer in the
// same way.
uint32_t KFCurve::GetKeyInterpolation(int pIndex) const
{
    const KFCurveKeyAttribute *lAttribute = GetKeyAttribute(pIndex);
    return lAttribute ? lAttribute->GetInterpolation() : 0;
}

uint32_t KFCurve::GetKeyTangentMode(int pIndex, bool pFull) const
{
    const KFCurveKeyAttribute *lAttribute = GetKeyAttribute(pIndex);
    return lAttribute ? lAttribute->GetTangentMode(pFull) : 0;
}

uint32_t KFCurve::GetKeyWeightedMode(int pIndex) const
{
    const KFCurveKeyAttribute *lAttribute = GetKeyAttribute(pIndex);
    return lAttribute ? lAttribute->mFlags & KFCurveKeyAttribute::eWeightedMask : 0;
}

uint32_t KFCurve::GetKeyVelocityMode(int pIndex) const
{
    const KFCurveKeyAttribute *lAttribute = GetKeyAttribute(pIndex);
    return lAttribute ? lAttribute->mFlags & KFCurveKeyAttribute::eVelocityMask : 0;
}

float KFCurve::GetKeyDataFloat(int pIndex, int pData) const
{
    const KFCurveKeyAttribute *lAttribute = GetKeyAttribute(pIndex);
    return lAttribute ? lAttribute->GetDataFloat(pData) : 0.0f;
}

float KFCurve::GetKeyRawData(int pIndex, int pData) const
{
    const KFCurveKeyAttribute *lAttribute = GetKeyAttribute(pIndex);
    return lAttribute ? lAttribute->GetRawData(pData) : 0.0f;
}

bool KFCurve::IsKeySelected(int pIndex) const
{
    const KFCurveKeyAttribute *lAttribute = GetKeyAttribute(pIndex);
    return lAttribute && lAttribute->IsSelected();
}

int KFCurve::GetSelectedKeyCount() const
{
    int lCount = 0;
    for (int i = 0; i < mKeyCount; ++i)
        if (IsKeySelected(i))
            ++lCount;
    return lCount;
}

// Returns a position: a whole number for a key at exactly pTime, a fraction between two keys. With
// keys at 1, 2 and 4 seconds, 2 gives 1, 3 gives 1.5, 0 gives -0.5 and 5 gives 2.5; an empty curve
// gives -1. The index is both the starting hint and a result, and without pSearchIndex the curve's
// own one is changed.
double KFCurve::FindKey(KTime pTime, int *pSearchIndex)
{
    int &lIndex = pSearchIndex ? *pSearchIndex : mSearchIndex;
    const int lCount = mKeyCount;
    if (lCount == 0)
        return -1.0;
    // The hint can lie outside the keys: an earlier search past the end leaves the key count in
    // it, and keys may have been removed since.
    const int lStart = lIndex < 0 ? 0 : (lIndex > lCount - 1 ? lCount - 1 : lIndex);
    const int64_t lTime = pTime.Get();
    const int64_t lStartTime = Slot(lStart).mTime.Get();
    if (lTime == lStartTime) {
        lIndex = lStart;
        return lStart;
    }
    // Gallop away from the start, then bisect the bracket found: as cheap as a walk of a few
    // keys for sequential times, logarithmic for far ones, and the same answer as the walk.
    int lLow, lHigh;
    if (lTime < lStartTime) {
        // time(lHigh) > time; lLow = −1 or time(lLow) <= time.
        lHigh = lStart;
        // The step doubles from each new position: from key 20 the tests fall on 19, 17, 13 and 5,
        // and then the start of the curve is passed.
        for (int lStep = 1;; lStep *= 2) {
            lLow = lHigh - lStep;
            if (lLow < 0) {
                lLow = -1;
                break;
            }
            if (Slot(lLow).mTime.Get() <= lTime)
                break;
            lHigh = lLow;
        }
        while (lHigh - lLow > 1) {
            const int lMiddle = lLow + (lHigh - lLow) / 2;
            (Slot(lMiddle).mTime.Get() <= lTime ? lLow : lHigh) = lMiddle;
        }
        if (lLow < 0) {
            lIndex = 0;
            return -0.5;
        }
        // The index is left at an end of the bracket found, so a following search for a nearby
        // time starts there.
        lIndex = lLow;
    } else {
        // time(lLow) < time; lHigh = count or time(lHigh) >= time.
        lLow = lStart;
        for (int lStep = 1;; lStep *= 2) {
            lHigh = lLow + lStep;
            if (lHigh > lCount - 1 || lStep > lCount) {
                lHigh = lCount;
                break;
            }
            if (Slot(lHigh).mTime.Get() >= lTime)
                break;
            lLow = lHigh;
        }
        while (lHigh - lLow > 1) {
            const int lMiddle = lLow + (lHigh - lLow) / 2;
            (Slot(lMiddle).mTime.Get() >= lTime ? lHigh : lLow) = lMiddle;
        }
        if (lHigh == lCount) {
            lIndex = lCount;
            return lCount - 0.5;
        }
        lIndex = lHigh;
    }
    const int64_t lLowTime = Slot(lLow).mTime.Get();
    // The two times are never equal, because both branches leave pTime between them with one side
    // strict, so there is no division by zero. If pTime is the upper key's time, the quotient is
    // exactly 1 and the result a whole number.
    return lLow + KFCurveSecondsBetween(lTime, lLowTime) / KFCurveSecondsBetween(Slot(lHigh).mTime.Get(), lLowTime);
}

// Opens an empty slot at pIndex; room for one more key must already be reserved. The new slot has
// no record until the caller fills it.
void KFCurve::InsertSlot(int pIndex)
{
    const int lCount = mKeyCount;
    if (pIndex == lCount) {
        Slot(lCount) = KFCurveKeySlot{};
        ++mKeyCount;
        return;
    }
    const int lLastBlock = lCount / kKeysPerBlock;
    const int lFirstBlock = pIndex / kKeysPerBlock;
    // From the last block down, each block's slots move up one and take the previous block's
    // last slot in front.
    for (int b = lLastBlock; b > lFirstBlock; --b) {
        // The last block moves only the slots in use. A full block moves all but its last slot,
        // which has already been copied into the block after it; that is why the loop runs from
        // the end.
        const int lFree = b == lLastBlock ? lCount % kKeysPerBlock : kKeysPerBlock - 1;
        std::memmove(&mBlocks[b][1], &mBlocks[b][0], size_t(lFree) * sizeof(KFCurveKeySlot));
        mBlocks[b][0] = mBlocks[b - 1][kKeysPerBlock - 1];
    }
    const int lSlot = pIndex % kKeysPerBlock;
    const int lFree = lFirstBlock == lLastBlock ? lCount % kKeysPerBlock : kKeysPerBlock - 1;
    std::memmove(&mBlocks[lFirstBlock][lSlot + 1], &mBlocks[lFirstBlock][lSlot],
                 size_t(lFree - lSlot) * sizeof(KFCurveKeySlot));
    mBlocks[lFirstBlock][lSlot] = KFCurveKeySlot{};
    ++mKeyCount;
}

// Gives the slot a record with this description without touching other keys. An equal record is
// kept, one held by this slot alone is edited in place, and a shared one is replaced by a new
// record. If none can be allocated, the slot is unchanged.
bool KFCurve::AttachAttribute(KFCurveKeySlot &pSlot, const KFCurveKeyAttribute &pAttribute)
{
    KFCurveKeyAttribute *lHeld = pSlot.mAttribute;
    if (lHeld == &pAttribute || (lHeld && lHeld->IsEqual(pAttribute)))
        return true;
    if (lHeld && lHeld->mReferenceCount == 1) {
        lHeld->CopyDescription(pAttribute);
        return true;
    }
    KFCurveKeyAttribute *lFresh = KFCurveAllocAttribute();
    if (!lFresh)
        return false;
    lFresh->CopyDescription(pAttribute);
    lFresh->mReferenceCount = 1;
    // The count was not 1 here, so other users remain and the old record need not be freed.
    if (lHeld)
        --lHeld->mReferenceCount;
    pSlot.mAttribute = lFresh;
    return true;
}

int KFCurve::FindExistingOrInsertionIndex(KTime pTime, bool &pOutExists)
{
    // The curve must have keys, as FindKey's -1 for an empty one is not an insertion place.
    // Rounding up gives the first key at or after pTime: 1.5 becomes index 2 and not an exact hit,
    // while -0.5 becomes 0.
    const double lFound = FindKey(pTime);
    const int lIndex = int(std::ceil(lFound));
    pOutExists = lFound == double(lIndex);
    return lIndex;
}

int KFCurve::AddKeySearched(KTime pTime, const KFCurveKeyRecord &pKey, int *pOutIndex)
{
    // Room is made before the search, so a failure returns with the keys unchanged.
    if (!HasRoomFor(mKeyCount + 1) && !ReserveKeys(mKeyCount + 1))
        return -1;
    InvalidateCache();
    bool lExists;
    const int lIndex = FindInsertionIndex(pTime, lExists);
    // A key already at pTime is replaced and not doubled. The record's own time is overridden so
    // that SetKey finds it between the neighbours.
    if (lExists) {
        KFCurveKeyRecord lKey = pKey;
        lKey.SetTime(pTime);
        if (!SetKey(lIndex, lKey))
            return -1;
    } else {
        // Allocated before any slot moves; a failure then leaves no empty slot in the curve.
        KFCurveKeyAttribute *lAttribute = KFCurveAllocAttribute(pKey);
        if (!lAttribute)
            return -1;
        if (lIndex == mKeyCount)
            ++mKeyCount; // appended: nothing moves
        else
            InsertSlot(lIndex);
        Slot(lIndex) = KFCurveKeySlot{pTime, lAttribute, pKey.GetValue()};
        Notify(KFCurveEvent::eAdded, lIndex);
    }
    if (pOutIndex)
        *pOutIndex = lIndex;
    return lIndex;
}

// Adds a key at pTime with the value and the record of a source key. The record is shared and not
// copied, so its reference count goes up and a later change must first give the key a record of
// its own.
int KFCurve::AddKeyFromCurve(KTime pTime, const KFCurve &pSource, int pSourceIndex, int *pOutIndex)
{
    if (!pSource.IsValidIndex(pSourceIndex) || (!HasRoomFor(mKeyCount + 1) && !ReserveKeys(mKeyCount + 1)))
        return -1;
    // Read before any slot moves: the source may be this curve.
    KFCurveKeyAttribute *lAttribute = pSource.Slot(pSourceIndex).mAttribute;
    const float lValue = pSource.Slot(pSourceIndex).mValue;
    InvalidateCache();
    bool lExists;
    const int lIndex = FindInsertionIndex(pTime, lExists);
    if (lExists) {
        // Taken over without a notification.
        DropSegmentCache();
        KFCurveKeySlot &lSlot = Slot(lIndex);
        ShareAttribute(lSlot, lAttribute);
        lSlot.mTime = pTime;
        lSlot.mValue = lValue;
    } else {
        InsertSlot(lIndex);
        ++lAttribute->mReferenceCount;
        Slot(lIndex) = KFCurveKeySlot{pTime, lAttribute, lValue};
        Notify(KFCurveEvent::eAdded, lIndex);
    }
    if (pOutIndex)
        *pOutIndex = lIndex;
    return lIndex;
}

int KFCurve::AppendKeyFromCurve(KTime pTime, const KFCurve &pSource, int pSourceIndex)
{
    if (!pSource.IsValidIndex(pSourceIndex))
        return -1;
    // No search is made, so the order is checked against the last key alone. An equal time passes;
    // only an earlier one is refused.
    if (mKeyCount > 0 && pTime.Get() < Slot(mKeyCount - 1).mTime.Get())
        return -1;
    // Record and value are taken before ReserveKeys, since the source may be this curve.
    KFCurveKeyAttribute *lAttribute = pSource.Slot(pSourceIndex).mAttribute;
    const float lValue = pSource.Slot(pSourceIndex).mValue;
    if (!HasRoomFor(mKeyCount + 1) && !ReserveKeys(mKeyCount + 1))
        return -1;
    const int lIndex = mKeyCount++;
    ++lAttribute->mReferenceCount;
    Slot(lIndex) = KFCurveKeySlot{pTime, lAttribute, lValue};
    Notify(KFCurveEvent::eAdded, lIndex);
    return lIndex;
}

// Replaces a key in place and never reorders. The new time must lie strictly between the
// neighbours: with keys at 1 and 3 seconds around it, both 1 and 3 are refused.
bool KFCurve::SetKey(int pIndex, const KFCurveKeyRecord &pKey)
{
    if (!IsValidIndex(pIndex))
        return false;
    InvalidateCache();
    const int64_t lTime = pKey.GetTime().Get();
    if ((pIndex > 0 && Slot(pIndex - 1).mTime.Get() >= lTime) ||
        (pIndex < mKeyCount - 1 && lTime >= Slot(pIndex + 1).mTime.Get()))
        return false;
    // The description is built in a local record, so a record shared with other keys is not
    // written; AttachAttribute decides how the slot gets it. Time and value change only after that
    // has worked.
    KFCurveKeyAttribute lDescription{};
    lDescription.SetFromRecord(pKey);
    KFCurveKeySlot &lSlot = Slot(pIndex);
    if (!AttachAttribute(lSlot, lDescription))
        return false;
    lSlot.mTime = pKey.GetTime();
    lSlot.mValue = pKey.GetValue();
    Notify(KFCurveEvent::eReplaced, pIndex);
    return true;
}

bool KFCurve::SetKeyFromCurve(int pIndex, const KFCurve &pSource, int pSourceIndex)
{
    if (!IsValidIndex(pIndex) || !pSource.IsValidIndex(pSourceIndex))
        return false;
    // A copy of the whole slot, so the values hold even if source and target are the same curve.
    // The key also takes the source's time, which must fit between the neighbours as in SetKey.
    const KFCurveKeySlot lSource = pSource.Slot(pSourceIndex);
    const int64_t lTime = lSource.mTime.Get();
    if ((pIndex > 0 && Slot(pIndex - 1).mTime.Get() >= lTime) ||
        (pIndex < mKeyCount - 1 && lTime >= Slot(pIndex + 1).mTime.Get()))
        return false;
    InvalidateCache();
    KFCurveKeySlot &lSlot = Slot(pIndex);
    ShareAttribute(lSlot, lSource.mAttribute);
    lSlot.mTime = lSource.mTime;
    lSlot.mValue = lSource.mValue;
    Notify(KFCurveEvent::eReplaced, pIndex);
    return true;
}

} // namespace pqxsdk_2012_0
