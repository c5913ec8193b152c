// Sharing, unsharing and merging the attribute records of a curve's keys; selection and marks.
#include "animation/KFCurve.h"

#include "animation/KFCurveLibrary.h"

namespace pqxsdk_2012_0 {

// Keys hold counted pointers to attribute records, so neighbouring keys, other curves and the
// library can share one record. Edits to one key first go through `MakeKeyAttributeUnique`, which
// splits off a private copy when the record has other holders, then change the record and notify.
// Whole-curve flag changes work on runs of adjacent keys sharing a record, and `MergeAttributes`
// goes the other way, folding equal neighbours back together. Each count must match the number of
// holders, since a record is freed when its last one goes.
void KFCurve::ReleaseAttribute(KFCurveKeyAttribute *pAttribute)
{
    if (pAttribute && --pAttribute->mReferenceCount == 0)
        KFCurveFreeAttribute(pAttribute);
}

// Releases the holds of keys `pFirst` to `pLast` inclusive, batching adjacent keys that share a
// record into one subtraction. The slots keep their old pointers, so the caller must overwrite or
// discard them afterwards.
void KFCurve::ReleaseKeyAttributes(int pFirst, int pLast)
{
    KFCurveKeyAttribute *lRun = nullptr;
    uint32_t lHolders = 0;
    auto lFlush = [&] {
        if (!lRun)
            return;
        if (lRun->mReferenceCount <= lHolders)
            KFCurveFreeAttribute(lRun);
        else
            lRun->mReferenceCount -= lHolders;
    };
    for (int i = pFirst; i <= pLast;) {
        const KFCurveKeySlot *lBlock = mBlocks[i / kKeysPerBlock];
        const int lSlot = i % kKeysPerBlock;
        // Stops at the block's end or after `pLast`, whichever comes first, so the block pointer
        // is looked up once per block.
        const int lEnd = lSlot + (pLast - i + 1) < kKeysPerBlock ? lSlot + (pLast - i + 1) : kKeysPerBlock;
        for (int s = lSlot; s < lEnd; ++s, ++i) {
            if (lBlock[s].mAttribute == lRun) {
                ++lHolders;
                continue;
            }
            lFlush();
            lRun = lBlock[s].mAttribute;
            lHolders = 1;
        }
    }
    // The last run has no following record to trigger its flush.
    lFlush();
}

void KFCurve::ShareAttribute(KFCurveKeySlot &pSlot, KFCurveKeyAttribute *pAttribute)
{
    if (pSlot.mAttribute == pAttribute)
        return;
    // The new hold is taken before the old one is dropped, and a null `pAttribute` simply empties
    // the slot.
    if (pAttribute)
        ++pAttribute->mReferenceCount;
    KFCurveKeyAttribute *lOld = pSlot.mAttribute;
    pSlot.mAttribute = pAttribute;
    ReleaseAttribute(lOld);
}

// Returns a record that only this key holds, or null for a bad index or a failed allocation; in
// the latter case the key keeps its shared record.
KFCurveKeyAttribute *KFCurve::MakeKeyAttributeUnique(int pIndex)
{
    if (!IsValidIndex(pIndex))
        return nullptr;
    // The caller is about to change the record.
    DropSegmentCache();
    KFCurveKeySlot &lSlot = Slot(pIndex);
    KFCurveKeyAttribute *lHeld = lSlot.mAttribute;
    if (lHeld && lHeld->mReferenceCount == 1)
        return lHeld;
    KFCurveKeyAttribute *lFresh = KFCurveAllocAttribute();
    if (!lFresh)
        return nullptr;
    if (lHeld) {
        lFresh->CopyDescription(*lHeld);
        --lHeld->mReferenceCount;
    }
    lFresh->mReferenceCount = 1;
    lSlot.mAttribute = lFresh;
    return lFresh;
}

void KFCurve::SetKeyAttribute(int pIndex, const KFCurveKeyAttribute &pAttribute)
{
    if (!IsValidIndex(pIndex))
        return;
    const KFCurveKeyAttribute *lHeld = Slot(pIndex).mAttribute;
    // An equal description counts as no change, so nothing is attached or notified.
    if (lHeld == &pAttribute || (lHeld && lHeld->IsEqual(pAttribute)))
        return;
    if (AttachAttribute(Slot(pIndex), pAttribute))
        Notify(KFCurveEvent::eReplaced, pIndex);
}

void KFCurve::MergeAttributes(int pFirst, int pLast)
{
    KFCurveKeyAttribute *lDefault = KFCurveGetDefaultAttribute();
    const int lFrom = (pFirst > 0 ? pFirst : 0) + 1;
    // Clamped so that `d` stops at the last key: with 5 keys and `pLast` 9, `lTo` is 4.
    const int lTo = (pLast < mKeyCount - 2 ? pLast : mKeyCount - 2) + 1;
    for (int d = lFrom; d <= lTo; ++d) {
        KFCurveKeyAttribute *lPrevious = Slot(d - 1).mAttribute;
        KFCurveKeySlot &lSlot = Slot(d);
        KFCurveKeyAttribute *lOwn = lSlot.mAttribute;
        if (!lPrevious || !lOwn || lOwn == lPrevious || lOwn == lDefault)
            continue;
        // Going upwards lets equality chain: if keys 0 to 3 are equal, key 1 takes key 0's record,
        // then key 2 takes it from key 1, and so on.
        if (lOwn->IsEqual(*lPrevious))
            ShareAttribute(lSlot, lPrevious);
        else if (lDefault && lOwn->IsEqual(*lDefault))
            ShareAttribute(lSlot, lDefault);
    }
}

void KFCurve::ChangeFlagsPerRun(uint32_t pSet, uint32_t pClear)
{
    for (int i = 0; i < mKeyCount;) {
        KFCurveKeyAttribute *lRecord = Slot(i).mAttribute;
        int lEnd = i + 1;
        while (lEnd < mKeyCount && Slot(lEnd).mAttribute == lRecord)
            ++lEnd;
        const int lRun = lEnd - i;
        // Clearing is applied last, so a bit in both masks ends up cleared. Runs whose flags would
        // not change are not split.
        if (lRecord && ((lRecord->mFlags | pSet) & ~pClear) != lRecord->mFlags) {
            KFCurveKeyAttribute *lTarget = lRecord;
            // Held beyond this run (other curves, the library, other keys): the run gets a
            // record of its own, so that nothing outside it changes.
            if (lRecord->mReferenceCount > uint32_t(lRun)) {
                lTarget = KFCurveAllocAttribute();
                if (!lTarget) {
                    i = lEnd;
                    continue;
                }
                lTarget->CopyDescription(*lRecord);
                // The counts move in bulk: a record held 5 times with a run of 3 leaves 3 on the
                // copy and 2 on the original.
                lTarget->mReferenceCount = uint32_t(lRun);
                lRecord->mReferenceCount -= uint32_t(lRun);
                for (int k = i; k < lEnd; ++k)
                    Slot(k).mAttribute = lTarget;
            }
            lTarget->mFlags = (lTarget->mFlags | pSet) & ~pClear;
        }
        i = lEnd;
    }
}

void KFCurve::SelectAllKeys()
{
    BeginKeyModify();
    ChangeFlagsPerRun(KFCurveKeyAttribute::eSelected, KFCurveKeyAttribute::eSelectionExtraMask);
    Notify(KFCurveEvent::eSelection, -1);
    EndKeyModify();
}

void KFCurve::UnselectAllKeys()
{
    BeginKeyModify();
    // Works key by key, so each key that was selected gets its own notification, unlike the single
    // one with index -1 in `SelectAllKeys`.
    for (int i = 0; i < mKeyCount; ++i)
        if (IsKeySelected(i))
            if (KFCurveKeyAttribute *lOwn = MakeKeyAttributeUnique(i)) {
                lOwn->mFlags &= ~(KFCurveKeyAttribute::eSelected | KFCurveKeyAttribute::eSelectionExtraMask);
                Notify(KFCurveEvent::eSelection, i);
            }
    EndKeyModify();
}

void KFCurve::SetKeySelected(int pIndex, bool pSelected)
{
    if (!IsValidIndex(pIndex) || IsKeySelected(pIndex) == pSelected)
        return;
    if (KFCurveKeyAttribute *lOwn = MakeKeyAttributeUnique(pIndex)) {
        lOwn->SetSelected(pSelected);
        Notify(KFCurveEvent::eSelection, pIndex);
    }
}

int KFCurve::GetKeyMark(int pIndex) const
{
    const KFCurveKeyAttribute *lAttribute = GetKeyAttribute(pIndex);
    return lAttribute ? int((lAttribute->mFlags & KFCurveKeyAttribute::eMarkMask) >> KFCurveKeyAttribute::eMarkShift) : 0;
}

void KFCurve::SetKeyMark(int pIndex, int pMark)
{
    // Only the low two bits of the mark count, so 5 is stored as 1.
    if (!IsValidIndex(pIndex) || GetKeyMark(pIndex) == (pMark & 3))
        return;
    if (KFCurveKeyAttribute *lOwn = MakeKeyAttributeUnique(pIndex)) {
        lOwn->mFlags = (lOwn->mFlags & ~KFCurveKeyAttribute::eMarkMask) |
                       (uint32_t(pMark & 3) << KFCurveKeyAttribute::eMarkShift);
        Notify(KFCurveEvent::eSelection, pIndex);
    }
}

void KFCurve::ClearAllKeyMarks()
{
    BeginKeyModify();
    ChangeFlagsPerRun(0, KFCurveKeyAttribute::eMarkMask);
    Notify(KFCurveEvent::eSelection, -1);
    EndKeyModify();
}

} // namespace pqxsdk_2012_0
