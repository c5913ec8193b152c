/*
 * Stores and reads an animation key's tangent data, whose last four 16-bit slots hold weights and
 * velocities, or a float laid over the two weights in TCB mode. The setters settle the flag word's
 * interpolation and tangent mode before the data, because those bits decide how later reads
 * interpret the slots. Weights and velocities given as floats pass through one scale, clamp and
 * truncate conversion.
 */
#include "core/objects/KPqxKeyRecord.h"

#include <cmath>
#include <cstring>

namespace pqxsdk_2012_0 {

int16_t KPqxKeyRecord::ToFixed(float pValue)
{
    const float lScaled = pValue * cFixedScale;
    if (std::isnan(lScaled))
        return 0;
    // Converting a float outside the 16-bit range to an integer is undefined, so the ends are held
    // first: 4.0 scales to 39996 and is stored as 32767.
    if (lScaled >= 32767.0f)
        return INT16_MAX;
    if (lScaled <= -32768.0f)
        return INT16_MIN;
    return int16_t(lScaled);
}

int16_t KPqxKeyRecord::WeightToFixed(float pWeight)
{
    // Not-a-number fails both comparisons and ends as 0 in `ToFixed`; 1.5 is held to 0.99 and
    // stored as 9898.
    if (pWeight > cWeightMax)
        pWeight = cWeightMax;
    if (pWeight < cWeightMin)
        pWeight = cWeightMin;
    return ToFixed(pWeight);
}

void KPqxKeyRecord::ResetWeightsAndVelocities()
{
    mFlags &= ~(eWeightModeMask | eVelocityModeMask);
    mFixed[0] = mFixed[1] = cDefaultWeight;
    mFixed[2] = mFixed[3] = 0;
}

void KPqxKeyRecord::SetWeight(int pIndex, int16_t pWeight)
{
    mFixed[pIndex] = pWeight;
}

void KPqxKeyRecord::SetVelocity(int pIndex, int16_t pVelocity)
{
    mFixed[2 + pIndex] = pVelocity;
}

void KPqxKeyRecord::SetInterpolation(uint32_t pMode)
{
    // Tested before the bits change, since afterwards the key would already count as cubic and the
    // reset would never run.
    if (!IsCubic() && (pMode & eInterpolationMask) == eInterpolationCubic)
        ResetWeightsAndVelocities();
    SetBits(eInterpolationMask, pMode);
}

void KPqxKeyRecord::Set(KTime pTime, float pValue, uint32_t pInterpolation, uint32_t pTangentMode, float pData0,
                        float pData1, uint32_t pWeightMode, float pWeight0, float pWeight1, float pVelocity0,
                        float pVelocity1)
{
    mTime = pTime;
    mValue = pValue;
    // Comes before the weights and velocities, which its reset would otherwise overwrite, and
    // before the cubic test below, which reads the new mode.
    SetInterpolation(pInterpolation);
    if (IsCubic() && (pTangentMode & eTangentAuto))
        pTangentMode |= eTangentAutoExtra;
    SetTangentMode(pTangentMode);
    mData[0] = pData0;
    mData[1] = pData1;
    SetBits(eWeightModeMask, pWeightMode);
    SetWeight(0, WeightToFixed(pWeight0));
    SetWeight(1, WeightToFixed(pWeight1));
    SetVelocity(0, ToFixed(pVelocity0));
    SetVelocity(1, ToFixed(pVelocity1));
    mFlags &= ~eAuxTangentMask;
}

void KPqxKeyRecord::SetTCB(KTime pTime, float pValue, float pTension, float pContinuity, float pBias)
{
    mTime = pTime;
    mValue = pValue;
    if (!IsCubic())
        ResetWeightsAndVelocities();
    // Interpolation bits 0x2 and 0x4 and every tangent bit but TCB's go; cubic and TCB are set.
    mFlags = (mFlags & ~uint32_t(0x7d06)) | eInterpolationCubic | eTangentTCB;
    mData[0] = pTension;
    mData[1] = pContinuity;
    SetDataFloat(2, pBias);
    mFlags &= ~eAuxTangentMask;
}

float KPqxKeyRecord::GetDataFloat(int pIndex) const
{
    if (pIndex == 0 || pIndex == 1)
        return mData[pIndex];
    if (pIndex != 2)
        return 0.0f;
    float lData2;
    // Copies bytes because reading 16-bit storage through a float pointer would break the aliasing
    // rules.
    std::memcpy(&lData2, mFixed, sizeof lData2);
    return lData2;
}

void KPqxKeyRecord::SetDataFloat(int pIndex, float pValue)
{
    if (pIndex == 0 || pIndex == 1)
        mData[pIndex] = pValue;
    else if (pIndex == 2)
        std::memcpy(mFixed, &pValue, sizeof pValue);
}

int16_t KPqxKeyRecord::GetFixedWeight(int pIndex) const
{
    return pIndex == 0 || pIndex == 1 ? mFixed[pIndex] : 0;
}

int16_t KPqxKeyRecord::GetFixedVelocity(int pIndex) const
{
    return pIndex == 0 || pIndex == 1 ? mFixed[2 + pIndex] : 0;
}

float KPqxKeyRecord::GetData(int pIndex) const
{
    if (pIndex == 0 || pIndex == 1)
        return mData[pIndex];
    // Indices 2 to 5 map to slots 0 to 3, so a default weight of 3333 reads as about 0.3333.
    if (pIndex >= 2 && pIndex <= 5)
        return float(mFixed[pIndex - 2]) / cFixedScale;
    return 0.0f;
}

float KPqxKeyRecord::GetTangentData(int pIndex) const
{
    return IsTCB() ? GetDataFloat(pIndex) : GetData(pIndex);
}

void KPqxKeyRecord::SetTangentData(int pIndex, float pValue)
{
    // The tangent mode must be set before the data, as it picks the layout. Outside TCB, index 5
    // with -0.5 puts -4999 in the last slot.
    if (IsTCB())
        SetDataFloat(pIndex, pValue);
    else if (pIndex == 0 || pIndex == 1)
        mData[pIndex] = pValue;
    else if (pIndex == 2 || pIndex == 3)
        SetWeight(pIndex - 2, WeightToFixed(pValue));
    else if (pIndex == 4 || pIndex == 5)
        SetVelocity(pIndex - 4, ToFixed(pValue));
}

} // namespace pqxsdk_2012_0
