// The single-field setters of a curve's keys: modes, data words, values and times. Each changes
// nothing when the stored field already has the value, gives the key a record of its own before
// changing it and notifies at once; none opens a bracket or touches the evaluation cache.
#include "animation/KFCurve.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// Floats that differ, counting a not-a-number on either side as a difference.
bool KFCurveEditDiffers(float pA, float pB)
{
    return !(pA == pB);
}

} // namespace

void KFCurve::StoreKeyFlags(int pIndex, uint32_t pFlags)
{
    // The index test must come first, as the slot is read in the same condition.
    if (!IsValidIndex(pIndex) || Slot(pIndex).mAttribute->mFlags == pFlags)
        return;
    // If the key gets no record of its own, nothing is changed and nobody is notified.
    if (KFCurveKeyAttribute *lOwn = MakeKeyAttributeUnique(pIndex)) {
        lOwn->mFlags = pFlags;
        Notify(KFCurveEvent::eAttributeChanged, pIndex);
    }
}

void KFCurve::StoreKeyDescription(int pIndex, const KFCurveKeyAttribute &pWanted)
{
    // Comparing before asking for a separate record lets an unchanged key go on sharing.
    if (!IsValidIndex(pIndex) || Slot(pIndex).mAttribute->IsEqual(pWanted))
        return;
    if (KFCurveKeyAttribute *lOwn = MakeKeyAttributeUnique(pIndex)) {
        lOwn->CopyDescription(pWanted);
        Notify(KFCurveEvent::eAttributeChanged, pIndex);
    }
}

void KFCurve::SetKeyTangentMode(int pIndex, uint32_t pMode, bool pNoChord)
{
    const KFCurveKeyAttribute *lHeld = GetKeyAttribute(pIndex);
    if (!lHeld)
        return;
    // The change is tried on a local copy, so the attribute's own rules, such as the added chord
    // bit, settle the final flags before they are compared with the stored ones. Storing the flags
    // alone is enough because SetTangentMode changes nothing else.
    KFCurveKeyAttribute lWanted = *lHeld;
    lWanted.SetTangentMode(pMode, pNoChord);
    StoreKeyFlags(pIndex, lWanted.mFlags);
}

void KFCurve::SetKeyWeightedMode(int pIndex, uint32_t pBits, uint32_t pMask)
{
    const KFCurveKeyAttribute *lHeld = GetKeyAttribute(pIndex);
    if (!lHeld)
        return;
    KFCurveKeyAttribute lWanted = *lHeld;
    // A mask without weighted bits leaves the flags equal, so StoreKeyFlags returns without a
    // change.
    lWanted.SetWeightedMode(pBits, pMask);
    StoreKeyFlags(pIndex, lWanted.mFlags);
}

void KFCurve::SetKeyVelocityMode(int pIndex, uint32_t pBits, uint32_t pMask)
{
    const KFCurveKeyAttribute *lHeld = GetKeyAttribute(pIndex);
    if (!lHeld)
        return;
    KFCurveKeyAttribute lWanted = *lHeld;
    lWanted.SetVelocityMode(pBits, pMask);
    StoreKeyFlags(pIndex, lWanted.mFlags);
}

void KFCurve::SetKeyDataFloat(int pIndex, int pData, float pValue)
{
    const KFCurveKeyAttribute *lHeld = GetKeyAttribute(pIndex);
    if (!lHeld || pData < 0 || pData > 5)
        return;
    // Data 0 and 1 are compared as floats, but weights and velocities as the int16 they would be
    // stored as. Writing 0.33334 over a stored 3333 gives 3333 again, so the key is left alone.
    if (pData < 2) {
        if (!KFCurveEditDiffers(lHeld->mData[pData], pValue))
            return;
    } else {
        KFCurveKeyAttribute lWanted = *lHeld;
        lWanted.SetDataFloat(pData, pValue);
        if (lWanted.GetFixed(pData) == lHeld->GetFixed(pData))
            return;
    }
    // From here on the key may have a different record than lHeld, so the write goes through lOwn.
    if (KFCurveKeyAttribute *lOwn = MakeKeyAttributeUnique(pIndex)) {
        lOwn->SetDataFloat(pData, pValue);
        Notify(KFCurveEvent::eAttributeChanged, pIndex);
    }
}

void KFCurve::SetKeyDataRaw(int pIndex, int pData, float pValue)
{
    const KFCurveKeyAttribute *lHeld = GetKeyAttribute(pIndex);
    // Here the index counts data words, not fields as in SetKeyDataFloat: index 2 replaces both
    // weights, or the TCB bias, in one write.
    if (!lHeld || pData < 0 || pData > 3 || !KFCurveEditDiffers(lHeld->GetRawData(pData), pValue))
        return;
    if (KFCurveKeyAttribute *lOwn = MakeKeyAttributeUnique(pIndex)) {
        uint32_t lWord;
        std::memcpy(&lWord, &pValue, sizeof lWord);
        lOwn->SetDataWord(pData, lWord);
        Notify(KFCurveEvent::eAttributeChanged, pIndex);
    }
}

void KFCurve::SetKeyValue(int pIndex, float pValue)
{
    if (!IsValidIndex(pIndex) || !KFCurveEditDiffers(Slot(pIndex).mValue, pValue))
        return;
    // Reached only when the value really changes; the segment cache is dropped before the slot is
    // written.
    DropSegmentCache();
    Slot(pIndex).mValue = pValue;
    Notify(KFCurveEvent::eValueChanged, pIndex);
}

void KFCurve::AddToKeyValue(int pIndex, float pValue)
{
    // The index is checked here as well because the slot is read to work out the argument. Adding
    // 0 to an ordinary number changes nothing and sends no notice.
    if (IsValidIndex(pIndex))
        SetKeyValue(pIndex, Slot(pIndex).mValue + pValue);
}

void KFCurve::MultiplyKeyValue(int pIndex, float pFactor)
{
    // A factor of 1 likewise ends in SetKeyValue without a write, unless the value is not a
    // number.
    if (IsValidIndex(pIndex))
        SetKeyValue(pIndex, Slot(pIndex).mValue * pFactor);
}

void KFCurve::SetKeyTimeRaw(int pIndex, KTime pTime)
{
    if (!IsValidIndex(pIndex) || Slot(pIndex).mTime.Get() == pTime.Get())
        return;
    // The new time is not compared with the neighbours' and the key keeps its index, so keeping
    // keys in time order is up to the caller.
    DropSegmentCache();
    Slot(pIndex).mTime = pTime;
    Notify(KFCurveEvent::eTimeChanged, pIndex);
}

void KFCurve::AddToKeyTime(int pIndex, KTime pTime)
{
    // The offset may be negative; the sum is taken on the raw time counts.
    if (IsValidIndex(pIndex))
        SetKeyTimeRaw(pIndex, KTime(Slot(pIndex).mTime.Get() + pTime.Get()));
}

void KFCurve::SetKeyFull(int pIndex, KTime pTime, float pValue, uint32_t pInterpolation, uint32_t pTangentMode,
                         float pData0, float pData1, uint32_t pWeightedMode, float pRightWeight,
                         float pNextLeftWeight, float pRightVelocity, float pNextLeftVelocity)
{
    const KFCurveKeyAttribute *lHeld = GetKeyAttribute(pIndex);
    if (!lHeld)
        return;
    // Starting from the held description and finishing the new one before any store means the key
    // is still untouched while it is worked out.
    KFCurveKeyAttribute lWanted = *lHeld;
    lWanted.Set(pInterpolation, pTangentMode, pData0, pData1, pWeightedMode, pRightWeight, pNextLeftWeight,
                pRightVelocity, pNextLeftVelocity);
    // Each of the three stores skips its own part if unchanged and notifies by itself, so a
    // listener can get up to three events and see the new time beside the old value.
    SetKeyTimeRaw(pIndex, pTime);
    SetKeyValue(pIndex, pValue);
    StoreKeyDescription(pIndex, lWanted);
}

void KFCurve::SetKeyTcb(int pIndex, KTime pTime, float pValue, float pTension, float pContinuity, float pBias)
{
    const KFCurveKeyAttribute *lHeld = GetKeyAttribute(pIndex);
    if (!lHeld)
        return;
    KFCurveKeyAttribute lWanted = *lHeld;
    // The flags are then cut down, which also drops the weighted and velocity bits: a selected key
    // without marks ends as 0x10000 | 0x8 | 0x200 = 0x10208.
    lWanted.SetTcb(pTension, pContinuity, pBias);
    // Only the selection and the marks survive beside cubic TCB.
    lWanted.mFlags = (lWanted.mFlags & (KFCurveKeyAttribute::eSelected | KFCurveKeyAttribute::eMarkMask)) |
                     KFCurveKeyAttribute::eInterpolationCubic | KFCurveKeyAttribute::eTangentTcb;
    SetKeyTimeRaw(pIndex, pTime);
    SetKeyValue(pIndex, pValue);
    // The whole description is stored, not just the flags, because tension, continuity and bias
    // are in the data words.
    StoreKeyDescription(pIndex, lWanted);
}

} // namespace pqxsdk_2012_0
