/*
 * Reads and edits one key description in place: its flags, two floats and two words that pack
 * pairs of int16. Weights and velocities pass through one getter and one setter that pick the half
 * word, while the float setters convert to the fixed scale first. The full and TCB setters go
 * through a temporary key record and copy the result back. Nothing here looks at the reference
 * count, so a caller must hold the record alone before changing it.
 */
#include "animation/KFCurveKeyAttribute.h"

#include <cstring>

namespace pqxsdk_2012_0 {

float KFCurveKeyAttribute::GetRawData(int pIndex) const
{
    const uint32_t lWord = GetDataWord(pIndex);
    float lFloat;
    // The bits are copied, not converted, so a packed pair comes out as a float whose numeric
    // value means nothing by itself.
    std::memcpy(&lFloat, &lWord, sizeof lFloat);
    return lFloat;
}

int16_t KFCurveKeyAttribute::GetFixed(int pIndex) const
{
    if (pIndex < 2 || pIndex > 5)
        return 0;
    // Even indices take the low half and odd ones the high half: index 5 gives word (5 - 2) / 2 =
    // 1, high half.
    const uint32_t lWord = mWords[(pIndex - 2) / 2];
    return int16_t(uint16_t(pIndex % 2 == 0 ? lWord : lWord >> 16));
}

void KFCurveKeyAttribute::SetFixed(int pIndex, int16_t pValue)
{
    if (pIndex < 2 || pIndex > 5)
        return;
    uint32_t &lWord = mWords[(pIndex - 2) / 2];
    // The cast to uint16_t keeps a negative value from sign-extending over the other half: -1 must
    // go in as 0xFFFF, not 0xFFFFFFFF.
    if (pIndex % 2 == 0)
        lWord = (lWord & 0xFFFF0000u) | uint16_t(pValue);
    else
        lWord = (lWord & 0xFFFFu) | (uint32_t(uint16_t(pValue)) << 16);
}

float KFCurveKeyAttribute::GetDataFloat(int pIndex) const
{
    if (pIndex == 0 || pIndex == 1)
        return mData[pIndex];
    // The stored number is returned whether or not its weighted or velocity bit is set; the
    // default 3333 reads 3333 / 9999, one third.
    if (pIndex >= 2 && pIndex <= 5)
        return float(GetFixed(pIndex)) / KFCurveKeyRecord::cFixedScale;
    return 0.0f;
}

void KFCurveKeyAttribute::SetInterpolation(uint32_t pInterpolation)
{
    // This compares with the old interpolation, so it must run before the flags are rewritten
    // below. Setting cubic on a key that is already cubic keeps its weights and velocities.
    if (GetInterpolation() != eInterpolationCubic && (pInterpolation & eInterpolationMask) == eInterpolationCubic) {
        mFlags &= ~(eWeightedMask | eVelocityMask);
        SetFixed(2, cDefaultWeight);
        SetFixed(3, cDefaultWeight);
        mWords[1] = 0;
    }
    mFlags = (mFlags & ~eInterpolationMask) | (pInterpolation & eInterpolationMask);
}

void KFCurveKeyAttribute::SetTangentMode(uint32_t pMode, bool pNoChord)
{
    // The chord bit depends on the interpolation already stored, so set that first when changing
    // both. Mode 0x100 on a cubic key is stored as 0x2100.
    if (!pNoChord && GetInterpolation() == eInterpolationCubic && (pMode & eTangentAuto))
        pMode |= eTangentChord;
    mFlags = (mFlags & ~eTangentModeFullMask) | (pMode & eTangentModeFullMask);
}

void KFCurveKeyAttribute::SetWeightedMode(uint32_t pBits, uint32_t pMask)
{
    // With a mask of 0x1000000 and bits 0, only the right side's weighted bit is cleared and the
    // next-left one stays.
    const uint32_t lMask = pMask & eWeightedMask;
    mFlags = (mFlags & ~lMask) | (pBits & lMask);
}

void KFCurveKeyAttribute::SetVelocityMode(uint32_t pBits, uint32_t pMask)
{
    const uint32_t lMask = pMask & eVelocityMask;
    mFlags = (mFlags & ~lMask) | (pBits & lMask);
}

void KFCurveKeyAttribute::SetDataFloat(int pIndex, float pValue)
{
    // Unlike SetWeight, storing a weight here leaves the side's data word as it was.
    if (pIndex == 0 || pIndex == 1)
        mData[pIndex] = pValue;
    else if (pIndex == 2 || pIndex == 3)
        SetFixed(pIndex, KFCurveKeyRecord::WeightToFixed(pValue));
    else if (pIndex == 4 || pIndex == 5)
        SetFixed(pIndex, KFCurveKeyRecord::ToFixed(pValue));
}

void KFCurveKeyAttribute::SetWeight(int pIndex, float pWeight)
{
    if (pIndex != 2 && pIndex != 3)
        return;
    if (pWeight > KFCurveKeyRecord::cWeightMax)
        pWeight = KFCurveKeyRecord::cWeightMax;
    const float lScaled = pWeight * KFCurveKeyRecord::cFixedScale;
    // A weight of 0.00015 scales to 1.49985 and is stored as 1, so the side's data word is
    // multiplied by 1.49985 to make up for it. A weight of 0 is also stored as 1, and the data
    // word becomes 0.
    int lStored = lScaled > 1.0f ? int(lScaled) : 1;
    if (lStored > 32767)
        lStored = 32767;
    if (pWeight < 0.010001f)
        mData[pIndex - 2] *= lScaled / float(lStored);
    SetFixed(pIndex, int16_t(lStored));
}

void KFCurveKeyAttribute::SetSelected(bool pSelected)
{
    mFlags &= ~(eSelected | eSelectionExtraMask);
    if (pSelected)
        mFlags |= eSelected;
}

bool KFCurveKeyAttribute::IsEqual(const KFCurveKeyAttribute &pOther) const
{
    if (mFlags != pOther.mFlags)
        return false;
    // As a float comparison, this takes 0 and -0 as equal and a not-a-number as different even
    // from itself. The reference count plays no part.
    for (int i = 0; i < 4; ++i)
        if (GetRawData(i) != pOther.GetRawData(i))
            return false;
    return true;
}

void KFCurveKeyAttribute::CopyToRecord(KFCurveKeyRecord &pRecord) const
{
    // The record's time and value are left as they were.
    pRecord.SetFlags(mFlags);
    for (int i = 0; i < 4; ++i)
        pRecord.SetDataWord(i, GetDataWord(i));
}

void KFCurveKeyAttribute::CopyDescription(const KFCurveKeyAttribute &pOther)
{
    mFlags = pOther.mFlags;
    mData[0] = pOther.mData[0];
    mData[1] = pOther.mData[1];
    mWords[0] = pOther.mWords[0];
    mWords[1] = pOther.mWords[1];
}

void KFCurveKeyAttribute::Set(uint32_t pInterpolation, uint32_t pTangentMode, float pData0, float pData1,
                              uint32_t pWeightedMode, float pRightWeight, float pNextLeftWeight, float pRightVelocity,
                              float pNextLeftVelocity)
{
    // The record's full setter holds the rules; time and value play no part here.
    KFCurveKeyRecord lRecord;
    CopyToRecord(lRecord);
    lRecord.Set(KTime(), 0.0f, pInterpolation, pTangentMode, pData0, pData1, pWeightedMode, pRightWeight,
                pNextLeftWeight, pRightVelocity, pNextLeftVelocity);
    SetFromRecord(lRecord);
}

void KFCurveKeyAttribute::SetTcb(float pTension, float pContinuity, float pBias)
{
    KFCurveKeyRecord lRecord;
    // The record starts from this key's description, so whatever SetTCB leaves alone comes back
    // unchanged.
    CopyToRecord(lRecord);
    lRecord.SetTCB(KTime(), 0.0f, pTension, pContinuity, pBias);
    SetFromRecord(lRecord);
    // This must follow the copy back, which writes the velocity word too.
    mWords[1] = 0;
}

} // namespace pqxsdk_2012_0
